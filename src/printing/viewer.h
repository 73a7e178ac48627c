// The screen viewer of a printed stream (MOSTEL): its pages on the whole screen, one at a time,
// then the question whether to print them.
#pragma once

#include <vector>

#include "print/stream_pages.h"
#include "ui/messages.h"

namespace kx::printing {

// Shows `pages` until Esc, then asks whether to print them; true for "S". PgDn and PgUp move to
// the next and previous page, Home and End to the first and last; Down and Up scroll the page by
// a line, Right and Left by ten columns where the page has lines wider than the screen. Every
// pitch is shown as plain text. The status line reads "Página n de m" with the lines and columns
// shown. Without pages there is nothing to print: "Nada para imprimir!!" and false.
bool view_pages(ui::Messages& m, const std::vector<print::StreamPage>& pages);

}  // namespace kx::printing
