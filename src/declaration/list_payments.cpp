#include "declaration/list_editing.h"

namespace kx::declaration {

bool DeclarationLists::payment_rule(Editing&, CellPhase, Cell&) { return true; }

}  // namespace kx::declaration
