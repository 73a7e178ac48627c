// The program's cut of tax amounts to centavos (shared with the capital-gain computation).
#pragma once

#include "base/despreza.h"

namespace kx::tax {

using kx::despreza;

}  // namespace kx::tax
