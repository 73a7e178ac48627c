// The folder prompt of the imports from the official program's files (PEGAOSDIR in its import
// form): window 3 with the source and the destination folder.
#include <array>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/folder_search.h"
#include "store/folder.h"
#include "ui/form.h"
#include "ui/keys.h"
#include "ui/path_helpers.h"
#include "utility/import_screens.h"

namespace kx::utility {
namespace {

// Window number used by draw_window to define, open and fill the frame, and by PEGAOSDIR to close
// it; the frame spans rows 1 to 6 and columns 1 to 77.
constexpr int kWindow = 3;
constexpr int kTop = 1, kLeft = 1, kBottom = 6, kRight = 77;
// Source proposed to the items that remember DIRPROV when DIRPROV is blank.
constexpr std::string_view kOfficialFolder = "C:\\arquivos de programas RFB\\IRPF2015\\gravadas";
// Purpose passed to CRI_NDIR when the destination folder is created.
constexpr std::string_view kDestinationPurpose = "KAPRIX/MORVENA";

// The words of the two titles, by menu item.
struct PromptWords {
  int item;
  std::string_view source, destination;
};
// Only item 4 has different titles; an item missing from this table gets the first entry's words
// through words_of.
constexpr std::array<PromptWords, 5> kWords{{
    {3, " Receita   ", " KAPRIX/MORVENA"},
    {4, " G.Capital ", " KAPRIX    "},
    {5, " Receita   ", " KAPRIX/MORVENA"},
    {6, " Receita   ", " KAPRIX/MORVENA"},
    {7, " Receita   ", " KAPRIX/MORVENA"},
}};

// Linear search by item number; any item other than 3 to 7 falls back to kWords.front(), the words
// of item 3.
const PromptWords& words_of(int item) {
  for (const PromptWords& w : kWords)
    if (w.item == item) return w;
  return kWords.front();
}

// The capital-gain, rural and draft items remember their source in DIRPROV, the others in
// ROTAREANT.
bool uses_dirprov(int item) { return item == 4 || item == 6 || item == 7; }

// A ROTAREANT item proposes ROTAREANT as stored, even when it is blank; a DIRPROV item proposes
// the official folder only when DIRPROV is blank after rtrim.
std::string proposed_source(const store::Globals& g, int item) {
  if (!uses_dirprov(item)) return std::string(text::rtrim(g.ROTAREANT));
  const std::string_view dirprov = text::rtrim(g.DIRPROV);
  return std::string(dirprov.empty() ? kOfficialFolder : dirprov);
}

// A title line of the frame: the corner, the title, "─" to the right edge.
std::string title_line(std::string_view left, std::string_view title, std::string_view right) {
  // The fill keeps every title line the frame's width: for a 29-character title the count passed
  // to REP is 77 - 2 - 29 = 46, followed by one "\xC4" and the right corner.
  const int width = kRight - kLeft + 1;
  std::string line = "\x02" + std::string(left) + "\x01" + std::string(title) + "\x02";
  line += ui::REP(width - 2 - static_cast<int>(title.size())) + "\xC4";
  return line + std::string(right);
}

// Inner width 77 - 1 - 1 = 75 from REP, plus one space, between the two side bytes.
std::string blank_line() { return "\x02\xB3" + ui::REP(kRight - kLeft - 1) + " \xB3"; }

// The window is redefined with the current colours on each call. Its six text lines map to rows 1
// to 6: source title, blank row 2 (the source field), destination title, blank row 4 (the
// destination field), a spare blank row, and the bottom edge.
void draw_window(entry::Session& s, int item) {
  const PromptWords& w = words_of(item);
  const ui::ColourSettings& c = s.colours;
  s.windows.REDEFJAN(kWindow, c.COR_TEL1, c.COR_TEL2, c.COR_ENCHE, kTop, kLeft, kBottom, kRight, 0);
  s.windows.ABREJAN(kWindow);
  std::string text =
      title_line("\xDA", std::string("Drive e a pasta   ") + std::string(w.source), "\xBF");
  text += blank_line();
  text +=
      title_line("\xC3", std::string("Drive e a Pasta   ") + std::string(w.destination), "\xB4");
  text += blank_line() + blank_line();
  text += "\x02\xC0" + ui::REP(kRight - kLeft - 1) + "\xC4\xD9";
  s.windows.ESCRJAN(kWindow, text);
}

// The folder typed, mapped; nullopt (told) when it cannot be stored.
std::optional<std::string> typed_folder(entry::Session& s, const ui::Value& v) {
  // The typed text is trimmed and mapped through the session's drives; BAR_FORA is applied only
  // when the result is longer than one character.
  std::string folder = store::stored_folder(text::trim(std::get<std::string>(v)), s.globals.drives);
  if (folder.size() > 1) folder = store::BAR_FORA(folder);
  if (const std::string refusal = store::folder_refusal(folder); !refusal.empty()) {
    s.messages.tell({refusal});
    return std::nullopt;
  }
  return folder;
}

}  // namespace

std::optional<ImportFolders> PEGAOSDIR(entry::Session& s, int item, const ImportHooks& hooks) {
  store::Globals& g = s.globals;
  // Both values are padded to kFolderWidth so the fields start filled with the proposed folders.
  ui::Value source = text::pad_right(proposed_source(g, item), store::kFolderWidth);
  ui::Value destination =
      text::pad_right(text::rtrim(store::BAR_FORA(g.LOCARQ)), store::kFolderWidth);
  draw_window(s, item);
  const unsigned char attr = ui::standard_colour(s.colours.CORNORM);
  const unsigned char active = ui::colour_of(s.colours.CORNORM, ui::ColourRole::kEnhanced, attr);
  ui::Form form(s.frame, attr, active);
  // Returns a separate validator for each field, each bound by reference to its own Value, so it
  // checks the text as currently edited with ESPCIF.
  const auto specified = [&s](ui::Value& v) {
    return [&s, &v] { return ui::ESPCIF(std::get<std::string>(v), s.messages); };
  };
  form.add({kTop + 1, kLeft + 1, &source, "@S73", {}, specified(source)});
  form.add({kTop + 3, kLeft + 1, &destination, "@S73", {}, specified(destination)});

  std::optional<ImportFolders> chosen;
  // Index of the field where the next read resumes: 0 for the source, 1 for the destination.
  std::size_t field = 0;
  for (;;) {
    form.display();
    // Esc leaves the loop with nothing chosen, so no setting is changed.
    if (form.read(field) == ui::key::kEsc) break;
    // Both folders are checked on every round, so both refusals can be told before the form is
    // shown again.
    const auto from = typed_folder(s, source);
    const auto to = typed_folder(s, destination);
    if (!from || !to) {
      // Focus goes back to the source when the source failed; otherwise it goes to the
      // destination.
      field = from ? 1 : 0;
      continue;
    }
    // A missing source is told, and answering no to the question ends the prompt with nothing
    // chosen.
    if (store::folder_presence(*from) != os::Presence::present) {
      s.messages.tell({"Drive e/ou Pasta de Origem inexistente !!"});
      if (!s.messages.ask({"Continua procurando?"})) break;
      field = 0;
      continue;
    }
    // Destinations of one or two characters are not passed to CRI_NDIR; any other destination must
    // be creatable, or the destination field is read again.
    if (to->size() > 2 && !store::CRI_NDIR(s.op, *to, kDestinationPurpose)) {
      field = 1;
      continue;
    }
    if (!declaration::make_folder_current(s, *to)) {
      field = 1;
      continue;
    }
    chosen = ImportFolders{*from, *to};
    break;
  }
  // The window is closed and the cursor hidden on every exit, whether by Esc, by a no answer, or
  // with a choice.
  s.windows.FECHAJAN(kWindow);
  s.screen.show_cursor(false);
  if (!chosen) return std::nullopt;
  // The source is remembered only after a choice: first in the globals, then, when a hook is set,
  // in the stored settings together with the current ROTADOANO and DIRINST.
  const std::string_view remembered = uses_dirprov(item) ? "DIRPROV" : "ROTAREANT";
  (uses_dirprov(item) ? g.DIRPROV : g.ROTAREANT) = chosen->source;
  if (hooks.store_settings)
    hooks.store_settings(
        {{remembered, chosen->source}, {"ROTADOANO", g.ROTADOANO}, {"DIRINST", g.DIRINST}});
  return chosen;
}

}  // namespace kx::utility
