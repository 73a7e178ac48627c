/*
 * Tests the printer-model list (ESC_IMP), the port dialog (MUDA_PORTA) and the readiness prompt
 * (PRONTO), each driven by a typed key script. Printers builds a session whose CRIA_SEQ run has
 * already made the terminal's printer record, and it keeps a screen snapshot for every key.
 * add_models fills the catalogue before a dialog runs. marks and Printers::stored reopen the
 * tables afterwards to check what was written. Every helper closes the slot it opened, so the code
 * under test opens the tables itself.
 */
#include "printing/printer_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../shell/program_fixture.h"
#include "../support/session_fixture.h"
#include "base/cp850.h"
#include "base/text.h"
#include "shell/configuration_printer.h"
#include "shell/program_menu.h"
#include "store/access.h"

namespace kx::printing {
namespace {

// Workspace slots passed to ABERTURA; the tests use them as the printer catalogue and the
// terminal's printer record.
constexpr int kCatalogue = 41, kPrinterRecord = 57;

// Opens a slot through the session's access and returns its workspace table; a failed open is
// recorded as a test failure, and the caller must close the slot.
dbf::Table& open(kx::testing::SessionFixture& f, int slot) {
  store::Access a = f.session.access();
  EXPECT_TRUE(store::ABERTURA(a, slot));
  return f.workspace.table(slot);
}

// Rows of the printer catalogue: CONFIM, NOMEIMP, SEQ0..SEQ3.
void add_models(kx::testing::SessionFixture& f, const std::vector<std::vector<std::string>>& rows) {
  // The i-th value of a row goes to the i-th name here, so a row gives the fields in this order.
  static const char* const kFields[] = {"CONFIM", "NOMEIMP", "SEQ0", "SEQ1", "SEQ2", "SEQ3"};
  dbf::Table& t = open(f, kCatalogue);
  for (const auto& row : rows) {
    // The returned record number is kept so the record can be released after the commit.
    const uint32_t r = t.append_blank({2000, 50, {}});
    for (std::size_t i = 0; i < row.size(); ++i) t.set_text(kFields[i], row[i]);
    t.commit();
    t.unlock_record(r);
  }
  // Closed so that ESC_IMP finds the catalogue closed and opens it itself.
  f.workspace.close(kCatalogue);
}

// The catalogue as "CONFIM NOMEIMP" per row.
std::vector<std::string> marks(kx::testing::SessionFixture& f) {
  std::vector<std::string> out;
  open(f, kCatalogue).scan([&](uint32_t, const dbf::RecordView& r) {
    // CONFIM is kept as stored and only NOMEIMP is right-trimmed, giving entries such as "S NAO
    // DOS".
    out.push_back(std::string(r.text(*r.schema().find("CONFIM"))) + " " +
                  std::string(text::rtrim(r.text(*r.schema().find("NOMEIMP")))));
    return true;
  });
  f.workspace.close(kCatalogue);
  return out;
}

// Terminal 07 with its printer record made at start-up, and the screens shown at every key.
class Printers {
 public:
  Printers() {
    // The hook runs for each key event, so screens holds one snapshot per key typed.
    f.h.terminal.on_key = [this](const ui::Event&) { screens.push_back(f.h.terminal.dump()); };
    // The lambda gives the system printer name, which the port tests later find in NOMEREDE.
    EXPECT_TRUE(shell::CRIA_SEQ(f.session, [] { return std::string("escritorio"); }));
  }

  void catalogue(const std::vector<std::vector<std::string>>& rows) { add_models(f, rows); }
  std::vector<std::string> marks() { return printing::marks(f); }
  // A field of the terminal's printer record as stored.
  std::string stored(std::string_view field) {
    dbf::Table& t = open(f, kPrinterRecord);
    // The record is found by the terminal number NUSU.
    EXPECT_TRUE(t.seek(f.globals.NUSU));
    const dbf::Field& d = t.field(field);
    // Numeric fields are rendered through their decimal text, so callers compare them with
    // std::to_string.
    std::string value = d.type == dbf::FieldType::numeric ? t.get_number(field).str()
                                                          : std::string(text::rtrim(t.get_text(field)));
    f.workspace.close(kPrinterRecord);
    return value;
  }

  bool seen(const std::string& text) const {
    for (const std::string& s : screens)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }

  kx::testing::SessionFixture f;
  std::vector<std::string> screens;
};

// The two HP LASER rows share a name, so choosing one marks both; their SEQ1 starts with the laser
// mark "<###>", and only the first row starts out marked "S".
const std::vector<std::vector<std::string>> kModels = {
    {"S", "NAO DOS", "<018>", "<015>", "<027>A", "<014>//<020>"},
    {"N", "EPSON LX", "<027>P", "<015>", "", "<014>//<020>"},
    {"N", "HP LASER", "<027>E", "<###><015>", "", ""},
    {"N", "HP LASER", "<027>E", "<###><015>", "", ""},
};

TEST(ChoosePrinter, TheRowLeftWithEscBecomesTheModel) {
  struct Case {
    const char* keys;
    bool taken;
    std::size_t row;  // of the model taken
    std::vector<std::string> marks;
    const char* model;
    std::string normal, condensed;  // STRING0, STRING1
    int laser;
  } cases[] = {
      {"<Down><Esc>", true, 1, {"N NAO DOS", "S EPSON LX", "N HP LASER", "N HP LASER"}, "EPSON LX",
       "\x1bP", "\x0f", 0},
      // Every row of the name is marked; the laser mark is where it stands in the sequence.
      {"<Down><Down><Esc>", true, 2, {"N NAO DOS", "N EPSON LX", "S HP LASER", "S HP LASER"},
       "HP LASER", "\x1b" "E", "\x0f", 1},
      // Leaving on the blank row after the last one changes nothing.
      {"<Ctrl-PgDn><Down><Esc>", false, 0, {"S NAO DOS", "N EPSON LX", "N HP LASER", "N HP LASER"},
       "NAO DOS", "\x12", "\x0f", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Printers p;
    p.catalogue(kModels);
    store::Globals& g = p.f.globals;
    // A value that no model yields, so a case that chooses nothing shows TEM_LASER untouched at 7.
    g.TEM_LASER = 7;
    p.f.h.type(c.keys);
    // build_control_strings is how ESC_IMP turns SEQ0..SEQ3 into STRING; for EPSON LX, "<027>P"
    // gives "\x1bP".
    EXPECT_EQ(ESC_IMP(p.f.session, shell::build_control_strings), c.taken);
    EXPECT_TRUE(p.f.h.terminal.script_done());
    EXPECT_TRUE(p.seen("Selecao da impressora"));
    EXPECT_TRUE(p.seen("Posicione na impressora e saia com ESC"));
    EXPECT_TRUE(p.seen(" Ativa Nome Impressora   Reduzido      Normal    Avanço Prop. Expandido "));
    EXPECT_EQ(p.marks(), c.marks);
    EXPECT_EQ(g.NOMEIMP, c.model);
    EXPECT_EQ(p.stored("NOMEIMP"), c.model);
    EXPECT_EQ(g.TEM_LASER, c.laser);
    // When nothing is taken, the SEQ and STRING values are not compared.
    if (!c.taken) continue;
    EXPECT_EQ(g.STRING[0], c.normal);
    EXPECT_EQ(g.STRING[1], c.condensed);
    // The globals and the stored record keep the chosen row's SEQ texts as typed, columns 2 to 5
    // of kModels.
    const std::vector<std::string>& model = kModels[c.row];
    EXPECT_EQ((std::vector<std::string>{g.SEQ0, g.SEQ1, g.SEQ2, g.SEQ3}),
              (std::vector<std::string>(model.begin() + 2, model.end())));
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_EQ(p.stored("SEQ" + std::to_string(i)), model[i + 2]);
  }
}

TEST(ChoosePrinter, ModelsAreTypedAndDeletedInTheList) {
  {
    SCOPED_TRACE("a new model on the blank row, then chosen");
    Printers p;
    p.catalogue(kModels);
    // Right moves from the mark column into the name column, and "<<" in the script types a
    // literal "<", so SEQ1 receives "<015>" while SEQ0 stays empty and gives an empty STRING[0].
    p.f.h.type("<Ctrl-PgDn><Down><Right>oki 320<Enter><Right><<015><Enter><Esc>");
    EXPECT_TRUE(ESC_IMP(p.f.session, shell::build_control_strings));
    EXPECT_TRUE(p.f.h.terminal.script_done());
    EXPECT_EQ(p.marks(), (std::vector<std::string>{"N NAO DOS", "N EPSON LX", "N HP LASER",
                                                   "N HP LASER", "S OKI 320"}));
    EXPECT_EQ(p.f.globals.NOMEIMP, "OKI 320");
    EXPECT_EQ(p.f.globals.SEQ1, "<015>");
    EXPECT_EQ(p.f.globals.STRING[1], "\x0f");
    EXPECT_EQ(p.f.globals.STRING[0], "");
  }
  {
    SCOPED_TRACE("the first row deleted; Esc on the row that took its place");
    Printers p;
    p.catalogue(kModels);
    // Del asks for confirmation, S deletes the first row, and the cursor stays on EPSON LX, which
    // then moved up into that position; Esc therefore chooses it.
    p.f.h.type("<Del>S<Esc>");
    EXPECT_TRUE(ESC_IMP(p.f.session, shell::build_control_strings));
    EXPECT_TRUE(p.seen("Confirma a Exclusão dessa linha?"));
    EXPECT_EQ(p.marks(), (std::vector<std::string>{"S EPSON LX", "N HP LASER", "N HP LASER"}));
    EXPECT_EQ(p.f.globals.NOMEIMP, "EPSON LX");
  }
}

TEST(ChoosePrinter, FromTheMainMenuTheBarNamesTheNewModel) {
  shell::testing::ProgramFixture x;
  add_models(x.f, kModels);
  std::vector<std::string> screens;
  x.f.h.terminal.on_key = [&](const ui::Event&) { screens.push_back(x.f.h.terminal.dump()); };
  shell::ProgramMenu menu(x.f.session, shell::UpdateSettings{});
  shell::Program program(x.f.session, x.options(), menu, shell::UpdateSettings{});
  // An empty system printer name is given, so the run does not depend on the host's printers.
  program.system_printer = [] { return std::string(); };
  menu.attach(program);
  ASSERT_TRUE(program.start());
  // "5 - Qual Impressora" names the model and offers no port for NAO DOS; EPSON LX is taken.
  x.f.h.type("<Alt-S>5<Enter><Down><Esc><Alt-S>5<Esc><Esc><Esc><Alt-T>s");
  program.run();
  EXPECT_TRUE(x.f.h.terminal.script_done()) << x.f.h.terminal.dump();
  // Twelve keys in the script give twelve snapshots; index 2 is taken before the first Enter,
  // index 3 before Down, and index 7 before the first of the three Escs.
  ASSERT_EQ(screens.size(), 12u);
  const auto shows = [&](std::size_t at, const char* text) {
    return screens[at].find(text) != std::string::npos;
  };
  EXPECT_TRUE(shows(2, "NAO DOS"));
  EXPECT_FALSE(shows(2, "Porta de saida"));
  EXPECT_TRUE(shows(3, "Selecao da impressora"));
  EXPECT_TRUE(shows(7, "EPSON LX"));
  EXPECT_TRUE(shows(7, "Porta de saida"));
  EXPECT_EQ(marks(x.f), (std::vector<std::string>{"N NAO DOS", "S EPSON LX", "N HP LASER", "N HP LASER"}));
  EXPECT_EQ(x.field_of("CONFIMP", "NRO_TERM", "07", "NOMEIMP"), "EPSON LX");
  // The new model's control strings are rebuilt in memory too: "<027>P" becomes "\x1bP".
  EXPECT_EQ(x.f.globals.STRING[0], "\x1bP");
}

TEST(PortDialog, RulesOfTheFields) {
  struct Case {
    const char* name;
    int lpt, com;  // at the start; LOCIMPR "L", SAIDAPR blank
    const char* keys;
    const char* place;
    int want_lpt, want_com;
    const char* file;
    const char* message;  // shown on the way ("": none)
  } cases[] = {
      {"serial 5 refused", 1, 0, "<Enter><Enter>5<Enter>2<Esc>", "L", 0, 2, "",
       "O maior número de porta serial possível é 4"},
      {"a parallel port clears the serial one", 0, 3, "<Enter>2<Esc>", "L", 2, 0, "", ""},
      {"a serial port clears the parallel one", 1, 0, "<Enter><Enter>3<Esc>", "L", 0, 3, "", ""},
      {"local or network only", 1, 0, "X<Enter>R<Esc>", "R", 1, 0, "",
       "Digite R de Rede ou L de Local"},
      {"a file name leaving the folder refused", 0, 0, "<Enter><Enter><Enter>a/b<Enter><Enter><Esc>",
       "L", 0, 0, "", "Nome inválido: não use / \\ : .. nem caracteres de controle."},
      {"a file name", 0, 0, "<Enter><Enter><Enter>RELAT1<Enter><Esc>", "L", 0, 0, "RELAT1", ""},
      // With a port the file name is passed over: the read starts again at LOCIMPR.
      {"no file name with a port", 1, 0, "<Enter><Enter><Enter>R<Esc>", "R", 1, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Printers p;
    store::Globals& g = p.f.globals;
    // Each case starts from its own ports in memory; the record itself holds the CRIA_SEQ
    // defaults.
    g.NROLPT = c.lpt;
    g.NROCOM = c.com;
    p.f.h.type(c.keys);
    MUDA_PORTA(p.f.session);
    EXPECT_TRUE(p.f.h.terminal.script_done());
    EXPECT_TRUE(p.seen("Seleção da porta da impressora"));
    EXPECT_TRUE(p.seen("Escolhendo Lpt 0 e COM 0 escreva o nome do arquivo."));
    EXPECT_TRUE(p.seen("│ Impressora L no Local"));
    EXPECT_TRUE(p.seen("Nome da Impressora Padrão escritorio"));
    // The dialog must hide the cursor again when it closes.
    EXPECT_FALSE(p.f.h.cursor_visible());
    if (*c.message) {
      EXPECT_TRUE(p.seen(c.message));
    }
    EXPECT_EQ(g.LOCIMPR, c.place);
    EXPECT_EQ(g.NROLPT, c.want_lpt);
    EXPECT_EQ(g.NROCOM, c.want_com);
    EXPECT_EQ(g.SAIDAPR, c.file);
    EXPECT_EQ(p.stored("LOCIMPR"), c.place);
    EXPECT_EQ(p.stored("NROLPT"), std::to_string(c.want_lpt));
    EXPECT_EQ(p.stored("NROCOM"), std::to_string(c.want_com));
    EXPECT_EQ(p.stored("SAIDAPR"), c.file);
    // The dialog keeps the network name that CRIA_SEQ stored.
    EXPECT_EQ(p.stored("NOMEREDE"), "escritorio");
  }
}

TEST(PortDialog, ARecordLockedElsewhereKeepsTheValuesInMemory) {
  Printers p;
  store::Access a = p.f.session.access();
  ASSERT_TRUE(store::ABERTURA(a, kPrinterRecord));
  dbf::Table& mine = p.f.workspace.table(kPrinterRecord);
  ASSERT_TRUE(mine.seek(p.f.globals.NUSU));
  const uint32_t record = mine.recno();
  // Another terminal holds the record.
  dbf::Table other = dbf::Table::open(mine.path(), {dbf::OpenMode::shared, false}, p.f.h.clock);
  // The own slot is closed first, so only the other handle holds the record lock.
  p.f.workspace.close(kPrinterRecord);
  other.go_to(record);
  ASSERT_TRUE(other.try_lock_record(record));
  // The wait lets time pass on the harness clock while the record stays locked; Enter dismisses
  // the message.
  p.f.h.type("R<Esc><Wait 3000><Enter>");
  MUDA_PORTA(p.f.session);
  EXPECT_TRUE(p.f.h.terminal.script_done());
  EXPECT_TRUE(p.seen("Registro não ficou disponível"));
  EXPECT_EQ(p.f.globals.LOCIMPR, "R");
  other.unlock_all();
  // Memory kept "R", but the locked record still holds the "L" from start-up.
  EXPECT_EQ(p.stored("LOCIMPR"), "L");
}

TEST(Readiness, TheThreeButtons) {
  struct Case {
    const char* keys;
    std::vector<bool> states;  // what the probe answers, in turn
    bool ready;
    std::size_t probes;
  } cases[] = {
      {"", {true}, true, 1},
      {"<Enter>", {false}, false, 1},                            // Abandona
      {"<Right><Enter>", {false, true}, true, 2},                // Pronto, and it is
      {"<Right><Enter><Left><Enter>", {false, false}, true, 2},  // Pronto, still not: Ignore
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ui::ScreenHarness h;
    std::vector<std::string> screens;
    h.terminal.on_key = [&](const ui::Event&) { screens.push_back(h.terminal.dump()); };
    std::size_t probes = 0;
    h.type(c.keys);
    // at() throws when the probe runs more often than the listed answers, so an extra probe fails
    // the case.
    EXPECT_EQ(PRONTO(h.messages, [&] { return c.states.at(probes++); }), c.ready);
    EXPECT_EQ(probes, c.probes);
    EXPECT_TRUE(h.terminal.script_done());
    // The first case types no keys, so no snapshot is checked; every other snapshot must show the
    // whole message with its three buttons.
    for (const std::string& s : screens) {
      for (const char* text : {"Impressora  desligada ou sem papel", "Verifique e tecle:",
                               "Abandona", "Pronto", "Ignore"})
        EXPECT_NE(s.find(text), std::string::npos) << text;
    }
  }
}

}  // namespace
}  // namespace kx::printing
