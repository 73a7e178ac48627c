#include "declaration/list_editing.h"

namespace kx::declaration {

bool DeclarationLists::income_rule(Editing&, CellPhase, Cell&) { return true; }

void DeclarationLists::row_window(Editing&) {}

}  // namespace kx::declaration
