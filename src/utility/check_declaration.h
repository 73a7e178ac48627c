// What the consistency check reads and what it finds: one declaration as plain values (its rows
// as field texts, its registry and summary values, its computation afresh), the messages of the
// check, and the findings.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "tax/result.h"

namespace kx::utility {

// One row: field name to its dBASE text without padding (numbers "1234.50", dates "YYYYMMDD",
// logicals "T"/"F", text in CP850 trimmed). A field not given reads as blank.
struct CheckRow {
  std::map<std::string, std::string, std::less<>> fields;

  std::string text(std::string_view name) const;
  Decimal number(std::string_view name) const;
  Date date(std::string_view name) const;
  // Blank or 0.
  bool empty(std::string_view name) const;
  bool is(std::string_view name, std::string_view value) const { return text(name) == value; }
};

struct CheckDeclaration {
  CheckRow values;  // the registry row (table 9) and the summary row (table 1) together
  std::vector<CheckRow> income;      // table 2
  std::vector<CheckRow> dependants;  // table 3
  std::vector<CheckRow> assets;      // table 4
  std::vector<CheckRow> payments;    // table 6
  std::vector<CheckRow> sales;       // table 7
  std::vector<CheckRow> properties;  // table 16
  tax::Result result;                // the computation of these rows
};

enum class Grade { error = 1, danger = 2, attention = 3 };

// A row of table 54.
struct CheckMessage {
  std::string DESCRI;  // CP850
  Grade GRAU = Grade::error;
  int PAGINA = 0;
};
using CheckMessages = std::map<int, CheckMessage>;

struct Finding {
  int code = 0;
  Grade grade = Grade::error;
  int page = 0;
  std::string text;  // the note's text (CP850), at most kNoteWidth characters
};

// The width of a note's text (OBSERV).
inline constexpr std::size_t kNoteWidth = 60;

}  // namespace kx::utility
