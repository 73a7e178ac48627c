#include "print/system_message.h"

#include <cstring>

#include "base/cp850.h"

namespace kx::print {

std::string system_message(int code) {
  if (code == 0) return std::string("erro de gravação"_cp);
  char buf[256];
  return cp850::from_utf8(strerror_r(code, buf, sizeof buf));  // GNU form: returns the message
}

}  // namespace kx::print
