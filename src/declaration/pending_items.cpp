// The pending items of a registry row (F11): the notes of table 11 of that taxpayer, copied into
// a scratch table of the terminal and shown there.
//
// The scratch table is "PEND" + terminal in the auxiliary folder, never the terminal's working
// copy of the notes ("TMP_11" + terminal): that copy may belong to an interrupted declaration
// waiting to be restored.
#include "base/cp850.h"
#include "base/text.h"
#include "declaration/taxpayer_screens.h"
#include "entry/table_rows.h"
#include "os/path.h"
#include "store/access.h"
#include "store/folder.h"
#include "store/layout.h"
#include "ui/browser.h"
#include "ui/keys.h"

namespace kx::declaration {

namespace {

constexpr int kRegistry = 9;
constexpr int kNotes = 11;

// The notes of `cpf` copied into the scratch table, which is emptied first.
void copy_notes(dbf::Table& notes, dbf::Table& scratch, const std::string& cpf) {
  scratch.zap();
  notes.set_order(1);
  for (bool on = notes.seek(cpf); on && !notes.eof() && text::trim(notes.get_text("CPF")) == cpf;
       notes.skip()) {
    scratch.append_blank();
    const dbf::RecordView row = notes.record();
    for (const dbf::Field& field : notes.schema().fields()) {
      if (!scratch.schema().find(field.name)) continue;
      switch (field.type) {
        case dbf::FieldType::numeric: scratch.set_number(field.name, row.number(field)); break;
        case dbf::FieldType::date: scratch.set_date(field.name, row.date(field)); break;
        case dbf::FieldType::logical: scratch.set_logical(field.name, row.logical(field)); break;
        default: scratch.set_text(field.name, row.raw(field));
      }
    }
    scratch.commit();
  }
}

// The terminal's scratch table of notes, created when missing and held exclusively; nullopt
// when another program with this terminal number holds it.
std::optional<dbf::Table> open_scratch(entry::Session& s) {
  const std::string file = os::resolve_nocase(
      store::fs_path(store::in_folder(s.globals.LOCTRAB, "PEND" + s.globals.NUSU + ".DBF")));
  if (!os::find_nocase(file)) {
    try {
      dbf::Table::create(file, store::declaration_layout(kNotes));
    } catch (const dbf::TableError& e) {
      if (e.kind() != dbf::TableError::Kind::exists) throw;
    }
  }
  return dbf::Table::try_open(file, {dbf::OpenMode::exclusive}, s.clock);
}

}  // namespace

void MOS_PEND(entry::Session& s) {
  dbf::Table& registry = s.workspace.table(kRegistry);
  if (registry.eof()) return;
  const std::string cpf(text::trim(registry.get_text("CPF")));
  store::Access a = s.access();
  const int previous = s.workspace.current();
  const bool notes_open = s.workspace.held(kNotes) != nullptr;
  std::optional<dbf::Table> scratch = open_scratch(s);
  if (!scratch || (!notes_open && !store::ABERTURA(a, kNotes))) {
    s.workspace.select(previous);
    s.messages.AVISOSN({std::string("Terminal com esse nro aberto em outro local"_cp)}, 0);
    return;
  }
  dbf::Table& notes = s.workspace.table(kNotes);
  const int notes_order = notes.order();
  const uint32_t notes_record = notes.recno();
  copy_notes(notes, *scratch, cpf);
  if (notes_open) {
    notes.set_order(notes_order);
    notes.go_to(notes_record);
  } else {
    s.workspace.close(kNotes);
  }
  s.workspace.select(previous);
  scratch->set_order(scratch->add_temporary_index("CODERR"));
  {
    ui::LDialog& dialog = s.frame.LDLGSHOW(2, 9, 16, 70, "Pendências"_cp);
    entry::TableRows rows(*scratch);
    const unsigned char cell = ui::standard_colour(s.colours.COR_CLI_HE);
    ui::Browser browser(s.screen, {2, 9, 16, 70}, rows,
                        {cell, ui::standard_colour(s.colours.COR_ESC_CL), cell, cell});
    browser.columns = {rows.column("OBSERV", std::string("           Notas e observações"_cp))};
    browser.on_key = [](int key, ui::Browser&) { return key == ui::key::kEsc; };
    browser.first_row();
    browser.run();
    dialog.close();
  }
  scratch->close();
}

}  // namespace kx::declaration
