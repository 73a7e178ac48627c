// Declarations built in a few lines for the page tests, and a printed stream shown as text.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/cp850.h"
#include "declaration/gains_rows.h"
#include "declaration/row_values.h"
#include "print/declaration_print.h"
#include "print/device.h"
#include "print/page.h"
#include "print/stream_pages.h"
#include "store/layout.h"

namespace kx::testing::pages {

using Values = std::vector<declaration::NamedValue>;

// A row of declaration table `table` holding `values`; the other fields blank.
inline store::Row row(int table, const Values& values) {
  const dbf::Schema& schema = store::declaration_layout(table);
  return {schema, declaration::with_values(schema, store::Row::blank(schema).bytes(), values)};
}

// A declaration of `cpf` with these registry (table 9) and summary (table 1) values; no rows.
inline print::DeclarationPrint declaration(const std::string& cpf, Values registry = {},
                                           Values summary = {}) {
  registry.push_back({"CPF", cpf});
  summary.push_back({"CPF", cpf});
  print::DeclarationPrint d{cpf, row(9, registry), row(1, summary)};
  d.country_name = [](std::string_view) { return std::string(); };
  return d;
}

// `d` with these capital-gain sales (rows of table 7) and their cost rows (table 8), computed by
// the gains library.
inline print::DeclarationPrint with_sales(print::DeclarationPrint d,
                                          const std::vector<store::Row>& sales,
                                          const std::vector<store::Row>& costs = {}) {
  gains::Input in;
  for (const store::Row& r : sales) in.sales.push_back(declaration::sale_of(r.view()));
  for (const store::Row& c : costs)
    for (gains::Sale& s : in.sales)
      if (c.number("BEM_NRO") == s.BEM_NRO) s.costs.push_back(declaration::cost_of(c.view()));
  d.computed.gains = gains::compute(in, d.CPF);
  d.sales = print::gain_sales(sales, d.computed.gains);
  return d;
}

// Collects what the device writes.
struct MemorySink : print::ByteSink {
  std::string bytes;
  void write(std::string_view b) override { bytes.append(b); }
  void close() override {}
};

// The run's style on the "NAO DOS" model: DC2 normal, SI condensed.
inline print::PageStyle nao_dos_style() {
  print::PageStyle style;
  style.STRING = {"\x12", "\x0f", "\x1b" "A", "\x0e", "\x14"};
  style.separators = print::page_separators("NAO DOS");
  return style;
}

// `stream` as its pages read: "--- page N ---" before each page, then each line as its pitch
// ("N" normal, "C" condensed, "D" double width), "|" and its text (UTF-8).
inline std::string as_text(std::string_view stream) {
  std::string out;
  int n = 0;
  for (const print::StreamPage& page : print::stream_pages(stream)) {
    out += "--- page " + std::to_string(++n) + " ---\n";
    for (const print::StreamLine& line : page) {
      out += line.pitch == print::Pitch::condensed      ? "C|"
             : line.pitch == print::Pitch::double_width ? "D|"
                                                        : "N|";
      out += cp850::to_utf8(line.text) + "\n";
    }
  }
  return out;
}

// Compares `text` with tests/print/golden/<name>.txt. With KX_WRITE_GOLDEN set the file is
// written instead, to be read and checked by hand before it is committed.
inline void expect_golden(const std::string& name, const std::string& text) {
  const std::string path = std::string(KX_SOURCE_DIR) + "/tests/print/golden/" + name + ".txt";
  if (std::getenv("KX_WRITE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no golden file " << path;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(text, expected.str()) << "golden " << name;
}

}  // namespace kx::testing::pages
