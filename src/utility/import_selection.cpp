// LEIA_DISCO: the folder scanned, the taxpayers found offered in list 56, the marked files
// converted one by one with the counter window, the questions and the operator's Esc.
#include <array>
#include <memory>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/cpf_prompt.h"
#include "declaration/folder_search.h"
#include "declaration/taxpayer_screens.h"
#include "entry/form_screen.h"
#include "store/access.h"
#include "store/folder.h"
#include "store/layout.h"
#include "ui/picture.h"
#include "utility/import_screens.h"

namespace kx::utility {
namespace {

// Closed before each import and passed over by CRIA_BASE.
constexpr int kRegistry = 9;
// The table of found files, filled by fill_list and shown for marking as list 56; after_item
// closes it through kImportTables.
constexpr int kList = 70;
constexpr int kFrameWindow = 3;
constexpr int kCounterWindow = 4;
// MOSTRA_CONTAGEM computes the corners as start plus size minus one, which gives rows 3 to 10 and
// columns 18 to 39.
constexpr int kCounterTop = 3, kCounterLeft = 18, kCounterRows = 8, kCounterCols = 22;
constexpr int kLabelWidth = 15;  // the numbers in column 17 of the window

// One marked row of the list.
struct Marked {
  // Each field has its trailing blanks trimmed by marked_rows.
  std::string file, origem, cpf, name;
};

std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  for (std::string_view l : text::split(text, '\n')) lines.emplace_back(l);
  return lines;
}

// CRIA_BASE: every declaration table of the current work folder made when missing, with its
// indexes; none stays open (each file is written in one step by the conversion).
bool CRIA_BASE(entry::Session& s) {
  // Stops at the first table that ABERTURA cannot open, and each earlier table is already closed
  // by then. Table 9 short-circuits the test but is still closed.
  store::Access a = s.access();
  for (int n = 1; n <= store::kDeclarationTables; ++n) {
    if (n != kRegistry && !store::ABERTURA(a, n)) return false;
    s.workspace.close(n);
  }
  return true;
}

// Table 70 emptied and filled with the files found, indexed by name and by CPF.
bool fill_list(entry::Session& s, const FolderScan& scan) {
  // zap empties the table first, so rows from an earlier scan never mix with these; each FoundFile
  // becomes one committed row, and an empty scan leaves the table empty.
  store::Access a = s.access();
  if (!s.workspace.held(kList) && !store::ABERTURA(a, kList, true)) return false;
  dbf::Table& t = s.workspace.table(kList);
  t.zap();
  for (const FoundFile& f : scan.files) {
    t.append_blank();
    t.set_text("NOMEARQ", f.file);
    t.set_text("TIPO", f.tipo);
    t.set_text("ORIGEM", f.origem);
    t.set_text("CPF", f.cpf);
    t.set_text("NOMECONTR", f.name);
    t.commit();
  }
  t.set_order(1);
  return true;
}

// The rows marked "S", in name order.
std::vector<Marked> marked_rows(entry::Session& s) {
  // A row counts only when IMPRE trims to "S" and its CPF is not blank, so a marked row without a
  // CPF is never converted.
  dbf::Table& t = s.workspace.table(kList);
  t.set_order(1);
  std::vector<Marked> out;
  for (t.go_top(); !t.eof(); t.skip()) {
    if (text::trim(t.get_text("IMPRE")) != "S" || text::is_blank(t.get_text("CPF"))) continue;
    out.push_back({std::string(text::rtrim(t.get_text("NOMEARQ"))),
                   std::string(text::rtrim(t.get_text("ORIGEM"))),
                   std::string(text::rtrim(t.get_text("CPF"))),
                   std::string(text::rtrim(t.get_text("NOMECONTR")))});
  }
  return out;
}

// Counts the rows that have a CPF, marked or not; LEIA_DISCO takes this as listed, and listed
// minus the marked rows gives the unmarked ones.
int rows_with_cpf(entry::Session& s) {
  dbf::Table& t = s.workspace.table(kList);
  int n = 0;
  for (t.go_top(); !t.eof(); t.skip()) n += !text::is_blank(t.get_text("CPF"));
  return n;
}

// The declaration frame of screen 3 with the taxpayer's CPF, name and folder over it.
void draw_frame(entry::Session& s, const Marked& m) {
  // The form is drawn with a hook that reports no condition as held, and MOSTR_PAG then writes the
  // CPF and name over it.
  entry::FormHooks hooks;
  hooks.holds = [](entry::Cond) { return false; };
  entry::FormScreen(s, entry::form(entry::FormId::exempt), std::move(hooks), kFrameWindow).draw();
  declaration::MOSTR_PAG(s, m.cpf, m.name);
}

// The question of a final or departure declaration; true when it is to be converted.
bool converted_as_amendment(entry::Session& s, const Marked& m) {
  // Only the first five characters of ORIGEM are checked; an origin "Final 2015" asks the
  // question, while any other origin, even one shorter than five characters, is converted without
  // asking.
  const std::string word = m.origem.substr(0, 5);
  if (word != "Saida" && word != "Final") return true;
  return s.messages.ask(
      {"Essa foi uma declaracao " + word + ".", "Deseja converte-la para uma retificacao?"});
}

// What the operator is told of one file: why it was not converted, the notices.
void tell_result(entry::Session& s, const Marked& m, const ImportResult& r) {
  // A refused file gets its file name as the first line, because the reason does not name it.
  // Notices come under a header with the CPF formatted by the picture and the name, and one file
  // may have both told.
  if (!r.reason.empty()) {
    std::vector<std::string> lines = lines_of(r.reason);
    if (r.outcome == ImportOutcome::refused) lines.insert(lines.begin(), m.file);
    s.messages.tell(lines);
  }
  if (!r.notices.empty()) {
    std::vector<std::string> lines = {ui::transform(m.cpf, "@R 999.999.999-99") + " " + m.name};
    lines.insert(lines.end(), r.notices.begin(), r.notices.end());
    s.messages.tell(lines);
  }
}

void count(ImportCounts& c, ImportOutcome outcome) {
  switch (outcome) {
    case ImportOutcome::converted: ++c.converted; break;
    case ImportOutcome::existing: ++c.existing; break;
    case ImportOutcome::not_converted:
    case ImportOutcome::refused: ++c.not_converted; break;
  }
}

// The lookups are read once and shared by every file of the run. ask and other_folder hold the
// session by reference, so these options must not outlive s; other_folder gives the path from
// LOCARQ once BUSCA_OUTRO finds the CPF.
ImportOptions options_for(entry::Session& s, int item) {
  ImportOptions o;
  o.mode = import_mode(item);
  store::Access a = s.access();
  o.lookups = std::make_shared<const ImportLookups>(read_lookups(a));
  o.ask = [&s](const std::vector<std::string>& lines) { return s.messages.ask(lines); };
  // BUSCA_OUTRO: the folder where the CPF is found becomes the current one.
  o.other_folder = [&s](const std::string& cpf) -> std::optional<std::string> {
    std::string value = cpf;
    if (!declaration::BUSCA_OUTRO(s, "M->CPF", value, 1, 0).found()) return std::nullopt;
    return store::fs_path(store::BAR_FORA(s.globals.LOCARQ));
  };
  return o;
}

}  // namespace

// Window 4 is defined and opened only when first is true; each call rewrites the whole box through
// ESCRJAN. Every row has its label padded to 15 and its number padded on the left to 3, so 42
// shows as " 42".
void MOSTRA_CONTAGEM(entry::Session& s, const ImportCounts& c, bool first) {
  if (first) {
    const ui::ColourSettings& k = s.colours;
    s.windows.REDEFJAN(kCounterWindow, k.COR_TEL1, k.COR_TEL2, k.COR_TEL3, kCounterTop,
                       kCounterLeft, kCounterTop + kCounterRows - 1,
                       kCounterLeft + kCounterCols - 1, 0);
    s.windows.ABREJAN(kCounterWindow);
  }
  const std::array<std::pair<std::string_view, int>, 5> rows{{
      {" A converter", c.listed},
      {" Convertidos", c.converted},
      {" Já existente"_cp, c.existing},
      {" Não converter"_cp, c.not_converted},
      {" Faltam ......", c.remaining},
  }};
  const std::string side = "\x02\xB3";
  std::string text = "\x02\xDA- CPF's " + ui::REP(12) + "\xC4\xBF";
  for (const auto& [label, n] : rows)
    text += side + "\x01" + text::pad_right(label, kLabelWidth) +
            text::pad_left(std::to_string(n), 3) + "  " + side;
  text += side + ui::REP(kCounterCols - 2) + " " + side;
  text += "\x02\xC0" + ui::REP(kCounterCols - 2) + "\xC4\xD9";
  s.windows.ESCRJAN(kCounterWindow, text);
}

// Each early return gives the counts as they stand: all zero before the list is shown, with only
// listed set when nothing was marked.
ImportCounts LEIA_DISCO(entry::Session& s, int item, const ImportHooks& hooks) {
  ImportCounts counts;
  const std::optional<ImportFolders> folders = PEGAOSDIR(s, item, hooks);
  if (!folders) return counts;
  s.op.show_message("Processando...");
  s.workspace.close(kRegistry);
  if (!CRIA_BASE(s)) {
    s.op.clear_message();
    return counts;
  }
  const FolderScan scan =
      hooks.importer.scan(store::fs_path(folders->source), import_mode(item),
                          [&s](const std::string& line) { s.op.show_message(line); });
  s.op.clear_message();
  if (!scan.message.empty()) {
    s.messages.tell(lines_of(scan.message));
    return counts;
  }
  if (!fill_list(s, scan)) return counts;
  declaration::marking_list(s, 56);
  s.screen.fill({ui::kRows - 1, 0, ui::kRows - 1, ui::kCols - 1},
                ui::Cell{' ', ui::standard_colour(s.colours.COR_ENCH_C)});  // the list's keys
  const std::vector<Marked> marked = marked_rows(s);
  counts.listed = rows_with_cpf(s);
  if (marked.empty()) {
    s.messages.tell({std::string("Nenhum contribuinte foi marcado para a conversão."_cp),
                     "Marque com S (sim) nos que deseja converter.    "});
    return counts;
  }
  // Unmarked rows that have a CPF count as not converted before the loop starts; e.g. 10 listed
  // and 3 marked start with not_converted 7 and remaining 3.
  counts.not_converted = counts.listed - static_cast<int>(marked.size());
  counts.remaining = static_cast<int>(marked.size());
  MOSTRA_CONTAGEM(s, counts, true);
  const ImportOptions options = options_for(s, item);
  const std::string destination = store::fs_path(folders->destination);
  for (const Marked& m : marked) {
    // A declined amendment is counted and skips the frame and the import, but still lowers
    // remaining below.
    if (!converted_as_amendment(s, m)) {
      ++counts.not_converted;
    } else {
      draw_frame(s, m);
      MOSTRA_CONTAGEM(s, counts, false);
      // The message window is closed before each file, so questions asked by the conversion open
      // fresh.
      s.windows.FECHAJAN(ui::Windows::kMessageWindow);
      store::Access a = s.access();
      const ImportResult r = hooks.importer.import(
          a, destination, store::fs_path(store::in_folder(folders->source, m.file)), options);
      count(counts, r.outcome);
      // Set at the first converted file and never cleared here, so a later Esc does not undo the
      // reindex on exit.
      if (r.outcome == ImportOutcome::converted) s.globals.imported = true;
      tell_result(s, m, r);
    }
    --counts.remaining;
    MOSTRA_CONTAGEM(s, counts, false);
    // Esc is checked only between files. Breaking out closes window 4, so after_item finds it
    // closed and does not wait for a key.
    if (s.op.escape_pressed() &&
        s.messages.ask({std::string("Abandona a conversão dos dados? S/N"_cp)})) {
      s.windows.FECHAJAN(kFrameWindow);
      s.windows.FECHAJAN(kCounterWindow);
      break;
    }
  }
  s.windows.FECHAJAN(kFrameWindow);
  // On a normal finish the final counts are drawn, and after_item then waits on them.
  if (s.windows.is_open(kCounterWindow)) MOSTRA_CONTAGEM(s, counts, false);
  // The folder list grows only when at least one file was converted, and never for the gains item
  // 4.
  if (counts.converted > 0 && item != 4) AJUST_DIR(s, folders->destination);
  return counts;
}

}  // namespace kx::utility
