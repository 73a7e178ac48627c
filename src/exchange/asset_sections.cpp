// bens, dividas and moedaEstrangeira; the attribute tables of every section of this group.
#include <string>
#include <vector>

#include "exchange/item_writing.h"
#include "exchange/rural_tables.h"
#include "exchange/sections.h"
#include "exchange/value_forms.h"

namespace kx::exchange {

namespace {

constexpr int kAssets = 4, kDebts = 5, kShares = 20;

bool estate(const ExportInput& in) { return in.summary().text("DECFINAL") == "S"; }
bool abroad(const Row& r) { return r.text("I7_7") == "S"; }

Value country_name(const Row& r, const ExportInput& in) {
  if (abroad(r)) return std::string();
  return std::string(estate(in) ? "105 - Brasil" : "Brasil");
}
Value country(const Row& r, const ExportInput&) {
  return abroad(r) ? r.text("I7_8") : std::string("105");
}
// Registered: "0" no, "1" yes, "2" not told. A unit: "0" yes, "1" no, "2" not told.
Value registered(const Row& r, const ExportInput&) {
  const std::string v = r.text("REGISTRO");
  return std::string(v == "N" ? "0" : v == "S" ? "1" : "2");
}
Value unit(const Row& r, const ExportInput&) {
  const std::string v = r.text("UNIDADE");
  return std::string(v == "S" ? "0" : v == "N" ? "1" : "2");
}

constexpr Attr kAsset[] = {
    {"areaTotal", Form::money, "AREAIMO"},
    {"bairro", Form::clean, "BAIRIMO"},
    {"cep", Form::text, "CEPIMO"},
    {"cidade", Form::literal, ""},
    {"codigo", Form::literal},  // the row's group gives it
    {"complemento", Form::clean, "COMPIMO"},
    {"discriminacao", Form::clean, "I7_2"},
    {"indice", Form::count, "I7_1"},
    {"logradouro", Form::clean, "ENDEIMO"},
    {"matricula", Form::clean, "MATRICU"},
    {"municipio", Form::text, "CODMIMO"},
    {"nomeCartorio", Form::clean, "CARTORIO"},
    {"nomeMunicipio", Form::clean, "MUNICIMO"},
    {"nomePais", Form::literal, {}, country_name},
    {"numero", Form::text, "NUMIMO"},
    {"pais", Form::text, {}, country},
    {"registrado", Form::literal, {}, registered},
    {"registro", Form::clean, "LIVRORG"},
    {"uf", Form::text, "UFIMO"},
    {"unidade", Form::literal, {}, unit},
    {"valorExercicioAnterior", Form::money, "I7_3"},
    {"valorExercicioAtual", Form::money, "I7_4"},
};

constexpr Attr kShare[] = {
    {"ni", Form::text, "CPFHERDE"},
    {"nome", Form::clean, "NOMEDEPEN"},
    {"percentual", Form::money, "PERCENT"},
};

constexpr Attr kDebt[] = {
    {"codigo", Form::literal},  // the row's group gives it
    {"discriminacao", Form::clean, "I8_2"},
    {"valorExercicioAnterior", Form::money, "I8_3"},
    {"valorExercicioAtual", Form::money, "I8_4"},
};

// The fields of a list of assets or debts and what tells its items apart.
struct Ledger {
  int table;
  std::string_view element, type, total_before, total_now;
  std::string_view number, description, before, now, code;
  int default_code;
  std::span<const Attr> attrs;
  bool children;  // an asset's item holds its inheritance shares
};

constexpr Ledger kAssetLedger = {kAssets, "bens",  "bens.Bem", "I13_39", "I13_40", "I7_1",
                                 "I7_2",  "I7_3",  "I7_4",     "I7_5",   99,       kAsset, true};
constexpr Ledger kDebtLedger = {kDebts, "dividas", "dividas.Divida", "I13_41", "I13_42", "I8_1",
                                "I8_2",  "I8_3",    "I8_4",           "I8_5",   16,       kDebt,
                                false};

// The code each row is written with. A row whose two values are zero starts a group that takes
// in the following rows without item number, up to and including the first with a value. The
// group's rows take the first row's code; when that is empty, the last row's code if the group
// ended before an item number or at the end (the default when that is empty too), and an empty
// code if it ended at a row with values. A row of no group takes its own code or the default.
std::vector<int> written_codes(const std::vector<Row>& rows, const Ledger& l) {
  const auto code = [&](std::size_t i) { return static_cast<int>(rows[i].number(l.code).to_int()); };
  const auto no_values = [&](std::size_t i) {
    return rows[i].number(l.before).is_zero() && rows[i].number(l.now).is_zero();
  };
  std::vector<int> codes(rows.size());
  for (std::size_t first = 0; first < rows.size();) {
    if (!no_values(first)) {
      codes[first] = code(first) != 0 ? code(first) : l.default_code;
      ++first;
      continue;
    }
    std::size_t end = first + 1;  // one past the group's last row
    bool ended_at_values = false;
    while (end < rows.size() && rows[end].number(l.number).is_zero() && !ended_at_values)
      ended_at_values = !no_values(end++);
    int group = code(first);
    if (group == 0 && !ended_at_values) group = code(end - 1) != 0 ? code(end - 1) : l.default_code;
    for (std::size_t i = first; i < end; ++i) codes[i] = group;
    first = end;
  }
  return codes;
}

// participacoesInventario: the heirs' shares of an estate's asset (the rows of table 20 that
// refer to it); closed on itself when there are none.
void write_shares(Writing& out, const Row& asset) {
  std::vector<const Row*> shares;
  Decimal total;
  if (estate(out.in))
    for (const Row& s : out.in.rows(kShares))
      if (s.number("REFEREN") == asset.number("I7_6")) {
        shares.push_back(&s);
        total += s.number("PERCENT");
      }
  start_list(out.w, "participacoesInventario", "bens.ItemPercentualParticipacaoInvetario");
  write_value(out.w, "totalPercentual", Form::whole, total);
  if (total <= Decimal()) {
    out.w.close();
    return;
  }
  out.w.open();
  for (const Row* s : shares) write_element(out.w, "item", kShare, *s, out.in, false);
  out.w.end("participacoesInventario");
}

void write_ledger(Writing& out, const Ledger& l) {
  const std::vector<Row>& rows = out.in.rows(l.table);
  Decimal last;
  for (const Row& r : rows)
    if (!r.number(l.number).is_zero()) last = r.number(l.number);
  start_list(out.w, l.element, l.type);
  write_value(out.w, "totalExercicioAnterior", Form::money,
              out.in.summary().number(l.total_before));
  write_value(out.w, "totalExercicioAtual", Form::money, out.in.summary().number(l.total_now));
  write_value(out.w, "ultimoIndiceGerado", Form::count, last);
  out.w.open();
  const std::vector<int> codes = written_codes(rows, l);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].text(l.description).empty()) continue;
    write_item(out.w, "item", l.attrs, rows[i], out.in, l.children,
               {{"codigo", two_digit(std::to_string(codes[i]))}});
    if (!l.children) continue;
    write_shares(out, rows[i]);
    out.w.end("item");
  }
  out.w.end(l.element);
}

// The lists of foreign-currency income, all empty.
constexpr std::string_view kForeignCurrencyLists[][2] = {
    {"rendAuferidosReais", "moedaestrangeira.rendreais.ItemDadosRendReais"},
    {"rendAuferidosMoedaEstrangeira", "moedaestrangeira.rendme.ItemDadosRendME"},
    {"rendAuferidosReaisMoedaEstrangeira", "moedaestrangeira.rendreaisme.ItemDadosRendReaisME"},
    {"especie", "moedaestrangeira.especie.ItemDadosEspecie"},
    {"colecaoDadoConsolidadoGeral", "moedaestrangeira.DadoConsolidadoGeral"},
};

}  // namespace

void write_assets(Writing& out) {
  write_ledger(out, kAssetLedger);
  write_ledger(out, kDebtLedger);
}

void write_foreign_currency(Writing& out) {
  out.w.start("moedaEstrangeira");
  out.w.attr("totalImpostoDevidoSobreGanhosCapital", "0,00");
  out.w.attr("totalImpostoPagoSobreGanhosCapital", "0,00");
  out.w.open();
  for (const auto& [name, type] : kForeignCurrencyLists) {
    start_list(out.w, name, type);
    out.w.close();
  }
  out.w.end("moedaEstrangeira");
}

std::vector<SectionTable> asset_tables() {
  std::vector<SectionTable> tables = {
      {"bens", kAssets, kAsset}, {"participacoesInventario", kShares, kShare}, {"dividas", kDebts, kDebt}};
  for (const SectionTable& t : rural_tables()) tables.push_back(t);
  return tables;
}

}  // namespace kx::exchange
