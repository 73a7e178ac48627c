#include "declaration/list_editing.h"

namespace kx::declaration {

bool DeclarationLists::remembered_rule(Editing&, CellPhase, Cell&) { return true; }

void DeclarationLists::remember(Editing&) {}

void DeclarationLists::pick(Editing&, int) {}

}  // namespace kx::declaration
