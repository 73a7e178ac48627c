#include "declaration/list_editing.h"

namespace kx::declaration {

bool DeclarationLists::screen2_rule(Editing&, CellPhase, Cell&) { return true; }

void DeclarationLists::monthly(Editing&) {}

}  // namespace kx::declaration
