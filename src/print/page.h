// The page the declaration pages write on: the device, the current line QLIN, the control strings
// and separators of the run, the page header (CABEC_PAG(0)) and the page-break rules.
#pragma once

#include <string>
#include <string_view>

#include "base/date.h"
#include "base/decimal.h"
#include "print/device.h"
#include "print/page_layout.h"

namespace kx::print {

inline constexpr std::string_view kAmountMask = "@Ez 999,999,999.99";
inline constexpr std::string_view kCpfMask = "@R 999.999.999-99";

// What a run sets for every page: the control strings, the separators and the laser mark.
struct PageStyle {
  ControlStrings STRING;
  Separators separators;  // LIN_DIV1..3
  int TEM_LASER = 0;
};

// Whom and what the page header names.
struct PageHeader {
  enum class Kind { annual, final_estate, departure };
  std::string NOMECONTR;  // CP850
  std::string CPF;        // 11 digits
  Kind kind = Kind::annual;
};

class Page {
 public:
  Page(Device& device, PageStyle style) : device_(device), style_(std::move(style)) {}

  int QLIN = 0;  // the report's current line on the page (0-based)
  PageHeader header;  // the taxpayer being printed

  Device& device() { return device_; }
  const PageStyle& style() const { return style_; }
  const std::string& STRING(ControlStringNumber n) const {
    return style_.STRING[static_cast<std::size_t>(n)];
  }
  const std::string& LIN_DIV1() const { return style_.separators.LIN_DIV1; }
  const std::string& LIN_DIV2() const { return style_.separators.LIN_DIV2; }
  const std::string& LIN_DIV3() const { return style_.separators.LIN_DIV3; }

  // At column `col` of line QLIN: a text, an amount through `mask`, a date as "@D".
  void say(int col, std::string_view text);
  void say(int col, const Decimal& value, std::string_view mask = kAmountMask);
  void say(int col, Date value);
  // Control string `n` and `text` from column 0 of line QLIN.
  void say(ControlStringNumber n, std::string_view text);
  // The same, then QLIN moves to the next line.
  void line(std::string_view text);
  void line(ControlStringNumber n, std::string_view text);
  void skip(int lines = 1) { QLIN += lines; }

  // CABEC_PAG(0): the header rows at line 0 (QLIN is set to 0); QLIN is then the line below it.
  void CABEC_PAG();
  // One line on, a blank at column 0, QLIN 0 and an empty text at (0, 0), which ejects.
  void page_break();
  // PULA_PAG(n): when QLIN + n passes NROLINHAS, a page break and the header; whether it broke.
  bool PULA_PAG(int n);

 private:
  Device& device_;
  PageStyle style_;
};

}  // namespace kx::print
