// The rules of the asset and debt lists (5, 6, 8, 9, 22, 23), the losses (13), the maintenance
// expenses (15) and, in a final estate, the property window and the heirs' shares (21).
#include "declaration/list_assets.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/copy_change.h"
#include "declaration/list_box.h"
#include "declaration/list_codes.h"
#include "declaration/list_editing.h"
#include "entry/table_rows.h"
#include "ui/entry_field.h"
#include "ui/keys.h"
#include "ui/picture.h"

namespace kx::declaration {
namespace {

namespace key = ui::key;
using entry::CellRule;

// Numbers of the declaration's copy tables that `d().copy` opens and `CopyChange` covers. As used
// below: 4 holds the assets, 3 the persons, 10 the maintenance expenses and 20 the heirs' shares.
constexpr int kAssetsTable = 4, kPersonsTable = 3, kExpensesTable = 10, kSharesTable = 20;

// The lines of the description window: the whole text in lines of this width.
constexpr std::size_t kDescriptionLine = 64;

// The property window of an asset: its fields in the order they are read.
struct PropertyField {
  std::string_view label;
  std::string_view field;
  std::string_view mask;
  bool registered = false;  // read only when the property is registered
};
// The order here is the order the window reads the fields, and `values[i]` and screen row `i` in
// `property` match entry `i`. Entries marked `registered` are skipped while the REGISTRO answer is
// not "S".
constexpr PropertyField kPropertyFields[] = {
    {"Endereço", "ENDEIMO", "@s30"},
    {"Número", "NUMIMO", "@!"},
    {"Complemento", "COMPIMO", "@s18"},
    {"Bairro", "BAIRIMO", "@s16"},
    {"Município", "MUNICIMO", "@s21"},
    {"CEP", "CEPIMO", "@r 99999-999"},
    {"UF", "UFIMO", "@!"},
    {"Registrado (S/N)", "REGISTRO", "@!"},
    {"Área", "AREAIMO", "@z 999,999.9", true},
    {"Unidade M2 (S/N)", "UNIDADE", "@!", true},
    {"Cartório", "CARTORIO", "@S23", true},
    {"Matrícula", "MATRICU", "@S27", true},
    {"Livro", "LIVRORG", "@S27", true},
};
constexpr int kPropertyTop = 3, kPropertyLeft = 8, kLabelWidth = 18;

// The place of a field in the property window.
std::size_t place_of(std::string_view field) {
  std::size_t i = 0;
  while (kPropertyFields[i].field != field) ++i;
  return i;
}

// The field's text with its blanks trimmed. The schema's `find` result is dereferenced, so `field`
// must be in the record's schema.
std::string trimmed(const dbf::RecordView& r, std::string_view field) {
  return std::string(text::trim(r.text(*r.schema().find(field))));
}
Decimal number(const dbf::RecordView& r, std::string_view field) {
  return r.number(*r.schema().find(field));
}

// A value that is not text, such as a Decimal, gives an empty string.
std::string as_text(const ui::Value& v) {
  const auto* s = std::get_if<std::string>(&v);
  return s ? std::string(text::trim(*s)) : std::string();
}

// A Decimal is zero when it equals 0. Text is zero when it is blank, and so is any other kind,
// because its text is empty.
bool is_zero(const ui::Value& v) {
  const auto* d = std::get_if<Decimal>(&v);
  return d ? *d == 0 : as_text(v).empty();
}

}  // namespace

// Ten per cent a year, spread over twelve months and rounded to cents. For example, 120000 gives
// 12000 a year and 1000.00 a month, and 1000 gives 8.33.
Decimal monthly_maintenance(Decimal value) { return (value / 10 / 12).round(2); }

// Trailing blanks are dropped first, then the text is cut into 64-character lines, each padded to
// 64. Because of the do-while, an empty description still gives one blank line. A 130-character
// description gives three lines: 64, 64, and 2 characters padded out.
std::vector<std::string> description_lines(std::string_view description) {
  description = text::rtrim(description);
  std::vector<std::string> lines;
  do {
    lines.emplace_back(text::pad_right(description.substr(0, kDescriptionLine), kDescriptionLine));
    description.remove_prefix(std::min(kDescriptionLine, description.size()));
  } while (!description.empty());
  return lines;
}

// The rules of one cell in a given phase of its edit. False refuses the value, and that happens
// only when a code lookup list is left without a choice.
bool DeclarationLists::asset_rule(Editing& e, CellPhase p, Cell& c) {
  const CellRule rule = c.column.rule;
  switch (rule) {
    case CellRule::description:
      if (p == CellPhase::enable) beside(e, description_lines(as_text(c.value)));
      return true;
    case CellRule::asset_code:
    case CellRule::debt_code:
    case CellRule::country: {
      // Once an asset code is stored, codes 1 to 19 in a final estate (DECFINAL "S") open the
      // property window. For example, code 11 opens it. Debt and country cells use code 0, so they
      // never do.
      if (p == CellPhase::stored) {
        const int64_t code = rule == CellRule::asset_code ? std::get<Decimal>(c.value).to_int() : 0;
        if (code >= 1 && code <= 19 && text("DECFINAL") == "S") property(e);
        return true;
      }
      // In the valid phase, a blank or zero code passes without any lookup.
      if (p != CellPhase::valid || is_zero(c.value)) return true;
      Lookup lookup(s_, v());
      const CodeTable& table = rule == CellRule::asset_code ? kAssetCodes
                               : rule == CellRule::debt_code ? kDebtCodes
                                                             : kAssetCountries;
      // A typed code may come back replaced by the code picked from the list; nullopt means the
      // list was left, so the cell is refused.
      const std::optional<ui::Value> code = checked_code(lookup, table, c.value);
      if (!code) return false;
      c.value = *code;
      return true;
    }
    case CellRule::abroad: {
      if (p != CellPhase::valid) return true;
      // The answer "S" only reminds the operator to fill in the country code. Any other non-blank
      // answer is warned about and reset to a single blank. A blank answer passes silently.
      const std::string answer = as_text(c.value);
      if (answer == "S") {
        s_.messages.AVISOSN({std::string("Informe no Campo ao lado o Código do País"_cp)}, 0);
      } else if (!answer.empty()) {
        s_.messages.AVISOSN({std::string("Marque com a letra S(sim) se o bem está no exterior"_cp),
                             std::string("ou deixe em branco se está no Brasil.             "_cp)},
                            0);
        c.value = std::string(1, ' ');
      }
      return true;
    }
    default:  // the values: stored, and the totals recomputed with the declaration
      return true;
  }
}

// Sums PREJUIZO over every row of the list into PREJVEN1. It is set before `store_summary` and
// `calc`, so that both see the new total.
void DeclarationLists::losses_total(Editing& e) {
  Decimal sum;
  e.table.scan([&](uint32_t, const dbf::RecordView& r) {
    sum += number(r, "PREJUIZO");
    return true;
  });
  v().set("PREJVEN1", sum);
  d().store_summary();
  screens_.calc();
}

void DeclarationLists::losses(Editing& e) {
  EDITA(13, ListArea{});
  legend(e);
  e.browser.refresh();
}

// Adds one expense row for each asset with a positive value (I7_4) whose description is not yet
// listed. The monthly amount comes from `monthly_maintenance`. The `listed` set blocks both names
// already in the expenses and repeats among the assets. When nothing is added, the copy is left
// untouched.
void DeclarationLists::BUSCA_DESP(Editing& e) {
  dbf::Table& expenses = e.table;
  std::set<std::string> listed;
  expenses.scan([&](uint32_t, const dbf::RecordView& r) {
    listed.insert(trimmed(r, "DESCRITEM"));
    return true;
  });
  // The asset description is cut to the DESCRITEM width and right-trimmed. That way the name
  // compares equal to the trimmed text the expense row will hold.
  const std::size_t width = static_cast<std::size_t>(expenses.field("DESCRITEM").width);
  std::vector<std::pair<std::string, Decimal>> added;
  d().copy(kAssetsTable).scan([&](uint32_t, const dbf::RecordView& r) {
    const Decimal value = number(r, "I7_4");
    const std::string description = trimmed(r, "I7_2");
    const std::string name(text::rtrim(std::string_view(description).substr(0, width)));
    if (value > 0 && listed.insert(name).second)
      added.emplace_back(name, monthly_maintenance(value));
    return true;
  });
  if (added.empty()) return;
  // All the added rows go under one CopyChange, committed after the loop. Then `changed` places
  // the list on the first row added.
  CopyChange change(d(), {kExpensesTable});
  uint32_t first = 0;
  for (const auto& [name, monthly] : added) {
    const uint32_t row = ADIC_REG(e);
    expenses.go_to(row);
    expenses.set_text("DESCRITEM", name);
    expenses.set_number("VALODESP", monthly);
    expenses.commit();
    if (!first) first = row;
  }
  change.commit();
  changed(e, first);
}

// Opens the property window for the asset on the cursor, then stores the fields typed and may go
// on to the heirs' shares. When the cursor is not on a row, nothing happens.
void DeclarationLists::property(Editing& e) {
  if (!on_row(e)) return;
  dbf::Table& t = e.table;
  const uint32_t asset = t.recno();
  // Every asset without a sequence number gets the next one after the highest.
  int64_t highest = 0;
  std::vector<uint32_t> unnumbered;
  t.scan([&](uint32_t r, const dbf::RecordView& row) {
    highest = std::max(highest, number(row, "I7_6").to_int());
    if (number(row, "I7_6") == 0) unnumbered.push_back(r);
    return true;
  });
  if (!unnumbered.empty()) {
    CopyChange change(d(), {kAssetsTable});
    for (uint32_t r : unnumbered) {
      t.go_to(r);
      t.set_number("I7_6", Decimal(++highest));
      t.commit();
    }
    change.commit();
  }
  // The scan and the numbering moved the table, so the asset's row is selected again before its
  // fields are read.
  t.go_to(asset);
  // Read after the numbering, so an asset that had no number already has its new one. This number
  // is the REFEREN of its heirs' shares.
  const int sequence = static_cast<int>(t.get_number("I7_6").to_int());

  std::vector<ui::Value> values;
  for (const PropertyField& f : kPropertyFields) values.push_back(entry::field_value(t, f.field));
  // CODMIMO is not a window field. It is kept apart and replaced when a municipality is picked.
  std::string town_code(text::trim(t.get_text("CODMIMO")));
  const int count = static_cast<int>(std::size(kPropertyFields));
  bool stored = false;
  {
    std::vector<std::string> labels;
    for (const PropertyField& f : kPropertyFields)
      labels.push_back(text::pad_right(cp850::from_utf8(f.label), kLabelWidth));
    const ui::BrowseColours colours;
    // The frame holds one line per field between its top and bottom borders, and its labels fill
    // the left side.
    Box window(s_.screen, {kPropertyTop, kPropertyLeft, kPropertyTop + count + 1, 72}, labels,
               colours.frame);
    const int col = kPropertyLeft + 1 + kLabelWidth;
    auto row_of = [](int i) { return kPropertyTop + 1 + i; };
    for (int i = 0; i < count; ++i) {
      const ui::Value& v = values[static_cast<std::size_t>(i)];
      const std::string_view mask = kPropertyFields[i].mask;
      std::string shown;
      if (const auto* s = std::get_if<std::string>(&v)) shown = ui::transform(*s, mask);
      else if (const auto* n = std::get_if<Decimal>(&v)) shown = ui::transform(*n, mask);
      s_.screen.write(row_of(i), col, shown, colours.cell);
    }
    // Reads the REGISTRO value as currently edited, so changing it in this same window decides
    // whether the fields marked `registered` are read.
    auto registered = [&] { return as_text(values[place_of("REGISTRO")]) == "S"; };
    s_.screen.show_cursor(true);
    int i = 0;
    // The loop stores nothing unless it runs past the last field. Esc or a killed read breaks out
    // with `i` below `count`. A refused answer `continue`s without moving, so the same field is
    // read again.
    while (i < count) {
      const PropertyField& f = kPropertyFields[i];
      if (f.registered && !registered()) {
        ++i;
        continue;
      }
      ui::Value& value = values[static_cast<std::size_t>(i)];
      ui::EntryField entry(s_.screen, row_of(i), col, value, f.mask, colours.cell,
                           colours.selected);
      const int k = entry.read(&s_.frame.keys(), &s_.frame);
      if (k == key::kEsc || k == key::kReadKilled || s_.frame.read_killed()) break;
      const std::string answer = as_text(value);
      // A municipality is checked with the state typed so far. The name found replaces the typed
      // one and its code is kept. The state is filled in only when it was blank.
      if (f.field == "MUNICIMO" && !answer.empty()) {
        Lookup lookup(s_, v());
        ui::Value& state = values[place_of("UFIMO")];
        const std::optional<Town> town = checked_town(lookup, answer, as_text(state));
        if (!town) continue;
        value = town->name;
        town_code = town->code;
        if (as_text(state).empty() && !town->state.empty()) state = town->state;
      } else if (f.field == "REGISTRO" && answer != "S" && answer != "N") {
        s_.messages.AVISOSN({std::string("Digite S de sim ou N de Não"_cp)}, 0);
        continue;
      } else if (f.field == "UNIDADE" && answer != "S" && answer != "N") {
        s_.messages.AVISOSN(
            {std::string("Informe com S (sim) se a unidade de medida do imóvel é M2"_cp),
             std::string("ou N (Não) se a unidade de medida do imóvel é Ha   "_cp)},
            0);
        continue;
      }
      entry.refresh();
      // Up goes back one field, also skipping the fields marked `registered` while the property is
      // not registered, and stops at the first field. Any other key that ends the read moves
      // forward.
      if (k == key::kUp) {
        do --i;
        while (i > 0 && kPropertyFields[i].registered && !registered());
        i = std::max(i, 0);
      } else {
        ++i;
      }
    }
    s_.screen.show_cursor(false);
    stored = i >= count;
  }
  if (stored) {
    t.go_to(asset);
    for (int i = 0; i < count; ++i) {
      const ui::Value& v = values[static_cast<std::size_t>(i)];
      // Text values are stored as text. Every other value is taken as a Decimal.
      if (const auto* s = std::get_if<std::string>(&v)) t.set_text(kPropertyFields[i].field, *s);
      else t.set_number(kPropertyFields[i].field, std::get<Decimal>(v));
    }
    t.set_text("CODMIMO", town_code);
    t.commit();
  }
  // The list is told of the asset's row even when the window was left without storing, since the
  // sequence numbers may have changed.
  changed(e, asset);
  const std::string question("Informa a participação de cada herdeiro nesse bem?"_cp);
  // The shares are offered only for a stored property and only when the operator agrees.
  if (stored && s_.messages.ask({question})) heirs_shares(sequence);
  e.browser.refresh();
}

// Heirs are the persons whose CODIDEPEN is above 99. Each heir that has no share row for this
// asset (REFEREN) gets one, matched by name and CPF/CNPJ, so reopening adds no duplicates. Then
// list 21 is opened, limited to this asset. With no heirs registered, the operator is told to
// register them and nothing opens.
void DeclarationLists::heirs_shares(int asset) {
  struct Heir {
    std::string name, id;
    Decimal number;
  };
  std::vector<Heir> heirs;
  d().copy(kPersonsTable).scan([&](uint32_t, const dbf::RecordView& r) {
    if (number(r, "CODIDEPEN") > 99)
      heirs.push_back({trimmed(r, "NOMEDEPEN"), trimmed(r, "CPFHERDE"), number(r, "NRODEPEN")});
    return true;
  });
  if (heirs.empty()) {
    s_.messages.AVISOSN({"Cadastre antes os nomes e CPF/CNPJ dos herdeiros",
                         "para digitar o percentual de cada herdeiro"},
                        0);
    return;
  }
  dbf::Table& shares = d().copy(kSharesTable);
  std::set<std::pair<std::string, std::string>> listed;
  shares.scan([&](uint32_t, const dbf::RecordView& r) {
    if (number(r, "REFEREN") == asset)
      listed.insert({trimmed(r, "NOMEDEPEN"), trimmed(r, "CPFHERDE")});
    return true;
  });
  std::erase_if(heirs, [&](const Heir& h) { return listed.count({h.name, h.id}) > 0; });
  if (!heirs.empty()) {
    CopyChange change(d(), {kSharesTable});
    for (const Heir& h : heirs) {
      shares.append_blank();
      shares.set_text("CPF", d().cpf());
      shares.set_number("REFEREN", Decimal(asset));
      shares.set_text("NOMEDEPEN", h.name);
      shares.set_text("CPFHERDE", h.id);
      shares.set_number("NRODEPEN", h.number);
      shares.commit();
    }
    change.commit();
  }
  ListScope scope;
  scope.asset = asset;
  EDITA(21, ListArea{}, scope);
}

}  // namespace kx::declaration
