// The assets and debts with their two-year values (RASCBENS, RASCDIV).
#include <string>
#include <vector>

#include "base/text.h"
#include "print/back_sections.h"
#include "ui/picture.h"

namespace kx::print::back {
namespace {

constexpr int kLastListLine = kPageLines - 3;
constexpr std::size_t kSliceWidth = 90;
constexpr int kBeforeColumn = 102, kAfterColumn = 118;

// The fields of a two-year list.
struct ListFields {
  std::string_view item, item_mask, code, description, before, after;
};
constexpr ListFields kAssetFields{"I7_1", "@EZ 999", "I7_5", "I7_2", "I7_3", "I7_4"};
constexpr ListFields kDebtFields{"I8_1", "@Z 999", "I8_5", "I8_2", "I8_3", "I8_4"};

// The labels of the two value columns.
struct ColumnLabels {
  std::string_view before, after;
};

// CANOAN and CANOBA by declaration kind.
ColumnLabels asset_labels(const DeclarationPrint& d) {
  if (d.final_estate()) return {"Data Partilha", "Val. Transf. "};
  if (d.departure()) return {"31/12/2013 ", " Dt.Nao Resid."};
  return {"31/12/2013 ", "Em 31/12/2014 "};
}

ColumnLabels debt_labels(const DeclarationPrint& d) {
  const ColumnLabels assets = asset_labels(d);
  return {"31/12/2013", d.final_estate() ? assets.before : assets.after};
}

// One asset or debt: its first row, the description joined from its rows and the values of the
// row that ends it.
struct Entry {
  const store::Row* head;
  std::string description;
  Decimal before, after;
};

// Rows with both values empty continue the description of the entry they start, up to the row
// with values, and stop before a row that carries another item number.
std::vector<Entry> entries(const std::vector<store::Row>& rows, const ListFields& f) {
  std::vector<Entry> out;
  std::size_t i = 0;
  while (i < rows.size()) {
    Entry e{&rows[i], {}, {}, {}};
    const Decimal item = rows[i].number(f.item);
    do {
      const store::Row& row = rows[i++];
      const std::string_view piece = text::trim(row.raw(f.description));
      if (!piece.empty()) e.description += (e.description.empty() ? "" : " ") + std::string(piece);
      e.before = row.number(f.before);
      e.after = row.number(f.after);
    } while (e.before.is_zero() && e.after.is_zero() && i < rows.size() &&
             (rows[i].number(f.item).is_zero() || rows[i].number(f.item) == item));
    out.push_back(std::move(e));
  }
  return out;
}

// The description in pieces of 90 characters; one empty piece when there is none.
std::vector<std::string_view> slices(std::string_view description) {
  std::vector<std::string_view> out;
  for (std::size_t at = 0; at < description.size(); at += kSliceWidth)
    out.push_back(description.substr(at, kSliceWidth));
  if (out.empty()) out.emplace_back();
  return out;
}

// Whether a country code holds anything but blanks and zeros.
bool filled_code(std::string_view code) {
  return text::trim(code).find_first_not_of('0') != std::string_view::npos;
}

// A two-year list on the page: its heading, its entries with their running subtotals and the
// continuation on a new page.
class TwoYearList {
 public:
  TwoYearList(Page& page, const ListFields& fields, ColumnLabels labels)
      : page_(page), fields_(fields), labels_(labels) {}

  void heading() {
    page_.say(kCondensed, page_.LIN_DIV3());
    page_.say(115, "SITUACAO EM");
    page_.skip();
    page_.say(0, "ITEM CODIGO");
    page_.say(32, "DISCRIMINACAO");
    page_.say(106, labels_.before);
    page_.say(119, labels_.after);
    page_.skip();
    page_.line(page_.LIN_DIV2());
  }

  // The subtotal of the entries printed, a new page and the heading again (CABEC_PAG 3 and 4).
  void continuation() {
    page_.say(2, "SUBTOTAL");
    page_.say(kBeforeColumn, subtotal_.before);
    page_.say(kAfterColumn, subtotal_.after);
    page_.page_break();
    page_.CABEC_PAG();
    heading();
  }

  void continue_past_last_line() {
    if (page_.QLIN > kLastListLine) continuation();
  }

  // The entry's number, code and description, the values on the line of its last slice, what
  // `below` prints under them, and the separator. The subtotal counts the values once they are
  // printed, so a page that ends below them carries them.
  template <class Below>
  void entry(const Entry& e, Below below) {
    page_.say(2, ui::transform(e.head->number(fields_.item), fields_.item_mask));
    page_.say(7, ui::transform(e.head->number(fields_.code), "@EZ 99"));
    const std::vector<std::string_view> parts = slices(e.description);
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      page_.say(11, parts[i]);
      page_.skip();
      continue_past_last_line();
    }
    if (!parts.back().empty()) page_.say(11, parts.back());
    page_.say(kBeforeColumn, e.before);
    page_.say(kAfterColumn, e.after);
    page_.skip();
    subtotal_.before += e.before;
    subtotal_.after += e.after;
    below(*e.head);
    page_.line(page_.LIN_DIV2());
    continue_past_last_line();
  }

  void total(const TwoYearTotals& t) {
    page_.say(2, "TOTAL ");
    page_.say(kBeforeColumn, t.before);
    page_.say(kAfterColumn, t.after);
    page_.skip();
  }

 private:
  Page& page_;
  const ListFields& fields_;
  ColumnLabels labels_;
  TwoYearTotals subtotal_;
};

void no_rows(Page& page) {
  page.line(kCondensed, page.LIN_DIV2());
  page.line("Sem Informacoes");
  page.line(page.LIN_DIV2());
}

// The address and registry of a property of a final estate.
void real_estate(Page& page, const store::Row& a, TwoYearList& list) {
  if (kPageLines - page.QLIN < 5) list.continuation();
  page.say(0, "LOGRADOURO");
  page.say(11, a.text("ENDEIMO"));
  page.say(42, "NRO.");
  page.say(47, a.text("NUMIMO"));
  page.say(54, "COMPL.");
  page.say(61, a.text("COMPIMO"));
  page.say(92, "BAIRRO");
  page.say(99, a.text("BAIRIMO"));
  page.skip();
  page.say(0, "UF");
  page.say(3, a.text("UFIMO"));
  page.say(6, "MUNICIPIO");
  page.say(16, a.text("MUNICIMO"));
  page.say(92, "CEP");
  page.say(99, masked(a.text("CEPIMO"), "@R 99999-999"));
  page.skip();
  const bool registered = a.text("REGISTRO") == "S";
  // The registry's texts: their first 20 characters on one line, the next 40 on the next.
  const auto part = [&](std::string_view field, std::size_t from, std::size_t length) {
    const std::string_view value = a.raw(field);
    return text::rtrim(value.substr(std::min(from, value.size()), length));
  };
  page.say(0, "REGISTRADO");
  page.say(14, registered ? "Sim" : "Nao");
  if (registered) {
    page.say(18, "MATRICULA");
    page.say(28, part("MATRICU", 0, 20));
    page.say(49, "REGISTRO");
    page.say(59, part("LIVRORG", 0, 20));
    page.say(80, "AREA");
    page.say(85, a.number("AREAIMO"), "@ 999,999.9");
    page.say(95, a.text("UNIDADE") == "S" ? "m2" : "ha");
    page.say(98, "NOME");
    page.say(103, part("CARTORIO", 0, 20));
  }
  page.skip();
  page.say(0, "NO CARTORIO?");
  if (registered) {
    page.say(28, part("MATRICU", 20, 40));
    page.say(59, part("LIVRORG", 20, 40));
    page.say(103, part("CARTORIO", 20, 40));
  }
  page.skip();
}

}  // namespace

void RASCBENS(Page& page, const DeclarationPrint& d, const PageSelection& s) {
  page.line(kNormal, "DECLARACAO DE BENS E DIREITOS");
  if (d.assets.empty()) return no_rows(page);
  TwoYearList list(page, kAssetFields, asset_labels(d));
  list.heading();
  const bool code_range = s.QUEPAG == 8 && !s.CSOPAG;
  for (const Entry& e : entries(d.assets, kAssetFields)) {
    // A code range selects whole assets, by the code printed for them.
    const int64_t code = e.head->number("I7_5").to_int();
    if (code_range && (code < s.NDESINI || code > s.NDESFIM)) continue;
    list.entry(e, [&](const store::Row& a) {
      const std::string_view country = a.raw("I7_8");
      if (filled_code(country)) {
        if (d.country_name) page.say(20, d.country_name(text::trim(country)));
      } else if (s.QUEIMP == 1) {
        page.say(20, "BRASIL");
      }
      page.skip();
      if (d.final_estate() && code >= 1 && code <= 19) real_estate(page, a, list);
    });
  }
  list.total(asset_totals(d));
}

void RASCDIV(Page& page, const DeclarationPrint& d) {
  page.line(kNormal, "DIVIDAS E ONUS REAIS");
  if (d.debts.empty()) return no_rows(page);
  TwoYearList list(page, kDebtFields, debt_labels(d));
  list.heading();
  for (const Entry& e : entries(d.debts, kDebtFields)) list.entry(e, [](const store::Row&) {});
  list.total(debt_totals(d));
}

}  // namespace kx::print::back
