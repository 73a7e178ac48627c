/*
 * Builds the benchmark's speed declaration folder. add_speed_load puts the variable-income, rural
 * and sales loads into a tax::Declaration, speed_rows turns those loads into row values indexed by
 * table number, and speed_folder writes them into a copy of a generated folder. The synthetic
 * declaration made for the taxpayer takes the load rows in place of its own sales, costs and rural
 * tables, and gets TEMRURAL "S" in its registry row. The folder is built under a ".part" name and
 * gets its final name only at the end, so an existing SPEED_<n> is reused as it is.
 */
#include "speed_declaration.h"

#include <filesystem>
#include <stdexcept>

#include "base/text.h"
#include "declaration/random.h"
#include "declaration/row_values.h"
#include "declaration/synthetic.h"
#include "declaration/work_folder.h"
#include "rural_load.h"
#include "sales_load.h"
#include "store/catalogue.h"
#include "support.h"
#include "variable_income_load.h"

namespace kx::bench {

namespace {

namespace fs = std::filesystem;
using declaration::RowValues;

// These are declaration table numbers; the row arrays are indexed by them, so they hold
// kDeclarationTables + 1 slots, and the writing loop starts at 1.
constexpr int kRegistry = 9, kSales = 7, kCosts = 8, kRuralResult = 15, kProperties = 16,
              kRuralDebts = 18, kCashBook = 19;
// The speed declaration's taxpayer (a CPF the generated folders do not hold, checked when the
// folder is made) and its dependant.
constexpr const char* kTaxpayer = "52998224725";
constexpr const char* kDependant = "11144477735";

// Gives the field-name suffix for a 0-based month m, built from m + 1 at width 2.
std::string month(int m) { return text::strzero(m + 1, 2); }

// The loads of add_speed_load as the rows of the tables they are read from.
std::array<std::vector<RowValues>, store::kDeclarationTables + 1> speed_rows(
    const std::string& cpf) {
  // The loads are rebuilt in a fresh Declaration, so these rows always match what add_speed_load
  // adds.
  tax::Declaration load;
  add_speed_load(load);
  std::array<std::vector<RowValues>, store::kDeclarationTables + 1> rows;
  for (const tax::VariableIncomeRow& r : load.variable_income) {
    // Variable-income rows also go to the sales table, with TIPO_BEM 4 unlike the types 1 to 3 of
    // the asset sales that follow; the titular's rows carry an empty CPF_DEPE.
    RowValues& v = rows[kSales].emplace_back(RowValues{{"CPF", cpf},
                                                       {"CPF_DEPE", r.CPF_DEPE},
                                                       {"TIPO_BEM", 4},
                                                       {"RVAR_NRO", r.RVAR_NRO},
                                                       {"DAY_TRADE", r.DAY_TRADE}});
    for (int m = 0; m < 12; ++m) v.push_back({"REC_MES" + month(m), r.REC_MES[m]});
  }
  for (const gains::Sale& s : load.gains.sales) {
    // CPF and CPFALIEN both take the taxpayer's CPF.
    RowValues& v = rows[kSales].emplace_back(RowValues{
        {"CPF", cpf}, {"CPFALIEN", cpf}, {"BEM_NRO", s.BEM_NRO}, {"TIPO_BEM", s.TIPO_BEM},
        {"TIPOPART", s.TIPOPART}, {"NATUOPER", s.NATUOPER}, {"DATA_ADQ", s.DATA_ADQ},
        {"DATA_ALI", s.DATA_ALI}, {"VAL_ALI", s.VAL_ALI}, {"CUS_ATUAL", s.CUS_ATUAL},
        {"VEN_PRAZO", s.VEN_PRAZO}, {"PARCOMPRA", s.PARCOMPRA}});
    for (int m = 0; m < 12; ++m) v.push_back({"REC_MES" + month(m), s.REC_MES[m]});
    // Each cost row repeats its sale's BEM_NRO, which ties it to that sale among the taxpayer's
    // rows; share movements leave RVAR_NRO at its CostRow default, and cost parts leave TIPO_OPER
    // and MOV_ACAO at theirs.
    for (const gains::CostRow& c : s.costs)
      rows[kCosts].push_back({{"CPF", cpf}, {"BEM_NRO", s.BEM_NRO}, {"RVAR_NRO", c.RVAR_NRO},
                              {"TIPO_OPER", c.TIPO_OPER}, {"DATA_CUST", c.DATA_CUST},
                              {"MOV_ACAO", c.MOV_ACAO}, {"VALOR_CUST", c.VALOR_CUST}});
  }
  // Property and cash-book rows repeat their activity's ATV_BRASIL, which keys them to the
  // rural-result row.
  for (const tax::RuralActivity& a : load.rural) {
    rows[kRuralResult].push_back(
        {{"CPF", cpf}, {"ATV_BRASIL", a.ATV_BRASIL}, {"SO_TOTAL", a.SO_TOTAL}});
    for (const tax::RuralProperty& p : a.properties)
      rows[kProperties].push_back({{"CPF", cpf}, {"ATV_BRASIL", a.ATV_BRASIL},
                                   {"I2R_04", p.I2R_04}, {"RECEXT", p.RECEXT},
                                   {"DESEXT", p.DESEXT}, {"VALUSE", p.VALUSE}});
    for (const tax::CashBookEntry& e : a.cash_book)
      rows[kCashBook].push_back({{"CPF", cpf}, {"ATV_BRASIL", a.ATV_BRASIL}, {"DT_LC", e.DT_LC},
                                 {"VALOR", e.VALOR}, {"NROIMO", e.NROIMO}, {"TIPOCR", e.TIPOCR},
                                 {"TEMITR", e.TEMITR}});
  }
  return rows;
}

}  // namespace

void add_speed_load(tax::Declaration& d) {
  add_variable_income_load(d, kDependant);
  add_rural_load(d);
  d.gains.sales = load_sales();
}

void remove_speed_load(tax::Declaration& d) {
  d.variable_income.clear();
  d.rural.clear();
  d.gains.sales.clear();
}

SpeedFolder speed_folder(int n) {
  SpeedFolder out{data_folder() + "/SPEED_" + std::to_string(n), kTaxpayer};
  // The final name is given only by the rename at the end, after every table was written, so a
  // folder that is present is returned unchecked.
  if (fs::exists(out.path)) return out;
  const std::string part = out.path + ".part";
  // This clears a .part left by an interrupted run, so the copy starts from a missing destination.
  fs::remove_all(part);
  fs::copy(generated_folder("CALC", n), part);
  // A generated declaration whose variable income, sales and rural rows are those of the loads.
  declaration::Random random(n);
  declaration::SyntheticDeclaration d = declaration::synthetic_declaration(random, out.cpf);
  const auto loads = speed_rows(out.cpf);
  // kRuralDebts is replaced as well; speed_rows fills nothing for it, so the declaration keeps no
  // rural debts.
  for (int t : {kSales, kCosts, kRuralResult, kProperties, kRuralDebts, kCashBook})
    d.rows[t] = loads[t];
  // Sets TEMRURAL to "S" in the registry's first row, which must exist.
  for (declaration::NamedValue& v : d.rows[kRegistry].front())
    if (v.name == "TEMRURAL") v.value = std::string("S");
  // Tables are written in number order, so tables 1 to 8 are already appended when the registry
  // check can throw; the .part is then left behind, and the next call removes it.
  for (int t = 1; t <= store::kDeclarationTables; ++t) {
    dbf::Table table =
        declaration::open_declaration_table(part, t, dbf::OpenMode::exclusive, system_clock());
    // When seek finds a record, the trimmed CPF field is compared with the taxpayer's to confirm
    // the match.
    if (t == kRegistry && table.seek(out.cpf) && text::rtrim(table.get_text("CPF")) == out.cpf)
      throw std::runtime_error("the generated folder already holds " + out.cpf);
    for (const RowValues& row : d.rows[t])
      table.append(declaration::with_values(table.schema(), table.blank_record(), row));
    table.close();
  }
  fs::rename(part, out.path);
  return out;
}

}  // namespace kx::bench
