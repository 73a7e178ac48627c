// Values in the tests: exact decimals and dates written short, and both shown in test failures
// as the program writes them.
#pragma once

#include <ostream>

#include "base/date.h"
#include "base/decimal.h"

namespace kx {

inline void PrintTo(const Decimal& d, std::ostream* os) { *os << d.str(); }
inline void PrintTo(const Date& d, std::ostream* os) { *os << d.dmy(); }

namespace test {

inline Date day(int d, int m, int y) { return *Date::from_ymd(y, m, d); }
inline Decimal dec(const char* text) { return Decimal::parse(text).value(); }

}  // namespace test
}  // namespace kx
