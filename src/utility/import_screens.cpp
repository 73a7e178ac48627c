// The import dialog (CONVERT): its menu bar, what each item runs, and the folder list brought up
// to date after an import.
#include "utility/import_screens.h"

#include <array>
#include <stdexcept>

#include "base/cp850.h"
#include "base/text.h"
#include "store/access.h"
#include "store/access_lock.h"
#include "store/folder.h"
#include "store/folder_marks.h"
#include "store/layout.h"

namespace kx::utility {
namespace {

// The workspace slot of the terminal's folder list; AJUST_DIR opens, scans and appends to it, and
// after_item does not close it.
constexpr int kFolderList = 50;
// Any item with this number ends the dialog in CONVERT instead of reaching SEL_ITEM; it is also
// the default number of a MenuEntry.
constexpr int kClose = 0;                      // "&Terminar " and "&Fim "
// SEL_ITEM answers these with the not-available message before anything is read; all four items of
// the receipts submenu carry 9, so each meets the same refusal.
constexpr int kNotBuilt[] = {1, 2, 9};         // carry-over, cash book, receipts
// after_item closes these after every item, together with the declaration tables.
constexpr int kImportTables[] = {58, 59, 70};  // the lookups of the conversion, the list

// The kinds of row in the flat kMenu table; every menu row is matched by a later end row, nesting
// like brackets, and build_menu replays them in that order.
enum class Node { menu, end, item, separator };

// One row of kMenu: a menu row uses only text, an item row uses text and number, while end and
// separator rows use neither.
struct MenuEntry {
  Node node;
  std::string_view text = {};  // CP850
  int item = kClose;
};

constexpr MenuEntry menu(std::string_view text) { return {Node::menu, text}; }
constexpr MenuEntry end() { return {Node::end}; }
constexpr MenuEntry item(std::string_view text, int item) { return {Node::item, text, item}; }
constexpr MenuEntry separator() { return {Node::separator}; }

// clang-format off
const auto kMenu = std::to_array<MenuEntry>({
    menu(" &Buscar de programas da Zent"),
      item("&KAPRIX14 ", 1),
      item("&Livro Caixa", 2),
      separator(),
      menu("&Comprovante"),
        item(" &Importar dados   ", 9),
        item(" &Editar individual", 9),
        item(" editar &Grupo     ", 9),
        item(" &Transferir dados ", 9),
      end(),
      separator(),
      item("&Terminar ", kClose),
    end(),
    menu(" &Buscar de programas da Receita"),
      item("&Receita 2014 ou 2015", 3),
      item("&G. Capital 2015", 4),
      item("&Nro. Recibo 2014 ou 2015", 5),
      item("&So a Atividade Rural 2015", 6),
      item("&Rascunho da Receita  2015", 7),
      separator(),
      item("&Terminar ", kClose),
    end(),
    item("&Fim ", kClose),
});
// clang-format on

// The bar's menu with the official program's items: opened first.
constexpr int kOfficialMenu = 1;

// Told by SEL_ITEM before item 4 goes on; the lines with accented letters carry the _cp suffix
// like the other accented texts.
constexpr std::array<std::string_view, 5> kGainsWarning = {
    "  Aviso! Importa os ganhos de capital contidos no IRPF2015 para o KAPRIX.",
    "O ganho deve ter sido antes importado do GCAP2014 para o IRPF2015.",
    "Após isso a declaração gravada ou feita uma cópia de segurança apontando a"_cp,
    "pasta de origem para onde foi feito a gravação ou a cópia de segurança."_cp,
    "Os ganhos de capital feitos anteriormente no programa KAPRIX serão excluidos! "_cp,
};

// Replays kMenu in order, so the menu and end rows become the submenu structure, and create() runs
// only once every entry is in. Each item's callback holds its own copy of the entry and hands only
// the item number to choose, so CONVERT alone decides what an item does.
void build_menu(ui::LDialog& window, std::string_view colours,
                const std::function<void(int item)>& choose) {
  ui::LMenu& bar = window.menu();
  bar.colours = ui::menu_colours(colours);
  for (const MenuEntry& e : kMenu) {
    switch (e.node) {
      case Node::menu: bar.subMenu(std::string(e.text)); break;
      case Node::end: bar.endMenu(); break;
      case Node::separator: bar.separator(); break;
      case Node::item:
        bar.menuItem(std::string(e.text),
                     [choose, e](ui::LMenuItem&, ui::LDialog&) { choose(e.item); });
        break;
    }
  }
  bar.create();
}

// SEL_ITEM: runs one item.
void SEL_ITEM(entry::Session& s, int item, const ImportHooks& hooks) {
  // Items 1, 2 and 9 stop here with a single message; LEIA_DISCO is never reached for them.
  for (int n : kNotBuilt) {
    if (n == item) {
      s.messages.tell({std::string(ui::kNotAvailable)});
      return;
    }
  }
  // The warning is only told, not asked, so the gains import follows whatever key closes it.
  if (item == 4) s.messages.tell({kGainsWarning.begin(), kGainsWarning.end()});
  LEIA_DISCO(s, item, hooks);
}

// What follows every item: the counters stay until a key, then the windows close, and so do the
// tables of the import (the folder list, which holds the terminal, stays open).
void after_item(entry::Session& s) {
  // Pending keys are dropped first, so a key typed during the import cannot end the wait on the
  // counters below.
  s.screen.discard_input();
  s.windows.FECHAJAN(2);
  // Window 4 is the counter window that LEIA_DISCO opens through MOSTRA_CONTAGEM; an item that
  // stopped before counting leaves it closed, and then nothing waits for a key.
  if (s.windows.is_open(4)) {
    s.screen.wait_key();
    s.windows.FECHAJAN(4);
  }
  for (int n = 1; n <= store::kDeclarationTables; ++n) s.workspace.close(n);
  for (int n : kImportTables) s.workspace.close(n);
}

}  // namespace

// Items 4 to 7 choose their own mode, and every other number gives whole; e.g. import_mode(5) is
// receipts, while import_mode(3) and import_mode(1) are both whole.
exchange::dec::ImportMode import_mode(int item) {
  using M = exchange::dec::ImportMode;
  switch (item) {
    case 4: return M::gains;
    case 5: return M::receipts;
    case 6: return M::rural;
    case 7: return M::draft;
    default: return M::whole;
  }
}

// OPCAO_1 is reset to 0 first and then holds the last item chosen. Each item runs inside the try,
// so a std::runtime_error raised by the import only closes window 3 and is told. after_item then
// runs on both paths, the import tables are closed, and the dialog stays up for the next choice.
void CONVERT(entry::Session& s, const ImportHooks& hooks) {
  s.globals.OPCAO_1 = 0;
  s.windows.FECHAJAN(ui::Windows::kMessageWindow);
  ui::LDialog& window =
      s.frame.LDLGSHOW(1, 0, ui::kRows - 1, ui::kCols - 1, "Importacao de dados ");
  window.sbDraw({std::string(ui::kCols, ' ')});
  s.screen.fill({1, 0, ui::kRows - 1, ui::kCols - 1},
                ui::Cell{' ', ui::standard_colour(s.colours.COR_ENCH_C)});
  // Cleared only by the close items; every choice calls window.end(), so the LACTIVATE loop below
  // keeps bringing the dialog back until this is false.
  bool open = true;
  build_menu(window, s.colours.CORMENU, [&](int item) {
    if (item == kClose) {
      open = false;
    } else {
      s.globals.OPCAO_1 = item;
      try {
        SEL_ITEM(s, item, hooks);
      } catch (const std::runtime_error& e) {
        // A table or file that failed under the import: told, and the dialog goes on.
        s.windows.FECHAJAN(3);
        s.messages.tell({e.what()});
      }
      after_item(s);
    }
    window.end();
  });
  s.frame.open_menu(kOfficialMenu);
  while (open) s.frame.LACTIVATE(false);
  window.close();
}

// List 50 is opened when the workspace does not hold it yet, and the call returns without a word
// if that fails. The destination is trimmed by BAR_FORA and compared with each stored DIRETOR,
// mapped through the drives, and a new row is added only when no row matches.
void AJUST_DIR(entry::Session& s, const std::string& destination) {
  store::Access a = s.access();
  if (!s.workspace.held(kFolderList) && !store::ABERTURA(a, kFolderList)) return;
  const std::string folder = store::BAR_FORA(destination);
  s.workspace.select(kFolderList);
  dbf::Table& list = s.workspace.table(kFolderList);
  bool listed = false;
  // Returning false stops the scan, so listed keeps the true of the matching row; with no match,
  // or on an empty list, it ends false.
  list.scan([&](uint32_t, const dbf::RecordView& r) {
    listed = store::same_folder(
        store::stored_folder(r.text(*r.schema().find("DIRETOR")), s.globals.drives), folder);
    return !listed;
  });
  // A folder longer than DIRETOR is not stored at all, e.g. a 60-character folder against a
  // 50-wide field; a failed ADD_REC also leaves the list as it was.
  if (listed || folder.size() > static_cast<std::size_t>(list.field("DIRETOR").width) ||
      !store::ADD_REC(a))
    return;
  // The record number is read while the new row is current, before commit and unlock, and passed
  // on so that this row keeps its mark while the other folders lose theirs.
  const uint32_t row = list.recno();
  list.set_text("DIRETOR", folder);
  list.set_text("SELEC", "S");
  list.commit();
  list.unlock_all();
  store::unmark_other_folders(a, row);
}

}  // namespace kx::utility
