// ganhosDeCapital: the sales of table 7 by kind, each item with its buyers, monthly receipts and
// consolidation, then the declarant's totals.
#include "base/text.h"
#include "declaration/variable_income_rows.h"
#include "exchange/gain_figures.h"
#include "exchange/gain_parts.h"
#include "exchange/item_writing.h"
#include "exchange/value_forms.h"
#include "ui/number_text.h"

namespace kx::exchange {

namespace gains_file {

// A row of table 7 counts as a sale only when declaration::is_variable_income rejects it, so
// variable-income rows never become items, item numbers or buyers.
bool is_sale(const Row& row) { return !declaration::is_variable_income(row.view()); }
// Any TIPO_BEM other than 2 or 3 falls to real_estate; for example 0, 4 or an empty field all give
// 1.
int kind_of(const Row& sale) {
  const auto kind = sale.number("TIPO_BEM").to_int();
  return kind == movable || kind == participation ? static_cast<int>(kind) : real_estate;
}

// Scans all of table 8 and keeps every row whose BEM_NRO equals the sale's, as pointers into the
// table, so they stay valid only while `in` does; a sale with no cost rows gives an empty vector.
std::vector<const Row*> cost_lines(const Row& sale, const ExportInput& in) {
  std::vector<const Row*> lines;
  const Decimal number = sale.number("BEM_NRO");
  for (const Row& line : in.rows(kCosts))
    if (line.number("BEM_NRO") == number) lines.push_back(&line);
  return lines;
}

// The match is by address, so `sale` must be a reference into in.rows(7) and not a copy, else the
// scan ends and 0 comes back. The count is bumped before the identity test, so the sale counts
// itself. Example: rows movable, real estate, movable give the third row item 2 and the second
// item 1.
int item_number(const Row& sale, const ExportInput& in) {
  int n = 0;
  for (const Row& row : in.rows(kSales)) {
    if (is_sale(row) && kind_of(row) == kind_of(sale)) ++n;
    if (&row == &sale) return n;
  }
  return 0;
}

// The first sale in table order whose BEM_NRO matches the cost row decides the number; 0 when no
// sale matches.
int item_number_of_line(const Row& line, const ExportInput& in) {
  for (const Row& sale : in.rows(kSales))
    if (is_sale(sale) && sale.number("BEM_NRO") == line.number("BEM_NRO"))
      return item_number(sale, in);
  return 0;
}

namespace {

// A declaration counts as a departure only when the summary's DECSAIDA is exactly "S".
bool departure(const ExportInput& in) { return in.summary().text("DECSAIDA") == "S"; }

}  // namespace

// The row is ignored; the CPF comes from the export input, so every item and the declarant get the
// same value.
Value taxpayer_cpf(const Row&, const ExportInput& in) { return in.cpf; }

// On departure the summary's DATADECIS is used; otherwise a fixed literal start is written
// whatever the row.
Value permanence_start(const Row&, const ExportInput& in) {
  return departure(in) ? date(in.summary().date("DATADECIS")) : std::string("01/01/2014");
}
// On departure the summary's DATASAIDA is used, otherwise a fixed literal end; permanence_start
// and permanence_end both test departure the same way, so they always agree on the case.
Value permanence_end(const Row&, const ExportInput& in) {
  return departure(in) ? date(in.summary().date("DATASAIDA")) : std::string("31/12/2014");
}

}  // namespace gains_file

namespace {

using namespace gains_file;

// Binds a Kind to its list element, the item class name written by write_list_start, its attribute
// table and the writer of its kind-specific children.
struct KindList {
  Kind kind;
  std::string_view element;
  std::string_view items;
  std::span<const Attr> (*attrs)();
  void (*children)(Writing&, const Row&);
};

// The order of this array fixes the order of the three lists in the output, both when empty and
// when full, and the order of their tables in gain_tables.
constexpr KindList kKinds[] = {
    {real_estate, "bensImoveis", "ganhosdecapital.bensimoveis.ItemDadosBemImovel",
     real_estate_attrs, write_real_estate_children},
    {movable, "bensMoveis", "ganhosdecapital.bensmoveis.ItemDadosBemMovel", movable_attrs,
     write_movable_children},
    {participation, "participacoesSocietarias", "ganhosdecapital.psocietarias.ItemDadosPSocietarias",
     participation_attrs, write_participation_children},
};

// The declarants list holds a single item built from the registry row, written after the three
// lists.
constexpr std::string_view kDeclarants = "declarantes";
constexpr std::string_view kDeclarantItems = "ganhosdecapital.IdentificacaoDeclaranteGCAP";

// ---- The start tag and the declarant.

constexpr Attr kStart[] = {
    {"totalImpostoDevidoSobreGanhosCapital", Form::literal, "0,00"},
    {"totalImpostoDiferidoAnosPosteriores", Form::literal, "0,00"},
    {"totalImpostoPagoSobreGanhosCapital", Form::money, "I13_46", nullptr, From::summary},
    {"totalImpostoRetidoFonteSobreGanhosCapital", Form::literal, "0,00"},
};

// Used only when table 7 has no rows at all; both attributes are literal zeros, with none of the
// summary figures kStart reads.
constexpr Attr kEmptyStart[] = {
    {"totalImpostoPagoSobreGanhosCapital", Form::literal, "0,00"},
    {"totalImpostoRetidoFonteSobreGanhosCapital", Form::literal, "0,00"},
};


// Read against the registry row, though the money fields name From::summary and the CPF and dates
// come from functions that ignore the row.
constexpr Attr kDeclarant[] = {
    {"cpf", Form::text, {}, taxpayer_cpf},
    {"nome", Form::clean, "NOMECONTR", nullptr, From::registry},
    {"dataFimPermanencia", Form::literal, {}, permanence_end},
    {"dataInicioPermanencia", Form::literal, {}, permanence_start},
    {"valorExclusivo", Form::money, "I4_02", nullptr, From::summary},
    {"valorImpostoPago", Form::money, "I13_46", nullptr, From::summary},
    {"valorPequeno", Form::money, "I3_04GCPVC", nullptr, From::summary},
    {"valorReducao", Form::money, "I3_04REDUC", nullptr, From::summary},
    {"valorUnicoImovel", Form::money, "I3_04UNICC", nullptr, From::summary},
};

// ---- The common tail of an item.

bool is_participation(const Row& sale) { return kind_of(sale) == participation; }

// Only participations carry withholding, so other kinds give zero; for example due 100 and
// withheld 30 give 70.
Value total_after_compensation(const Row& sale, const ExportInput&) {
  const SaleFigures f = sale_figures(sale);
  return is_participation(sale) ? f.due - f.withheld : Decimal();
}
// Zero for any sale that is not a participation, matching the monthly impostoRendaFonte in
// write_month.
Value total_withheld(const Row& sale, const ExportInput&) {
  return is_participation(sale) ? sale_figures(sale).withheld : Decimal();
}

// The colCPGC attributes: PER_TRI is read straight from the sale row, every other value is
// computed from sale_figures or the two functions above.
constexpr Attr kReceipts[] = {
    {"percentualDiferimento", Form::rate, "PER_TRI"},
    {"totalGanhoCapital", Form::money, {}, sale_figure<&SaleFigures::gain>},
    {"totalImpostoAposComp", Form::money, {}, total_after_compensation},
    {"totalImpostoDevido", Form::money, {}, sale_figure<&SaleFigures::due>},
    {"totalImpostoPago", Form::money, {}, sale_figure<&SaleFigures::paid>},
    {"totalImpostoRendaFonte", Form::money, {}, total_withheld},
    {"totalValorRecebido", Form::money, {}, sale_figure<&SaleFigures::received>},
};

// Example: deferred 500 and VAL_IMPOSP 200 give 300 deferred to later years.
Value deferred_after(const Row& sale, const ExportInput&) {
  const SaleFigures f = sale_figures(sale);
  return f.deferred - sale.number("VAL_IMPOSP");
}
// Example: earlier_difference 100, VAL_IMPOSV 50 and tax_of_year 120 give 30; current_total is the
// same sum without the subtraction.
Value current_after(const Row& sale, const ExportInput&) {
  const SaleFigures f = sale_figures(sale);
  return f.earlier_difference + sale.number("VAL_IMPOSV") - f.tax_of_year;
}
Value current_total(const Row& sale, const ExportInput&) {
  return sale_figures(sale).earlier_difference + sale.number("VAL_IMPOSV");
}
// Example: GAN_TRIV 800 with 300 paid gives 500.
Value exclusive_income(const Row& sale, const ExportInput&) {
  return sale.number("GAN_TRIV") - sale_figures(sale).paid;
}

// Chosen when is_earlier_sale holds; impPagarTotal repeats the deferred figure of
// impPagarDifAnosAnteriores, and exclusive income and the year's tax are literal zeros.
constexpr Attr kEarlierConsolidation[] = {
    {"impPagarDevidoRefExercicio", Form::money, "VAL_IMPOSP"},
    {"impPagarDifAnosAnteriores", Form::money, {}, sale_figure<&SaleFigures::deferred>},
    {"impPagarDifAnosPosteriores", Form::money, {}, deferred_after},
    {"impPagarRefExercicio", Form::literal, "0,00"},
    {"impPagarTotal", Form::money, {}, sale_figure<&SaleFigures::deferred>},
    {"impPagoTotal", Form::money, {}, sale_figure<&SaleFigures::paid>},
    {"rendIsentosTotal", Form::money, "VAL_NAOTRI"},
    {"rendTribExclusivaTotal", Form::literal, "0,00"},
};

// Chosen for every sale that is not an earlier sale; it differs from the earlier table in taking
// the year's tax, VAL_IMPOSV and exclusive income as figures.
constexpr Attr kCurrentConsolidation[] = {
    {"impPagarDevidoRefExercicio", Form::money, {}, sale_figure<&SaleFigures::tax_of_year>},
    {"impPagarDifAnosAnteriores", Form::money, {}, sale_figure<&SaleFigures::earlier_difference>},
    {"impPagarDifAnosPosteriores", Form::money, {}, current_after},
    {"impPagarRefExercicio", Form::money, "VAL_IMPOSV"},
    {"impPagarTotal", Form::money, {}, current_total},
    {"impPagoTotal", Form::money, {}, sale_figure<&SaleFigures::paid>},
    {"rendIsentosTotal", Form::money, "VAL_NAOTRI"},
    {"rendTribExclusivaTotal", Form::money, {}, exclusive_income},
};

// Any piece holding a digit is taken as a buyer's number, any other piece as a name.
bool has_digit(std::string_view text) {
  return text.find_first_of("0123456789") != std::string_view::npos;
}

// Both attributes are written even when empty, so a buyer missing its number or its name still
// yields a full item.
void write_buyer(XmlWriter& w, std::string_view ni, std::string_view name) {
  w.start("item");
  w.attr("ni", text_form(ni));
  w.attr("nome", clean_text(name));
  w.close();
}

// Several buyers of a property: CPFNOME alternates CPF (or CNPJ) and name, separated by commas.
// A CPF without a name after it is still written, and a name without a CPF before it too.
void write_buyer_list(XmlWriter& w, std::string_view list) {
  // pending holds the last number not yet paired and open says whether it is waiting. Example:
  // "111, Ana, 222, 333, Bia" gives (111, Ana), (222, ""), (333, Bia), and "Ana, 111" gives ("",
  // Ana), (111, "").
  std::string pending;
  bool open = false;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string piece(text::trim(list.substr(0, comma)));
    // Without a further comma the whole rest was the last piece, so the list is emptied and the
    // loop ends.
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    // Empty pieces, such as from ",," or a trailing comma, are skipped without closing a pending
    // number.
    if (piece.empty()) continue;
    if (has_digit(piece)) {
      // A second number in a row flushes the first one with an empty name before taking its place.
      if (open) write_buyer(w, pending, "");
      pending = piece, open = true;
    } else {
      write_buyer(w, open ? pending : "", piece);
      open = false;
    }
  }
  // A number left at the end of the list is written without a name.
  if (open) write_buyer(w, pending, "");
}

// The list form is used only for real estate whose MAISDE1 is not "N" (so an empty field counts as
// yes) and whose CPFNOME is filled; otherwise exactly one buyer comes from CPFADQ and NOME_ADQ.
void write_buyers(XmlWriter& w, const Row& sale) {
  write_list_start(w, "adquirentes", "ganhosdecapital.ItemAdquirente", true);
  const std::string list = sale.text("CPFNOME");
  if (kind_of(sale) == real_estate && sale.text("MAISDE1") != "N" && !list.empty())
    write_buyer_list(w, list);
  else
    write_buyer(w, sale.text("CPFADQ"), sale.text("NOME_ADQ"));
  w.end("adquirentes");
}

// Reads the month's fields through month_field; withholding and tax after compensation are zero
// unless the sale is a participation.
void write_month(XmlWriter& w, const Row& sale, int month, int number) {
  const bool shares = is_participation(sale);
  const Decimal received = sale.number(month_field("REC_MES", month));
  const Decimal due = sale.number(month_field("IMP_DEV", month));
  const Decimal withheld = shares ? sale.number(month_field("IMP_LEI", month)) : Decimal();
  w.start("item");
  w.attr("codNatureza", std::to_string(kind_of(sale)));
  // PER_TRI is taken as a percent and the product goes through ui::DESPREZA; for example received
  // 1000 at 30 gives 300 before that call.
  write_value(w, "ganhoCapital", Form::money,
              ui::DESPREZA(received * sale.number("PER_TRI") / Decimal(100), 15));
  write_value(w, "impostoAposComp", Form::money, shares ? due - withheld : Decimal());
  write_value(w, "impostoDevido", Form::money, due);
  write_value(w, "impostoPago", Form::money, sale.number(month_field("IMP_PAG", month)));
  write_value(w, "impostoRendaFonte", Form::money, withheld);
  write_value(w, "mesRecebimento", Form::whole, month);
  write_value(w, "numeroItem", Form::whole, number);
  write_value(w, "valorRecebido", Form::money, received);
  w.close();
}

// The twelve monthly items are written only for instalment sales, each carrying the sale's item
// number; other sales get just the totals.
void write_receipts(Writing& out, const Row& sale, int number) {
  start_list(out.w, "colCPGC", "ganhosdecapital.ItemDadosCPGC");
  write_attrs(out.w, kReceipts, sale, out.in, true);
  if (is_instalment_sale(sale))
    for (int m = 1; m <= 12; ++m) write_month(out.w, sale, m, number);
  out.w.end("colCPGC");
}

// Children follow a fixed order: kind attributes, kind-specific children, buyers, receipts,
// consolidation. The item is left open with true because children follow, and is closed by the end
// call; consolidacao is written with false as it has none.
void write_item(Writing& out, const KindList& kind, const Row& sale) {
  write_element(out.w, "item", kind.attrs(), sale, out.in, true);
  kind.children(out, sale);
  write_buyers(out.w, sale);
  write_receipts(out, sale, item_number(sale, out.in));
  write_element(out.w, "consolidacao",
                is_earlier_sale(sale) ? std::span<const Attr>(kEarlierConsolidation)
                                      : std::span<const Attr>(kCurrentConsolidation),
                sale, out.in, false);
  out.w.end("item");
}

// Every list is still written, empty, and no declarant item is written.
void write_empty(XmlWriter& w, const ExportInput& in) {
  write_element(w, "ganhosDeCapital", kEmptyStart, in.summary(), in, true);
  for (const KindList& kind : kKinds) write_list_start(w, kind.element, kind.items, false);
  write_list_start(w, kDeclarants, kDeclarantItems, false);
  w.end("ganhosDeCapital");
}

}  // namespace

// The empty form is chosen only when table 7 has no rows; a table holding only variable-income
// rows takes the full path with three empty lists and still gets a declarant.
void write_capital_gains(Writing& out) {
  const ExportInput& in = out.in;
  if (in.rows(kSales).empty()) return write_empty(out.w, in);
  write_element(out.w, "ganhosDeCapital", kStart, in.summary(), in, true);
  for (const KindList& kind : kKinds) {
    write_list_start(out.w, kind.element, kind.items, true);
    // Each kind rescans all of table 7, so within a list the items keep table order.
    for (const Row& row : in.rows(kSales))
      if (is_sale(row) && kind_of(row) == kind.kind) write_item(out, kind, row);
    out.w.end(kind.element);
  }
  write_list_start(out.w, kDeclarants, kDeclarantItems, true);
  // The declarant item is built from the registry row and closed at once since it has no children.
  write_element(out.w, "item", kDeclarant, in.registry(), in, false);
  out.w.end(kDeclarants);
  out.w.end("ganhosDeCapital");
}

// Pairs each attribute table with its element; tables not read per table-7 row carry 0. The two
// start tables share one element name, as do the two consolidations.
std::vector<SectionTable> gain_tables() {
  std::vector<SectionTable> tables = {
      {"ganhosDeCapital", 0, kStart},
      {"ganhosDeCapital", 0, kEmptyStart},
      {"declarantes", 0, kDeclarant},
      {"colCPGC", kSales, kReceipts},
      {"consolidacao", kSales, kEarlierConsolidation},
      {"consolidacao", kSales, kCurrentConsolidation},
  };
  // The kind tables follow kKinds order, then every table children_tables gives is appended in its
  // own order.
  for (const KindList& kind : kKinds) tables.push_back({kind.element, kSales, kind.attrs()});
  for (const SectionTable& t : children_tables()) tables.push_back(t);
  return tables;
}

}  // namespace kx::exchange
