#include "declaration/list_editing.h"

namespace kx::declaration {

bool DeclarationLists::rural_rule(Editing&, CellPhase, Cell&) { return true; }

void DeclarationLists::subtotal(Editing&, int) {}

}  // namespace kx::declaration
