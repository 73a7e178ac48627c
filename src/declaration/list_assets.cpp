#include "declaration/list_editing.h"

namespace kx::declaration {

bool DeclarationLists::asset_rule(Editing&, CellPhase, Cell&) { return true; }

void DeclarationLists::losses_total(Editing&) {}

}  // namespace kx::declaration
