// atividadeRural: the activity in Brazil and abroad (each from the rows of the rural tables whose
// ATV_BRASIL is its key) and the rural assets of both.
#include <string>
#include <vector>

#include "base/cp850.h"
#include "exchange/item_writing.h"
#include "exchange/rural_tables.h"
#include "exchange/sections.h"
#include "store/layout.h"

namespace kx::exchange {

namespace {

// Table numbers of the rural result, properties, assets and debts; each table holds Brazil and
// abroad rows, split by ATV_BRASIL.
constexpr int kResult = 15, kProperties = 16, kAssets = 17, kDebts = 18;

// "1" only when OPT_20 (OPT_20E abroad) is "S"; blank or anything else gives "2".
Value brazil_option(const Row& r, const ExportInput&) {
  return std::string(r.text("OPT_20") == "S" ? "1" : "2");
}
Value abroad_option(const Row& r, const ExportInput&) {
  return std::string(r.text("OPT_20E") == "S" ? "1" : "2");
}
// A negative result is written as zero, e.g. I4R_07 of −500 gives 0,00.
Value taxable(const Row& r, const ExportInput&) {
  return Decimal::max(r.number("I4R_07"), Decimal());
}

constexpr Attr kBrazilOutcome[] = {
    {"compensacaoPrejuizoExerciciosAnteriores", Form::money, "I4R_05"},
    {"despesaCusteio", Form::money, "I4R_02"},
    {"limiteVintePorCentoReceitaBruta", Form::money, "I4R_06"},
    {"opcaoFormaApuracao", Form::literal, {}, brazil_option},
    {"prejuizoCompensar", Form::money, "I5_08"},
    {"prejuizoExercicioAnterior", Form::money, "I4R_04"},
    {"receitaBrutaTotal", Form::money, "I4R_01"},
    {"receitaRecebidaContaVenda", Form::money, "I5_09"},
    {"resultadoI", Form::money, "I4R_03"},
    {"resultadoNaoTributavel", Form::money, "I6_10"},
    {"resultadoTributavel", Form::money, {}, taxable},
    {"valorAdiantamento", Form::money, "I5_10"},
};

// The abroad part reads I4R_02 and I4R_03 as the dollar and real results, fields the Brazil part
// uses as expenses and result I.
constexpr Attr kAbroadOutcome[] = {
    {"compensacaoPrejuizoExerciciosAnteriores", Form::money, "I4R_05"},
    {"limiteVintePorCentoReceitaBruta", Form::money, "I4R_06"},
    {"opcaoFormaApuracao", Form::literal, {}, abroad_option},
    {"prejuizoCompensar", Form::money, "I5_08"},
    {"prejuizoExercicioAnterior", Form::money, "I4R_04"},
    {"receitaRecebidaContaVenda", Form::money, "I5_09"},
    {"resultadoI_EmDolar", Form::money, "I4R_02"},
    {"resultadoI_EmReais", Form::money, "I4R_03"},
    {"resultadoNaoTributavel", Form::money, "I6_10"},
    {"resultadoTributavel", Form::money, {}, taxable},
    {"valorAdiantamento", Form::money, "I5_10"},
};

// indice has no field; write_part replaces it with the property's running number. nirf is dropped
// for abroad properties.
constexpr Attr kProperty[] = {
    {"area", Form::tenths, "I2R_02"},
    {"codigo", Form::whole, "I2R_07"},
    {"condicaoExploracao", Form::whole, "I2R_05"},
    {"indice", Form::literal},  // the running number
    {"localizacao", Form::clean, "I2R_06"},
    {"nirf", Form::text, "I2R_03"},  // Brazil only
    {"nome", Form::clean, "I2R_01"},
    {"participacao", Form::money, "I2R_04"},
};

Value property_country(const Row& r, const ExportInput& in) {
  return in.references->country_name(r.text("CODPAIS"));
}
// Result in the original currency: receipts less expenses, e.g. 1000 − 400 = 600.
Value original_result(const Row& r, const ExportInput&) {
  return r.number("RECEXT") - r.number("DESEXT");
}

constexpr Attr kAbroadIncome[] = {
    {"descricaoPais", Form::clean, {}, property_country},
    {"despesaCusteio", Form::money, "DESEXT"},
    {"pais", Form::text, "CODPAIS"},
    {"receitaBruta", Form::money, "RECEXT"},
    {"resultadoIMoedaOriginal", Form::money, {}, original_result},
    {"resultadoI_EmDolar", Form::money, "RESUS"},
};

constexpr Attr kDebt[] = {
    {"contraidasAteExercicioAnterior", Form::money, "I9R_2"},
    {"contraidasAteExercicioAtual", Form::money, "I9R_3"},
    {"discriminacao", Form::clean, "I9R_1"},
};

// Only "N" counts as abroad here, but part_rows matches ATV_BRASIL exactly, so a row with a blank
// flag falls in neither part's list.
bool asset_abroad(const Row& r) { return r.text("ATV_BRASIL") == "N"; }
// A zero code is written as "99"; any other code is written as its number.
Value asset_code(const Row& r, const ExportInput&) {
  const Decimal code = r.number("CODIGO");
  return code.is_zero() ? std::string("99") : code.str();
}
// Brazil assets always get "105 - Brasil"; abroad assets get the stored I8R_3 code, " - ", and the
// country name looked up from that code.
Value asset_country_name(const Row& r, const ExportInput& in) {
  if (!asset_abroad(r)) return std::string("105 - Brasil");
  return r.text("I8R_3") + " - " + in.references->country_name(r.text("I8R_3"));
}
Value asset_country(const Row& r, const ExportInput&) {
  return asset_abroad(r) ? r.text("I8R_3") : std::string("105");
}

constexpr Attr kAsset[] = {
    {"codigo", Form::two_digit, {}, asset_code},
    {"discriminacao", Form::clean, "I8R_1"},
    {"indice", Form::whole, "ITEM"},
    {"nomePais", Form::clean, {}, asset_country_name},
    {"pais", Form::text, {}, asset_country},
    {"valor", Form::money, "I8R_2"},
};

// The herds of movimentacaoRebanho with the suffix of their fields.
constexpr std::string_view kHerds[][2] = {
    {"bovinos", "B"}, {"suinos", "S"}, {"caprinos", "C"}, {"asininos", "A"}, {"outros", "V1"}};
// A herd's attributes by column of its fields (0: the final stock, 1 + 2 + 3 - 4 - 5).
constexpr std::pair<std::string_view, int> kHerdColumns[] = {
    {"aquisicoesAno", 2}, {"consumo", 4}, {"estoqueFinal", 0},
    {"estoqueInicial", 1}, {"nascidosAno", 3}, {"vendas", 5}};

// One part of the activity: Brazil or abroad.
struct Part {
  // The ATV_BRASIL value this part's rows carry: "S" for Brazil, "N" for abroad.
  std::string_view key;  // ATV_BRASIL
  // Element that wraps the whole part inside atividadeRural.
  std::string_view wrapper;
  std::string_view property_type;
  // Attributes of apuracaoResultado; write_empty_part reuses their names to write zeros.
  std::span<const Attr> outcome;
  // Chooses between monthly income and per-property income abroad, and whether nirf is kept.
  bool brazil;
};
constexpr Part kBrazil = {"S", "brasil", "atividaderural.brasil.ImovelARBrasil", kBrazilOutcome, true};
constexpr Part kAbroad = {"N", "exterior", "atividaderural.ImovelAR", kAbroadOutcome, false};

// Pointers into in.rows(table), valid only while those rows live, in table order. When
// described_by is given, rows with that field empty are dropped, e.g. properties without a name.
std::vector<const Row*> part_rows(const ExportInput& in, int table, const Part& p,
                                  std::string_view described_by = {}) {
  std::vector<const Row*> out;
  for (const Row& r : in.rows(table))
    if (r.text("ATV_BRASIL") == p.key && (described_by.empty() || !r.text(described_by).empty()))
      out.push_back(&r);
  return out;
}

// A row laid out like the result table but holding no stored values, from which write_empty_part
// draws its zero months and herds.
Row blank_result() { return Row::blank(store::declaration_layout(kResult)); }

// Field names join "I7_", the column and the herd suffix, e.g. column 2 of bovinos is "I7_2B".
// Column 0 is never read: the final stock is computed instead.
void write_herds(XmlWriter& w, const Row& result) {
  w.start("movimentacaoRebanho");
  w.open();
  for (const auto& [herd, suffix] : kHerds) {
    const auto column = [&](int n) {
      return result.number("I7_" + std::to_string(n) + std::string(suffix));
    };
    w.start(herd);
    for (const auto& [name, n] : kHerdColumns)
      write_value(w, name, Form::money,
                  n != 0 ? column(n) : column(1) + column(2) + column(3) - column(4) - column(5));
    w.close();
  }
  w.end("movimentacaoRebanho");
}

// The month's receipts and expenses in Brazil, the month names padded or not.
void write_brazil_income(XmlWriter& w, const Row& result, bool padded) {
  w.start("receitasDespesas");
  // The totals go in as attributes before open(); the twelve months follow as child elements.
  write_value(w, "totalDespesas", Form::money, result.number("I4R_02"));
  write_value(w, "totalReceita", Form::money, result.number("I4R_01"));
  w.open();
  for (int month = 1; month <= 12; ++month) {
    const std::string field = month_field("I3_", month);
    // kMonthNames is indexed from zero, hence month − 1.
    const std::string name =
        padded ? padded_month(month) : std::string(kMonthNames[static_cast<std::size_t>(month - 1)]);
    w.start(name);
    write_value(w, "despesaCusteioInvestimento", Form::money, result.number(field + "OD"));
    write_value(w, "receitaBrutaMensal", Form::money, result.number(field + "OR"));
    w.close();
  }
  w.end("receitasDespesas");
}

// The part when it has no result or no property: every list empty, every amount zero.
void write_empty_part(XmlWriter& w, const Part& p) {
  const Row blank = blank_result();
  start_list(w, "identificacaoImovel", p.property_type);
  // The empty part writes ultimoIndiceGerado as an empty value, where write_part writes "0".
  w.attr("ultimoIndiceGerado", "");
  w.close();
  // Brazil still writes its twelve months, all zero and with unpadded names; abroad writes an
  // empty list whose total is 0,00.
  if (p.brazil) {
    write_brazil_income(w, blank, false);
  } else {
    start_list(w, "receitasDespesas", "atividaderural.exterior.ReceitaDespesa");
    w.attr("totais", "0,00");
    w.close();
  }
  w.start("apuracaoResultado");
  // Every outcome attribute is zero except the option, which is left empty.
  for (const Attr& a : p.outcome) w.attr(a.name, a.name == "opcaoFormaApuracao" ? "" : "0,00");
  w.close();
  write_herds(w, blank);
  start_list(w, "dividas", "atividaderural.DividaAR");
  w.close();
}

void write_income(Writing& out, const Part& p, const Row& result,
                  const std::vector<const Row*>& properties) {
  if (p.brazil) {
    write_brazil_income(out.w, result, true);
    return;
  }
  start_list(out.w, "receitasDespesas", "atividaderural.exterior.ReceitaDespesa");
  // The total takes the first property's RECEXT; write_part reaches this only with at least one
  // property, so front() exists.
  write_value(out.w, "totais", Form::money, properties.front()->number("RECEXT"));
  out.w.open();
  // Abroad, each property row becomes one item with its country, receipts, expenses and results.
  for (const Row* r : properties) write_element(out.w, "item", kAbroadIncome, *r, out.in, false);
  out.w.end("receitasDespesas");
}

void write_part(Writing& out, const Part& p) {
  XmlWriter& w = out.w;
  const std::vector<const Row*> results = part_rows(out.in, kResult, p);
  const std::vector<const Row*> properties = part_rows(out.in, kProperties, p, "I2R_01");
  // The warning is given only for Brazil, when a result exists but no named property does; the
  // export still goes on.
  if (!results.empty() && properties.empty() && p.brazil)
    out.warnings.push_back(
        Warning{std::string("Sem um imovel rural não é possível transmitir a Atividade Rural"_cp)});
  // Both a result and a named property are needed; otherwise the part is written as empty and any
  // result rows are ignored.
  if (results.empty() || properties.empty()) {
    write_empty_part(w, p);
    return;
  }
  start_list(w, "identificacaoImovel", p.property_type);
  w.attr("ultimoIndiceGerado", "0");
  w.open();
  int index = 0;
  // Properties are numbered 1, 2, … in the order they are written, overriding indice; abroad items
  // drop nirf.
  for (const Row* r : properties)
    write_item(w, "item", kProperty, *r, out.in, false, {{"indice", std::to_string(++index)}},
               p.brazil ? std::initializer_list<std::string_view>{}
                        : std::initializer_list<std::string_view>{"nirf"});
  w.end("identificacaoImovel");
  // Only the first result row of the part is used.
  const Row& result = *results.front();
  write_income(out, p, result, properties);
  write_element(w, "apuracaoResultado", p.outcome, result, out.in, false);
  write_herds(w, result);
  start_list(w, "dividas", "atividaderural.DividaAR");
  w.open();
  // Debts of this part that have a description (I9R_1) are written; others are skipped.
  for (const Row* r : part_rows(out.in, kDebts, p, "I9R_1"))
    write_element(w, "item", kDebt, *r, out.in, false);
  w.end("dividas");
}

void write_wrapped(Writing& out, const Part& p, bool activity) {
  out.w.start(p.wrapper);
  out.w.open();
  // Without the rural activity flag, both parts are written empty whatever rows the tables hold.
  if (activity) write_part(out, p);
  else write_empty_part(out.w, p);
  out.w.end(p.wrapper);
}

}  // namespace

void write_rural(Writing& out) {
  XmlWriter& w = out.w;
  const bool activity = out.in.registry().text("TEMRURAL") == "S";
  w.start("atividadeRural");
  w.open();
  // Both wrappers are always written, Brazil before abroad.
  write_wrapped(out, kBrazil, activity);
  write_wrapped(out, kAbroad, activity);
  start_list(w, "bens", "atividaderural.BemAR");
  // Without the activity, bens is closed empty with index "0" and atividadeRural ends here.
  if (!activity) {
    w.attr("ultimoIndiceGerado", "0");
    w.close();
    w.end("atividadeRural");
    return;
  }
  const std::vector<const Row*> brazil_assets = part_rows(out.in, kAssets, kBrazil);
  // The last index is the ITEM of the last Brazil asset row in table order (not filtered by
  // description), zero when there is none; abroad assets do not affect it.
  write_value(w, "ultimoIndiceGerado", Form::count,
              brazil_assets.empty() ? Decimal() : brazil_assets.back()->number("ITEM"));
  w.open();
  // Brazil assets come first, then abroad; only rows with a description (I8R_1) become items.
  for (const Part* p : {&kBrazil, &kAbroad})
    for (const Row* r : part_rows(out.in, kAssets, *p, "I8R_1"))
      write_element(w, "item", kAsset, *r, out.in, false);
  w.end("bens");
  w.end("atividadeRural");
}

std::vector<SectionTable> rural_tables() {
  // receitasDespesas is checked against the properties table because kAbroadIncome reads property
  // rows.
  return {{"apuracaoResultado", kResult, kBrazilOutcome},
          {"apuracaoResultado", kResult, kAbroadOutcome},
          {"identificacaoImovel", kProperties, kProperty},
          {"receitasDespesas", kProperties, kAbroadIncome},
          {"dividas", kDebts, kDebt},
          {"bens", kAssets, kAsset}};
}

}  // namespace kx::exchange
