// The notes (list 11) in pending-items mode: Ctrl-Enter goes to the screen a note points to.
#include "base/text.h"
#include "declaration/list_editing.h"
#include "declaration/note_place.h"

namespace kx::declaration {

void DeclarationLists::note_jump(Editing& e) {
  if (!on_row(e)) return;
  const dbf::Table& t = e.table;
  const std::optional<Place> place =
      note_place(static_cast<int>(t.get_number("PAGINA").to_int()),
                 static_cast<int>(t.get_number("CODERR").to_int()),
                 text::trim(t.get_text("OBSERV")), editor_.state().OPCIR_1);
  if (place) editor_.ask_screen(*place);
}

}  // namespace kx::declaration
