#include "declaration/list_editing.h"

namespace kx::declaration {

void DeclarationLists::order(Editing&) {}

void DeclarationLists::copy_line(Editing&) {}

void DeclarationLists::clipboard_out() {}

void DeclarationLists::paste_lines(Editing&) {}

void DeclarationLists::join_description(Editing&) {}

}  // namespace kx::declaration
