// Fuzz target: any bytes in the text fields of a declaration (names, addresses, descriptions,
// free text of every table the file reads) give a declaration file that libxml2 accepts, all of
// it 7-bit.
#include <libxml/parser.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "declaration/row_values.h"
#include "exchange/declaration_file.h"
#include "store/layout.h"

namespace {

using namespace kx;

// Text fields of each table, each given the fuzz bytes cut to its width.
const std::vector<std::pair<int, std::vector<const char*>>> kTextFields = {
    {9, {"NOMECONTR", "TIPOEND", "ENDERECO", "NUMERO", "COMPLEM", "BAIRRO", "CEP", "MUNICIPIO",
         "UF", "TELEFO", "TITULO", "CDPRO", "CODAT", "AGENCIA", "CONTACO", "RECIBOANT"}},
    {1, {"CPFINVENT", "NOMINVENT", "ENDINVENT", "NROPROCES", "VARACIVIL", "COMARCA", "NOMECARTO",
         "MUNICARTO", "NOMCOMPA"}},
    {2, {"I1_2", "I1_3", "I1_35"}},
    {3, {"NOMEDEPEN", "CPFHERDE"}},
    {4, {"I7_2", "ENDEIMO", "NUMIMO", "COMPIMO", "BAIRIMO", "MUNICIMO", "MATRICU", "CARTORIO"}},
    {5, {"I8_2"}},
    {6, {"I6_1", "I6_2", "I6_7"}},
    {7, {"ESPC_BEM", "NOME_ADQ", "CPFNOME", "NATUOPER", "CID_SOCIE", "MUNICIMO", "NUMIMO"}},
};

// Values that make each row be written: an income, a dependant, an asset, a debt, a payment, a
// sale of real estate on instalments.
const std::vector<std::pair<int, std::vector<declaration::NamedValue>>> kRowValues = {
    {1, {{"DECFINAL", std::string("S")}}},
    {2, {{"I1_1", std::string("J")}, {"I1_4", Decimal(1000)}}},
    {3, {{"CODIDEPEN", Decimal(3)}}},
    {4, {{"I7_1", Decimal(1)}, {"I7_4", Decimal(10)}}},
    {5, {{"I8_1", Decimal(1)}, {"I8_4", Decimal(10)}}},
    {6, {{"I6_3", Decimal(10)}, {"I6_4", Decimal(10)}}},
    {7, {{"TIPO_BEM", Decimal(1)}, {"BEM_NRO", Decimal(1)}, {"VEN_PRAZO", std::string("S")},
         {"MAISDE1", std::string("S")}}},
};

exchange::Row row(int table, const std::string& text) {
  const dbf::Schema& schema = store::declaration_layout(table);
  std::vector<declaration::NamedValue> values = {{"CPF", std::string("12345678909")}};
  for (const auto& [t, fields] : kTextFields)
    if (t == table)
      for (const char* f : fields)
        values.push_back({f, text.substr(0, static_cast<std::size_t>(schema.find(f)->width))});
  for (const auto& [t, more] : kRowValues)
    if (t == table) values.insert(values.end(), more.begin(), more.end());
  return exchange::Row(
      schema, declaration::with_values(schema, exchange::Row::blank(schema).bytes(), values));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  exchange::ExportInput in;
  in.cpf = "12345678909";
  for (int t = 1; t <= 9; ++t) in.tables[static_cast<std::size_t>(t)].push_back(row(t, text));
  in.written = {*Date::from_ymd(2015, 4, 1), 12, 0, 0};
  in.today = in.written.date;
  static const exchange::References none;
  in.references = &none;
  const std::string xml = exchange::declaration_file(in).bytes;
  for (const char c : xml)
    if (static_cast<unsigned char>(c) > 0x7F) std::abort();
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "export.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) std::abort();
  xmlFreeDoc(doc);
  return 0;
}
