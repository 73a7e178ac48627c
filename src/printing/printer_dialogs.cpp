/*
 * Provides the printer dialogs. ESC_IMP browses and edits the printer catalogue and marks the
 * model the operator leaves on as the only active one. It then copies that model's sequences into
 * the globals, rebuilds the control strings and stores the settings in this terminal's printer
 * record (keyed by NUSU). MUDA_PORTA edits the place, port, file name and queue with a form, then
 * writes them to the globals and the same record. PRONTO repeats the not-ready question until the
 * printer is ready or the operator answers otherwise. HeldTable opens a program-folder table only
 * for a dialog's duration.
 */
#include "printing/printer_dialogs.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/cp850.h"
#include "base/text.h"
#include "entry/table_rows.h"
#include "print/typed_name.h"
#include "store/access.h"
#include "store/access_lock.h"
#include "ui/browser.h"
#include "ui/entry_field.h"
#include "ui/form.h"
#include "ui/keys.h"
#include "ui/windows.h"

namespace kx::printing {
namespace {

constexpr int kCatalogue = 41;      // PRINTS
constexpr int kPrinterRecord = 57;  // CONFIMP

// A table of the program folder open for the time of a dialog: opened when it is not open, and
// then closed again afterwards.
class HeldTable {
 public:
  // opened_ is true only when the slot was not already held. ok_ is true when the slot was held
  // already or ABERTURA opened it.
  HeldTable(entry::Session& s, int slot) : s_(s), slot_(slot), opened_(!s.workspace.held(slot)) {
    store::Access a = s.access();
    ok_ = !opened_ || store::ABERTURA(a, slot);
  }
  ~HeldTable() {
    // Closes only a table this object opened, so a table held before the dialog stays open.
    if (opened_ && ok_) s_.workspace.close(slot_);
  }
  HeldTable(const HeldTable&) = delete;
  HeldTable& operator=(const HeldTable&) = delete;

  bool ok() const { return ok_; }
  dbf::Table& table() { return s_.workspace.table(slot_); }
  // Locks the current record, waiting as the table layer does; false (told) when not obtained.
  bool lock() {
    store::Access a = s_.access();
    s_.workspace.select(slot_);
    return store::REC_LOCK(a);
  }

 private:
  entry::Session& s_;
  int slot_;
  bool opened_, ok_ = false;
};

// ---- The terminal's printer record --------------------------------------------------------

using Settings = std::vector<std::pair<std::string_view, ui::Value>>;

// Writes `settings` into the terminal's printer record under its lock; false when the table, the
// record or its lock is not available, and the settings then live only in memory. A text longer
// than its field is not stored (a queue name cut short would name another queue).
bool store_printer_record(entry::Session& s, const Settings& settings) {
  // The record is the one whose key equals NUSU. All fields are set and then committed once.
  HeldTable held(s, kPrinterRecord);
  if (!held.ok()) return false;
  dbf::Table& t = held.table();
  if (!t.seek(s.globals.NUSU) || !held.lock()) return false;
  for (const auto& [field, value] : settings) {
    if (const auto* n = std::get_if<Decimal>(&value)) {
      t.set_number(field, *n);
    } else {
      const std::string_view typed = text::rtrim(std::get<std::string>(value));
      // The width check compares the right-trimmed text. For example, with a field width of 8, a
      // 9-character name is skipped and the field keeps its old value.
      if (typed.size() <= static_cast<std::size_t>(t.field(field).width)) t.set_text(field, typed);
    }
  }
  t.commit();
  t.unlock_all();
  return true;
}

// ---- ESC_IMP ------------------------------------------------------------------------------

struct CatalogueColumn {
  std::string_view heading, field, picture;
};

// The array order is the browser's column index, and edit_cell finds the field to edit with
// b.column().
constexpr std::array<CatalogueColumn, 6> kColumns{{
    {"Ativa", "CONFIM", "@!"},
    {"Nome Impressora", "NOMEIMP", "@!"},
    {"  Reduzido  ", "SEQ1", "@S12"},
    {"   Normal   ", "SEQ0", "@S12"},
    {"Avanço Prop."_cp, "SEQ2", "@S12"},
    {"Expandido", "SEQ3", "@S12"},
}};

// Each value is right-trimmed from the chosen catalogue row.
struct PrinterModel {
  std::string NOMEIMP, SEQ0, SEQ1, SEQ2, SEQ3;
};

// Returns the field with trailing blanks removed.
std::string trimmed(const dbf::Table& t, std::string_view field) {
  return std::string(text::rtrim(t.get_text(field)));
}

// Edits the browser's current cell in place (`first`: the key that started it, 0 for Enter) and
// stores it, in a new row when the browser is on its blank row.
void edit_cell(entry::Session& s, HeldTable& held, ui::Browser& b, int first) {
  dbf::Table& t = held.table();
  const CatalogueColumn& c = kColumns[static_cast<std::size_t>(b.column())];
  const bool append = b.on_blank_row() || b.empty();
  const auto row = static_cast<uint32_t>(b.row_bookmark());
  if (!append) t.go_to(row);
  ui::Value typed = append ? std::string(static_cast<std::size_t>(t.field(c.field).width), ' ')
                           : t.get_text(c.field);
  int col = 0;
  for (const auto& [index, left] : b.shown_columns())
    if (index == b.column()) col = left;
  const ui::BrowseColours colours;
  ui::EntryField field(s.screen, b.current_screen_row(), col, typed, c.picture, colours.cell,
                       colours.selected);
  if (first) s.screen.push_keys({first});
  s.screen.show_cursor(true);
  const int k = field.read(&s.frame.keys(), &s.frame);
  s.screen.show_cursor(false);
  if (k == ui::key::kEsc || k == ui::key::kReadKilled || !field.changed()) return;
  if (append) {
    store::Access a = s.access();
    s.workspace.select(kCatalogue);
    if (!store::ADD_REC(a, 2)) return;
  } else {
    t.go_to(row);
    if (!held.lock()) return;
  }
  t.set_text(c.field, std::get<std::string>(typed));
  t.commit();
  t.unlock_all();
  // Moves the browser onto the new record so the cursor stays on what was typed.
  if (append) b.position(static_cast<long>(t.recno()), b.column());
}

// Asks for confirmation, then locks the row and deletes it. If the lock is not obtained, the row
// stays.
void delete_row(entry::Session& s, HeldTable& held, ui::Browser& b) {
  if (!s.messages.ask({std::string("Confirma a Exclusão dessa linha?"_cp)})) return;
  dbf::Table& t = held.table();
  t.go_to(static_cast<uint32_t>(b.row_bookmark()));
  if (!held.lock()) return;
  t.delete_record();
  t.unlock_all();
}

// The catalogue until Esc; the model of the row left, when it has a name.
std::optional<PrinterModel> browse_catalogue(entry::Session& s, HeldTable& held) {
  dbf::Table& t = held.table();
  ui::LDialog& window = s.frame.LDLGSHOW(2, 0, 22, 79, "Selecao da impressora");
  window.sbDraw({"Posicione na impressora e saia com ESC"});
  entry::TableRows rows(t);
  ui::Browser browser(s.screen, {2, 1, 21, 78}, rows);
  for (const CatalogueColumn& c : kColumns)
    browser.columns.push_back(
        rows.column(c.field, std::string(c.heading), std::string(c.picture)));
  browser.blank_row = true;
  browser.refresh();
  uint32_t in_use = 0;  // the row of the model in use, where the list opens
  t.scan([&](uint32_t recno, const dbf::RecordView& r) {
    if (text::rtrim(r.text(*r.schema().find("NOMEIMP"))) == s.globals.NOMEIMP) in_use = recno;
    // The scan goes on while nothing has matched, so the first matching row wins.
    return in_use == 0;
  });
  if (in_use) browser.position(static_cast<long>(in_use), 0);
  browser.on_key = [&](int k, ui::Browser& b) {
    if (k == ui::key::kEsc || k == ui::key::kReadKilled) return true;
    if (k == ui::key::kEnter || ui::key::character(k) != 0) {
      edit_cell(s, held, b, k == ui::key::kEnter ? 0 : k);
    } else if (k == ui::key::kDel && !b.on_blank_row() && !b.empty()) {
      delete_row(s, held, b);
    } else {
      return false;
    }
    b.refresh();
    return false;
  };
  const int k = browser.run();
  std::optional<PrinterModel> chosen;
  if (k == ui::key::kEsc && !browser.on_blank_row() && !browser.empty()) {
    t.go_to(static_cast<uint32_t>(browser.row_bookmark()));
    chosen = PrinterModel{trimmed(t, "NOMEIMP"), trimmed(t, "SEQ0"), trimmed(t, "SEQ1"),
                          trimmed(t, "SEQ2"), trimmed(t, "SEQ3")};
    if (chosen->NOMEIMP.empty()) chosen.reset();
  }
  window.close();
  return chosen;
}

// CONFIM "S" on the catalogue's rows named `name` and "N" on the others; a row whose lock is not
// obtained keeps its mark.
void mark_active(HeldTable& held, std::string_view name) {
  dbf::Table& t = held.table();
  std::vector<std::pair<uint32_t, std::string_view>> changes;
  t.scan([&](uint32_t recno, const dbf::RecordView& r) {
    const std::string_view mark =
        text::rtrim(r.text(*r.schema().find("NOMEIMP"))) == name ? "S" : "N";
    if (r.text(*r.schema().find("CONFIM")) != mark) changes.emplace_back(recno, mark);
    return true;
  });
  for (const auto& [recno, mark] : changes) {
    t.go_to(recno);
    if (!held.lock()) continue;
    t.set_text("CONFIM", mark);
    t.commit();
    t.unlock_all();
  }
}

// ---- MUDA_PORTA ---------------------------------------------------------------------------

constexpr int kSerialPorts = 4;
// Maximum length of SAIDAPR, checked by name_refusal and used to pad the entry field.
constexpr std::size_t kFileName = 8;   // SAIDAPR
// Only the first 26 characters of NOMEREDE are shown in the box.
constexpr std::size_t kQueueShown = 26;
constexpr ui::Rect kPortWindow{8, 10, 15, 69};
constexpr ui::Rect kPortBox{9, 12, 14, 67};
constexpr int kText = 14;  // the box's texts start here
constexpr int kPlaceRow = 10, kPortRow = 11, kFileRow = 12, kQueueRow = 13;

// number and typed read a form value as an int or as right-trimmed text.
int number(const ui::Value& v) { return static_cast<int>(std::get<Decimal>(v).to_int()); }
std::string_view typed(const ui::Value& v) { return text::rtrim(std::get<std::string>(v)); }

// Draws the labels. The file field is followed by a fixed ".TXT" label.
void draw_port_box(entry::Session& s, unsigned char attr) {
  ui::draw_box(s.screen, kPortBox, attr);
  s.screen.write(kPlaceRow, kText, "Impressora", attr);
  s.screen.write(kPortRow, kText, "LPT  ou COM", attr);
  s.screen.write(kFileRow, kText, "Nome do Arquivo", attr);
  s.screen.write(kFileRow, kText + 24, ".TXT", attr);
  s.screen.write(kQueueRow, kText, "Nome da Impressora Padrão"_cp, attr);
  s.screen.write(kQueueRow, kText + 26, s.globals.NOMEREDE.substr(0, kQueueShown), attr);
}

}  // namespace

// The catalogue's scope closes before the globals change. Without a chosen model, the function
// returns false and the globals stay as they were. TEM_LASER is reset before the control strings
// are rebuilt, so a previous model's laser mark does not carry over. It returns true even when the
// record could not be stored.
bool ESC_IMP(entry::Session& s, const ControlStrings& control_strings) {
  std::optional<PrinterModel> chosen;
  {
    HeldTable held(s, kCatalogue);
    if (!held.ok()) return false;
    chosen = browse_catalogue(s, held);
    if (chosen) mark_active(held, chosen->NOMEIMP);
  }
  if (!chosen) return false;
  store::Globals& g = s.globals;
  g.NOMEIMP = chosen->NOMEIMP;
  g.SEQ0 = chosen->SEQ0;
  g.SEQ1 = chosen->SEQ1;
  g.SEQ2 = chosen->SEQ2;
  g.SEQ3 = chosen->SEQ3;
  g.TEM_LASER = 0;
  if (control_strings) control_strings(g);
  store_printer_record(s, {{"NOMEIMP", g.NOMEIMP},
                           {"SEQ0", g.SEQ0},
                           {"SEQ1", g.SEQ1},
                           {"SEQ2", g.SEQ2},
                           {"SEQ3", g.SEQ3}});
  return true;
}

// The place must be L or R. A non-zero LPT clears COM and a non-zero COM clears LPT, so LPT 1
// followed by COM 2 leaves LPT 0 and COM 2. COM above 4 is refused. The file name can be edited
// only when both ports are 0, and it may be empty. The form is read again until Esc.
void MUDA_PORTA(entry::Session& s) {
  store::Globals& g = s.globals;
  ui::Value place = text::pad_right(g.LOCIMPR, 1);
  ui::Value lpt = Decimal(g.NROLPT), com = Decimal(g.NROCOM);
  ui::Value file = text::pad_right(g.SAIDAPR, kFileName);
  ui::LDialog& window = s.frame.LDLGSHOW(kPortWindow.top, kPortWindow.left, kPortWindow.bottom,
                                         kPortWindow.right, "Seleção da porta da impressora"_cp);
  window.sbDraw({"Escolhendo Lpt 0 e COM 0 escreva o nome do arquivo."});
  const unsigned char attr = ui::standard_colour(s.frame.csColorWin);
  draw_port_box(s, attr);
  const auto show_place = [&] {
    s.screen.write(kPlaceRow, kText + 13, typed(place) == "R" ? "na Rede " : "no Local", attr);
  };
  show_place();

  ui::Form form(s.frame);
  form.add({kPlaceRow, kText + 11, &place, "@!", {}, [&] {
              if (typed(place) != "L" && typed(place) != "R") {
                s.messages.tell({"Digite R de Rede ou L de Local"});
                return false;
              }
              show_place();
              return true;
            }});
  form.add({kPortRow, kText + 3, &lpt, "@z 9", {}, [&] {
              if (number(lpt) != 0) com = Decimal(0);
              return true;
            }});
  form.add({kPortRow, kText + 12, &com, "@z 9", {}, [&] {
              if (number(com) > kSerialPorts) {
                s.messages.tell({std::string("O maior número de porta serial possível é 4"_cp)});
                return false;
              }
              if (number(com) != 0) lpt = Decimal(0);
              return true;
            }});
  form.add({kFileRow, kText + 16, &file, "",
            [&] { return number(lpt) == 0 && number(com) == 0; },
            [&] {
              if (typed(file).empty()) return true;
              const auto refusal = print::name_refusal(typed(file), kFileName);
              if (refusal) s.messages.tell({*refusal});
              return !refusal;
            }});
  for (;;) {
    const int k = form.read();
    show_place();
    if (k == ui::key::kEsc || k == ui::key::kReadKilled) break;
  }
  window.close();
  s.screen.show_cursor(false);

  // The values are stored even after Esc, so leaving with Esc keeps the edits. NOMEREDE is stored
  // unchanged.
  g.LOCIMPR = std::string(typed(place));
  g.NROLPT = number(lpt);
  g.NROCOM = number(com);
  g.SAIDAPR = std::string(typed(file));
  store_printer_record(s, {{"LOCIMPR", g.LOCIMPR},
                           {"NROLPT", Decimal(g.NROLPT)},
                           {"NROCOM", Decimal(g.NROCOM)},
                           {"SAIDAPR", g.SAIDAPR},
                           {"NOMEREDE", g.NOMEREDE}});
}

// Returns true at once when `ready` holds. Button 3 (Ignore) returns true without checking again,
// and button 2 (Pronto) checks again. Any other button returns false.
bool PRONTO(ui::Messages& m, const std::function<bool()>& ready) {
  while (!ready()) {
    const ui::Value answer =
        m.AVISOSN({"Impressora  desligada ou sem papel", "     Verifique e tecle:          "}, 6,
                  {"Abandona", "Pronto", "Ignore"});
    const int64_t button = std::get<Decimal>(answer).to_int();
    if (button == 3) return true;
    if (button != 2) return false;
  }
  return true;
}

}  // namespace kx::printing
