// Small declarations for the export's tests: rows built from a few values, sections written on
// their own, and libxml2's verdict on what was written.
#pragma once

#include <libxml/parser.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "declaration/row_values.h"
#include "exchange/declaration_file.h"
#include "exchange/export_input.h"
#include "exchange/sections.h"
#include "store/layout.h"

namespace kx::exchange::testing {

using Values = std::vector<declaration::NamedValue>;

// A row of declaration table `table`: blank, then the values put in (CPF "12345678909" first).
inline Row row(int table, const Values& values) {
  const dbf::Schema& schema = store::declaration_layout(table);
  Values all = {{"CPF", std::string("12345678909")}};
  all.insert(all.end(), values.begin(), values.end());
  return Row(schema, declaration::with_values(schema, Row::blank(schema).bytes(), all));
}

// An input with a registry and a summary row holding these values, no other rows, written at
// 14/12/2026 10:20:30, today 14/12/2026.
inline ExportInput input(const Values& registry = {}, const Values& summary = {}) {
  ExportInput in;
  in.cpf = "12345678909";
  in.tables[9].push_back(row(9, registry));
  in.tables[1].push_back(row(1, summary));
  in.written = {*Date::from_ymd(2026, 12, 14), 10, 20, 30};
  in.today = in.written.date;
  static const References none;
  in.references = &none;
  return in;
}

// What `write` appends, and its warnings.
template <typename Section>
std::string section(Section write, const ExportInput& in, std::vector<Warning>* warnings = nullptr) {
  XmlWriter w;
  std::vector<Warning> met;
  Writing out{w, in, met};
  write(out);
  if (warnings) *warnings = met;
  return w.take();
}

// libxml2 parses `xml` (a whole document, or a fragment wrapped in one root) without error.
inline bool well_formed(std::string_view xml, bool fragment = false) {
  const std::string doc = fragment ? "<r>" + std::string(xml) + "</r>" : std::string(xml);
  xmlDocPtr d = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), "export.xml", nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (d) xmlFreeDoc(d);
  return d != nullptr;
}

}  // namespace kx::exchange::testing
