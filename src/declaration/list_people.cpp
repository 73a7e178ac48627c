#include "declaration/list_editing.h"

namespace kx::declaration {

bool DeclarationLists::people_rule(Editing&, CellPhase, Cell&) { return true; }

void DeclarationLists::delete_person(Editing&) {}

}  // namespace kx::declaration
