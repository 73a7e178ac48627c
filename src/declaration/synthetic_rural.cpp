// The rural part of the synthetic declarations.
#include "base/cp850.h"
#include "declaration/synthetic.h"

namespace kx::declaration {

namespace {

// Table indices for the rural rows; kRegistry is the same table that synthetic.cpp fills.
constexpr int kRegistry = 9, kResult = 15, kProperties = 16, kDebts = 18, kCashBook = 19;

struct Entry { std::string_view text; std::string_view kind; bool land_tax; };
const std::vector<Entry> kEntries = {
    {"Venda de gado de corte", "C", false},      {"Venda de soja em grão", "C", false},
    {"Venda de leite à cooperativa", "C", false}, {"Compra de ração", "D", false},
    {"Salários dos empregados rurais", "D", false}, {"Adubos e defensivos", "D", false},
    {"Manutenção de cercas", "D", false},        {"ITR do exercício", "D", true}};
const std::vector<std::string_view> kFarms = {"Fazenda Boa Vista", "Sítio São José",
                                              "Fazenda Santa Rita", "Chácara do Ribeirão",
                                              "Fazenda Três Lagoas"};

std::string cp(std::string_view utf8) { return cp850::from_utf8(utf8); }

}  // namespace

void synthetic_rural(Random& random, SyntheticDeclaration& d, int entries) {
  // A registry row must already exist, since front() is taken. Its TEMRURAL is switched to "S" and
  // ATV_BRASIL is appended to it.
  for (NamedValue& v : d.rows[kRegistry].front())
    if (v.name == "TEMRURAL") v.value = std::string("S");
  d.rows[kRegistry].front().push_back({"ATV_BRASIL", std::string("S")});
  // Each rural row starts with the same ATV_BRASIL value, which this lambda builds fresh each
  // time.
  const auto country = [] { return NamedValue{"ATV_BRASIL", std::string("S")}; };
  d.rows[kResult].push_back({{"CPF", d.cpf}, country(), {"SO_TOTAL", false},
                             {"OPT_20", std::string(random.chance(20) ? "S" : "N")}});
  // One to five properties are named in order from kFarms, which has five entries, so the index
  // stays in range. The share I2R_04 is 100 in 70% of cases and 10..90 otherwise.
  const int properties = static_cast<int>(random.between(1, 5));
  for (int p = 1; p <= properties; ++p)
    d.rows[kProperties].push_back(
        {{"CPF", d.cpf}, country(), {"I2R_01", cp850::upper(cp(kFarms[p - 1]))},
         {"I2R_04", random.chance(70) ? Decimal(100) : Decimal(random.between(10, 90))},
         {"I2R_05", static_cast<int>(random.between(0, 2))}, {"I2R_07", 1}});
  // Every entry falls in 2014 on days 1..28. Credit entries ("C") draw 2000..60000 and the rest
  // 300..30000, and NROIMO is 0..properties.
  for (int i = 0; i < entries; ++i) {
    const Entry& e = random.pick(kEntries);
    const int year = 2014, month = static_cast<int>(random.between(1, 12));
    d.rows[kCashBook].push_back(
        {{"CPF", d.cpf}, country(),
         {"DT_LC", *Date::from_ymd(year, month, static_cast<int>(random.between(1, 28)))},
         {"DESCR", cp850::upper(cp(e.text))},
         {"VALOR", e.kind == "C" ? random.money(2000, 60000) : random.money(300, 30000)},
         {"NROIMO", static_cast<int>(random.between(0, properties))},
         {"TIPOCR", std::string(e.kind)}, {"TEMITR", std::string(e.land_tax ? "S" : "N")}});
  }
  // In 40% of cases one debt row is added, with its two amounts drawn independently.
  if (random.chance(40))
    d.rows[kDebts].push_back(
        {{"CPF", d.cpf}, country(), {"I9R_0", 10}, {"ITEM", 1},
         {"I9R_1", cp850::upper(cp("Custeio agrícola no Banco do Brasil"))},
         {"I9R_2", random.money(5000, 80000)}, {"I9R_3", random.money(5000, 80000)}});
}

}  // namespace kx::declaration
