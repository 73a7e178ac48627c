// IMPGANHO: which capital-gain statements print item 6 prints for one taxpayer.
#pragma once

#include <functional>

#include "entry/session.h"
#include "print/declaration_print.h"

namespace kx::printing {

// Asks "Nro. do ganho de capital a ser impresso (0 todos)" until Esc: 0 prints every statement,
// a sale's number prints its statement and then asks "Imprime outro ganho"; an unknown number
// asks whether to try another. `print` prints the taxpayer's value restricted to the sales chosen
// and returns false when the run was abandoned. True when a statement was printed and the run
// was not abandoned.
bool IMPGANHO(entry::Session& s, const print::DeclarationPrint& d,
              const std::function<bool(const print::DeclarationPrint&)>& print);

}  // namespace kx::printing
