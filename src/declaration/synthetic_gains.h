// Synthetic sales of assets for a synthetic declaration: real estate with a single cost or cost
// parts, other goods, share movements, some in instalments.
#pragma once

#include "declaration/synthetic.h"

namespace kx::declaration {

// Adds one to three sales to tables 7 and 8 of `d`.
void synthetic_sales(Random& random, SyntheticDeclaration& d);

}  // namespace kx::declaration
