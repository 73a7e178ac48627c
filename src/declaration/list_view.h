// The lists of the declaration's screens shown read-only: until the item-list editor edits them,
// EDITA(n) shows the rows of list n's working copy with a few of their columns and hands back
// the key that ends it (Esc, Tab, Shift-Tab, a screen key, or an action that leaves the screen).
#pragma once

#include "declaration/editor.h"
#include "declaration/open_declaration.h"
#include "entry/session.h"
#include "ui/grid.h"

namespace kx::declaration {

// List n (the numbers of the lists of the screens) in `rows`; with `only_show` the rows are drawn
// and 0 is returned at once.
int show_list(entry::Session& s, OpenDeclaration& d, const EditorState& state, int list,
              ui::Rect rows, bool only_show);

}  // namespace kx::declaration
