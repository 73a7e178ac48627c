// A declaration brought in from a declaration file and handed back to the official program
// says the same: every attribute the export takes from a field of a row is, read back from the
// document, the value the import stored there, and every person, payment, asset and debt the
// import made appears in the document.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <map>
#include <set>

#include "dec_writer.h"
#include "exchange/dec_conversion.h"
#include "exchange/declaration_file.h"
#include "exchange/sections.h"
#include "store/layout.h"

namespace kx::exchange {
namespace {

using dec::testing::DecWriter;

// The rows of a conversion, kept in memory.
class ConvertedRows : public declaration::DeclarationRows {
 public:
  // Copies each table the conversion filled, from 1 to store::kDeclarationTables. A table without
  // a value gets no entry, so later reads of it see no rows.
  explicit ConvertedRows(const dec::Conversion& c) {
    for (int t = 1; t <= store::kDeclarationTables; ++t)
      if (c.tables[t]) rows_[t] = *c.tables[t];
  }
  // Every table is read through the store's own declaration layout, so the export sees the
  // converted bytes with the same field positions a stored declaration has.
  const dbf::Schema* schema(int table) override { return &store::declaration_layout(table); }
  // Calls `visit` once per row of `table`, in the order the conversion produced them, each as a
  // record view over the kept bytes.
  void visit(int table, const std::function<void(const dbf::RecordView&)>& visit) override {
    for (const std::string& bytes : rows_[table]) visit(dbf::RecordView(*schema(table), bytes));
  }
  // Always reports failure and keeps nothing: the export only reads these rows.
  bool store(const std::vector<declaration::RowUpdate>&) override { return false; }
  // Uses the map's operator[], so asking for a table the conversion left empty inserts and returns
  // an empty list.
  const std::vector<std::string>& rows(int table) { return rows_[table]; }

 private:
  // Table number to the raw bytes of its rows, in conversion order.
  std::map<int, std::vector<std::string>> rows_;
};

// A 2015 file with sources, dependants, payments, assets and debts.
std::string declaration_file_2015() {
  // Each list record appears at least twice (two 21, two 25, two 26, two 27), so the row matching
  // below must tell rows of one table apart by their values, not by their position.
  DecWriter w({.year = 2015, .receipt = "1234567890"});
  w.add("16", {{"CPF", "12345678909"}, {"NOMECONTR", "MARIA DA SILVA"},
               {"ENDERECO", "RUA DAS FLORES"}, {"NUMERO", "120"}, {"BAIRRO", "CENTRO"},
               {"CEP", "01001000"}, {"UF", "SP"}, {"NASCIMENTO", *Date::from_ymd(1970, 5, 2)},
               {"CDPRO", "225"}, {"CODAT", "11"}, {"QTD_QUOTA", Decimal(1)}})
      .add("21", {{"I1_3", "12345678000195"}, {"I1_2", "EMPRESA UM LTDA"},
                  {"I1_4", "60000"_dec}, {"I1_6", "5000"_dec}, {"I1_7", "4000"_dec},
                  {"I1_5", "2500"_dec}})
      .add("21", {{"I1_3", "11222333000181"}, {"I1_2", "EMPRESA DOIS SA"},
                  {"I1_4", "12000"_dec}})
      .add("25", {{"NRODEPEN", Decimal(1)}, {"CODIDEPEN", Decimal(21)},
                  {"NOMEDEPEN", "JOAO DA SILVA"}, {"DATADEPEN", *Date::from_ymd(2005, 3, 1)},
                  {"CPFDEPEN", "11144477735"}})
      .add("25", {{"NRODEPEN", Decimal(2)}, {"CODIDEPEN", Decimal(31)},
                  {"NOMEDEPEN", "ANA DA SILVA"}, {"DATADEPEN", *Date::from_ymd(1940, 8, 9)}})
      .add("26", {{"I6_3", Decimal(1)}, {"number", Decimal(1)}, {"I6_2", "33444555000122"},
                  {"I6_1", "ESCOLA ABC"}, {"I6_4", "2000"_dec}, {"link", "D"}})
      .add("26", {{"I6_3", Decimal(10)}, {"I6_2", "12345678909"}, {"I6_1", "DR FULANO"},
                  {"I6_4", "800"_dec}})
      .add("27", {{"code", Decimal(11)}, {"abroad", "0"}, {"I7_2", "APARTAMENTO EM SAO PAULO"},
                  {"I7_3", "200000"_dec}, {"value", "210000"_dec}})
      .add("27", {{"code", Decimal(61)}, {"abroad", "0"}, {"I7_2", "CONTA CORRENTE"},
                  {"I7_3", "1500.50"_dec}, {"value", "3200.75"_dec}})
      .add("28", {{"I8_5", Decimal(11)}, {"I8_2", "EMPRESTIMO BANCARIO"},
                  {"I8_3", "10000"_dec}, {"value", "5000"_dec}});
  // These bytes go to read_dec as if read from a declaration file.
  return w.bytes();
}

// The value of field `source` of `row` as the export reads a plain field.
Value field_value(const Row& row, std::string_view source) {
  // The name must be a field of the row's schema: the pointer is used without a check, and every
  // caller passes an attribute source of the row's own table.
  const dbf::Field* f = row.schema().find(source);
  // Reads with the accessor of the field's type, so the value has the kind `written` formats for
  // that attribute. Any other type, such as text, is taken as the raw bytes, untrimmed.
  switch (f->type) {
    case dbf::FieldType::numeric:
      return row.number(source);
    case dbf::FieldType::date:
      return row.date(source);
    case dbf::FieldType::logical:
      return row.logical(source);
    default:
      return std::string(row.raw(source));
  }
}

// The attributes of `t` read from a field of its own table's row.
std::vector<const Attr*> row_attributes(const SectionTable& t) {
  std::vector<const Attr*> out;
  // Keeps only attributes whose text follows from one field of the row: not computed, not a
  // literal, read from the row and not conditional. Any other attribute could differ from the
  // stored field without a fault.
  for (const Attr& a : t.attrs)
    if (!a.computed && a.form != Form::literal && a.from == From::row && !a.when) out.push_back(&a);
  return out;
}

std::string property(xmlNode* node, std::string_view name) {
  // xmlGetProp needs a NUL-terminated name, so the view is copied into a std::string first.
  xmlChar* v = xmlGetProp(node, reinterpret_cast<const xmlChar*>(std::string(name).c_str()));
  // A missing attribute becomes the text "(absent)". It then appears in the failure message and is
  // compared like any other value.
  if (!v) return "(absent)";
  std::string out(reinterpret_cast<const char*>(v));
  // The caller owns the returned string, so it is freed once copied.
  xmlFree(v);
  return out;
}

// The elements that carry a section's attributes: the section's element, or the items of a list.
std::vector<xmlNode*> carriers(xmlNode* element, const std::vector<const Attr*>& attrs) {
  // Only direct children named "item" count, so a list section yields its items and never the list
  // element itself.
  std::vector<xmlNode*> items;
  for (xmlNode* c = element->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE && std::string_view(reinterpret_cast<const char*>(c->name)) == "item")
      items.push_back(c);
  // With no items, the element itself carries the attributes only if it has the first one. `attrs`
  // must not be empty, because front() is read; the caller skips empty lists.
  if (items.empty() && property(element, attrs.front()->name) != "(absent)") items.push_back(element);
  return items;
}

// Walks `node` and all its following siblings depth first, recording every element under its name.
// A later equal_range then finds all elements of one name anywhere in the tree. Children of
// non-element nodes are not visited.
void elements(xmlNode* node, std::multimap<std::string, xmlNode*>& out) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    out.emplace(reinterpret_cast<const char*>(node->name), node);
    elements(node->children, out);
  }
}

TEST(ImportExportRoundTrip, EveryRowAttributeReadsBackAsImported) {
  const auto read = dec::read_dec(declaration_file_2015(), false);
  // The refusal alternative is read only when the assertion fails, so std::get cannot throw on
  // success.
  ASSERT_TRUE(std::holds_alternative<dec::DecFile>(read)) << std::get<dec::Refusal>(read).text();
  dec::ConversionContext context;
  // The lookups answer with empty strings and every question with false, so the conversion runs
  // without anyone answering.
  context.occupation = [](const std::string&) { return std::string(); };
  context.nature = [](const std::string&) { return std::string(); };
  context.ask = [](const std::vector<std::string>&) { return false; };
  context.dollar = "2.6556"_dec;
  const auto converted = dec::convert(std::get<dec::DecFile>(read), dec::ImportMode::whole, {}, context);
  ASSERT_TRUE(std::holds_alternative<dec::Conversion>(converted));
  ConvertedRows rows(std::get<dec::Conversion>(converted));

  // The export reads the converted rows with no references and with today fixed at 2015-03-02.
  const References none;
  tax::Context computation;
  computation.today = *Date::from_ymd(2015, 3, 2);
  const auto in = read_export_input(rows, computation, none, {computation.today, 9, 0, 0});
  ASSERT_TRUE(in.has_value());
  const std::string xml = declaration_file(*in).bytes;
  // Parses without network access and with libxml2's error and warning output silenced. A document
  // that is not well-formed gives null and stops the test.
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "d.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  ASSERT_NE(doc, nullptr);
  std::multimap<std::string, xmlNode*> found;
  elements(xmlDocGetRootElement(doc), found);

  // Holds the index of each stored row that some element matched; a set, so one row matched by
  // several elements counts once.
  std::map<int, std::set<std::size_t>> rows_written;  // table -> the rows some element matched
  std::vector<SectionTable> tables;
  for (auto part : {people_tables, income_tables, summary_tables, asset_tables})
    for (const SectionTable& t : part()) tables.push_back(t);
  for (const SectionTable& t : tables) {
    // A section with table 0 has no stored rows to compare with.
    if (t.table == 0) continue;
    const std::vector<const Attr*> attrs = row_attributes(t);
    if (attrs.empty()) continue;
    const std::vector<std::string>& stored = rows.rows(t.table);
    // Sections of tables the import filled but whose rows carry none of these attributes are
    // already skipped above.
    if (stored.empty()) continue;  // sections of tables the file left empty
    // "pagamentos item" names the items of <pagamentos>.
    const std::string element(t.element.substr(0, t.element.find(' ')));
    const auto [first, last] = found.equal_range(element);
    std::vector<xmlNode*> nodes;
    for (auto it = first; it != last; ++it)
      for (xmlNode* n : carriers(it->second, attrs)) nodes.push_back(n);
    for (xmlNode* node : nodes) {
      bool matched = false;
      std::string differences;
      // Tries stored rows in order and stops at the first that equals the element on every
      // attribute. For example, a <pagamentos> item with valorPago "800,00" differs from row 1
      // (ESCOLA ABC), matches row 2 (DR FULANO) and records index 1.
      for (std::size_t i = 0; i < stored.size() && !matched; ++i) {
        const Row row(store::declaration_layout(t.table), stored[i]);
        std::string diff;
        for (const Attr* a : attrs) {
          // `written` turns the stored value into the text the export writes for that form, so the
          // comparison is on strings.
          const std::string expected = written(a->form, field_value(row, a->source));
          const std::string got = property(node, a->name);
          if (got != expected) diff += " " + std::string(a->name) + "=" + got + " (stored " + expected + ")";
        }
        if (diff.empty()) {
          matched = true;
          rows_written[t.table].insert(i);
        } else {
          // Only reported if no row matches; rows are numbered from 1 in the message.
          differences += "\n  row " + std::to_string(i + 1) + ":" + diff;
        }
      }
      EXPECT_TRUE(matched) << "<" << t.element << "> matches no row of table " << t.table
                           << differences;
    }
  }

  // And the values are those of the file.
  const auto item = [&](std::string_view list, std::string_view name, std::string_view value) {
    // Searches every child element of every element named `list`, not only those named "item". It
    // returns the first whose key attribute equals `value`.
    const auto [first, last] = found.equal_range(std::string(list));
    for (auto it = first; it != last; ++it)
      for (xmlNode* c = it->second->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && property(c, name) == value) return c;
    // A missing item is a non-fatal failure. The null return makes the caller skip comparing that
    // entry.
    ADD_FAILURE() << "no item of " << list << " with " << name << "=" << value;
    return static_cast<xmlNode*>(nullptr);
  };
  // One expected attribute: the list, the key and key value that pick one item, and the
  // attribute's name and expected text.
  struct Expected {
    std::string_view list, key, key_value, name, value;
  };
  // Expected texts in the document's formats. Amounts use dot thousands and comma decimals:
  // 1500.50 imported becomes "1.500,50". CPFs use dots and a dash, and dates run day/month/year:
  // 2005-03-01 becomes "01/03/2005".
  for (const Expected& e : std::initializer_list<Expected>{
           {"bens", "discriminacao", "APARTAMENTO EM SAO PAULO", "valorExercicioAnterior", "200.000,00"},
           {"bens", "discriminacao", "APARTAMENTO EM SAO PAULO", "valorExercicioAtual", "210.000,00"},
           {"bens", "discriminacao", "CONTA CORRENTE", "valorExercicioAnterior", "1.500,50"},
           {"bens", "discriminacao", "CONTA CORRENTE", "valorExercicioAtual", "3.200,75"},
           {"dependentes", "nome", "JOAO DA SILVA", "cpfDependente", "111.444.777-35"},
           {"dependentes", "nome", "JOAO DA SILVA", "dataNascimento", "01/03/2005"},
           {"dependentes", "nome", "ANA DA SILVA", "codigo", "31"},
           {"pagamentos", "nomeBeneficiario", "ESCOLA ABC", "valorPago", "2.000,00"},
           {"pagamentos", "nomeBeneficiario", "DR FULANO", "valorPago", "800,00"},
       }) {
    if (xmlNode* n = item(e.list, e.key, e.key_value)) EXPECT_EQ(property(n, e.name), e.value) << e.key_value;
  }
  // The nodes in `found` point into `doc` and must not be used after this.
  xmlFreeDoc(doc);

  // Dependants, payments, assets and debts: each one the import made is in the document.
  for (int table : {3, 4, 5, 6})
    EXPECT_EQ(rows_written[table].size(), rows.rows(table).size()) << "table " << table;
}

}  // namespace
}  // namespace kx::exchange
