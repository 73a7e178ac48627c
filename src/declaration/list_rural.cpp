// The rules of the rural lists: properties (34), assets (35), debts (36) and the cash book (38)
// with its subtotals.
#include "declaration/list_rural.h"

#include <algorithm>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/copy_change.h"
#include "declaration/list_codes.h"
#include "declaration/list_editing.h"
#include "entry/table_rows.h"
#include "tax/rural.h"
#include "ui/keys.h"
#include "ui/picture.h"

namespace kx::declaration {
namespace {

using entry::CellRule;

// The cash-book copy that post_status appends to and renumber_entries renumbers.
constexpr int kCashBookTable = 19;

// The texts of a refused property code and condition, shown in lines of their width.
constexpr std::string_view kCodes =
    "1 - P.Único/Posseiro2 - Condomino       3 - Parceiro        4 - Arrendatário    "
    "5 - Prop.Comum Casal6 - Outros          DIGITE UM DOS NROS.";
// kCodes is cut into 20-character lines, one per code.
constexpr std::size_t kCodesLine = 20;
constexpr std::string_view kConditions =
    "0 - Agricultura - Cultivo do solo          1 - Pecuária    - Criação/Engorda animais  "
    "2 - Ext./exploração vegetal e animal       3 - Exploração (api,avi,cuni,pisci)cultura "
    "4 - Cultura de pequenos animais            5 - Captura e venda in natura do pescado   "
    "6 - Transformação de prod. agricula/pecuar 7 - Cultivo de Florestas                   "
    "9 - Outras                                       DIGITE UM DOS NUMEROS ACIMA         ";
// kConditions is cut into 43-character lines, one per condition.
constexpr std::size_t kConditionsLine = 43;

// The status codes of a rural asset; those above 0 can be posted to the cash book, a sale as a
// receipt, a purchase as an expense.
struct Status {
  std::string_view name;
  std::string_view entry;  // TIPOCR of the posting
};
// The order of the entries gives their codes, so entries must not be reordered.
constexpr Status kStatuses[] = {
    {"Bem inalterado", ""},  {"venda à vista", "C"}, {"compra à vista", "D"},
    {"venda a prazo", "C"}, {"compra a prazo", "D"},
};

// Converted to CP850 before slicing, so each accented letter counts as one character of the width.
std::vector<std::string> lines_of(std::string_view utf8, std::size_t width) {
  const std::string text = cp850::from_utf8(utf8);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size(); at += width) lines.push_back(text.substr(at, width));
  return lines;
}

// Each line is 21 characters wide like the heading; the lines after the first two are numbered
// from kStatuses.
std::vector<std::string> status_box() {
  std::vector<std::string> lines = {std::string(" Informe os Códigos  "_cp),
                                    std::string("0 - Bem inalterado   ")};
  for (std::size_t i = 1; i < std::size(kStatuses); ++i)
    lines.push_back(text::pad_right(
        std::to_string(i) + " - " + cp850::from_utf8(kStatuses[i].name), 21));
  return lines;
}

// A value that is not an amount counts as 0.
int64_t whole(const ui::Value& v) {
  const auto* d = std::get_if<Decimal>(&v);
  return d ? d->to_int() : 0;
}

// Text is blank when it holds only spaces, a number when its whole part is zero.
bool blank(const ui::Value& v) {
  const auto* s = std::get_if<std::string>(&v);
  return s ? text::trim(*s).empty() : whole(v) == 0;
}

}  // namespace

std::vector<std::string> property_code_lines() { return lines_of(kCodes, kCodesLine); }
std::vector<std::string> condition_lines() { return lines_of(kConditions, kConditionsLine); }

// 8 is not a condition, as in condition_lines.
bool valid_condition(int64_t c) { return (c >= 0 && c <= 7) || c == 9; }

// Computed cells are refused only when editing starts; their other phases pass.
bool DeclarationLists::rural_rule(Editing& e, CellPhase p, Cell& c) {
  const CellRule rule = c.column.rule;
  auto refuse = [&](const std::vector<std::string>& lines) {
    s_.messages.AVISOSN(lines, 0);
    return false;
  };
  if (rule == CellRule::rural_computed)
    return p != CellPhase::enable ||
           refuse({std::string("Os valores aqui são calculados. Não pode editar."_cp)});
  // The status box stays beside the cell until after_edit drops it.
  if (rule == CellRule::rural_status && p == CellPhase::enable) beside(e, status_box());
  if (p == CellPhase::stored) {
    // Only a stored status above 0 offers a cash-book posting.
    if (rule == CellRule::rural_status && whole(c.value) > 0) post_status(e, whole(c.value));
    // CALUCRO and SOMAREC, SOMA_DIV: the whole computation gives the property's results and
    // the totals.
    if (rule == CellRule::rural_currency || rule == CellRule::rural_debt_value) screens_.calc();
    return true;
  }
  if (p != CellPhase::valid) return true;
  switch (rule) {
    case CellRule::rural_code:
      return (whole(c.value) >= 1 && whole(c.value) <= 6) || refuse(property_code_lines());
    case CellRule::rural_share:
      // Only the upper bound is checked here.
      return std::get<Decimal>(c.value) <= 100 ||
             refuse({std::string(
                 "Confira a participação digitada. Não pode ser mais que 100%!"_cp)});
    case CellRule::rural_condition:
      return valid_condition(whole(c.value)) || refuse(condition_lines());
    case CellRule::rural_status:
      // An out-of-range status is refused without a box, since the box with the codes is already
      // shown.
      return whole(c.value) >= 0 && whole(c.value) < static_cast<int64_t>(std::size(kStatuses));
    case CellRule::rural_country:
    case CellRule::rural_asset_code: {
      // A blank code is accepted without a lookup.
      if (blank(c.value)) return true;
      Lookup lookup(s_, v());
      // An asset code checks against the asset codes, CODPAIS against the property countries, and
      // any other country field against the asset countries.
      const CodeTable& table = rule == CellRule::rural_asset_code ? kRuralAssetCodes
                               : c.column.field == "CODPAIS"      ? kPropertyCountries
                                                                  : kRuralAssetCountries;
      const std::optional<ui::Value> code = checked_code(lookup, table, c.value);
      if (!code) return false;
      c.value = *code;
      return true;
    }
    default:
      return true;
  }
}

// Cancelling the question or giving an empty date posts nothing.
void DeclarationLists::post_status(Editing& e, int64_t status) {
  const Status& s = kStatuses[status];
  const std::string question =
      std::string("Lança essa "_cp) + cp850::from_utf8(s.name) + " no livro caixa?";
  if (!s_.messages.ask({question})) return;
  ui::Value date = Date();
  ui::MensArgs args;
  args.var = &date;
  args.picture = "@D";
  s_.messages.MENS(4, std::string("Data do lançamento:"_cp), args);
  // The row is checked again after the two prompts, before its values are read.
  if (std::get<Date>(date).empty() || !on_row(e)) return;
  const dbf::Table& asset = e.table;
  dbf::Table& book = d().copy(kCashBookTable);
  book.append_blank();
  book.set_text("CPF", d().cpf());
  book.set_text("ATV_BRASIL", asset.get_text("ATV_BRASIL"));
  book.set_date("DT_LC", std::get<Date>(date));
  // The description is trimmed and cut to 41 characters.
  book.set_text("DESCR", std::string(text::trim(asset.get_text("I8R_1"))).substr(0, 41));
  book.set_number("VALOR", asset.get_number("I8R_2"));
  book.set_text("TIPOCR", s.entry);
  book.commit();
  checkpoint(book);
  screens_.calc();
}

// place is the record's 1-based position in the whole table's scan, rows of other lists included;
// the scan stops at the record.
void DeclarationLists::renumber_entries(Editing& e, long record) {
  int place = 0, deleted = 0;
  e.table.scan([&](uint32_t recno, const dbf::RecordView&) {
    ++place;
    if (recno == static_cast<uint32_t>(record)) deleted = place;
    return deleted == 0;
  });
  if (deleted == 0) return;
  dbf::Table& book = d().copy(kCashBookTable);
  std::vector<std::pair<uint32_t, int>> moved;  // record, new place
  // The new places are collected during the scan and written after it, with one change step for
  // each rewritten entry.
  book.scan([&](uint32_t recno, const dbf::RecordView& r) {
    const int named = static_cast<int>(r.number(*r.schema().find("NROIMO")).to_int());
    const int after = tax::property_after_deletion(named, deleted);
    if (after != named) moved.emplace_back(recno, after);
    return true;
  });
  for (const auto& [recno, after] : moved) {
    book.go_to(recno);
    book.set_number("NROIMO", Decimal(after));
    book.commit();
    change_step();
  }
}

// Alt-2 marks the first row; any other key shows the sum of VALOR from the mark to the current
// row.
void DeclarationLists::subtotal(Editing& e, int k) {
  if (!on_row(e)) return;
  const long here = e.browser.row_bookmark();
  if (k == ui::key::alt('2')) {
    e.subtotal_from = here;
    return;
  }
  // From the first mark (without one, from the first row) to the current row, either way.
  const std::vector<uint32_t>& rows = e.rows.records();
  auto place = [&](long record) {
    const auto it = std::find(rows.begin(), rows.end(), static_cast<uint32_t>(record));
    return it == rows.end() ? std::size_t{0} : static_cast<std::size_t>(it - rows.begin());
  };
  // A mark that is missing from the rows counts as the first row. With rows [12, 15, 20, 31], the
  // mark on 20 and the cursor on 15, the places 2 and 1 are swapped, so rows 15 and 20 are summed.
  std::size_t from = place(e.subtotal_from), to = place(here);
  if (from > to) std::swap(from, to);
  Decimal sum;
  for (std::size_t i = from; i <= to; ++i) {
    e.table.go_to(rows[i]);
    sum += e.table.get_number("VALOR");
  }
  s_.messages.AVISOSN({"SUBTOTAL=" + ui::transform(sum, "@Ez 999,999,999.99")}, 0);
}

}  // namespace kx::declaration
