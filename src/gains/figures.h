// The final figures of a sale (ESCR_TELA for real estate, CALC_LUCRO and VE_GAN for other goods
// and share participations): the gain, its reductions, the exempt and taxable parts and the tax.
#pragma once

#include "gains/cost.h"
#include "gains/exemptions.h"

namespace kx::gains {

// The figures the sale screen shows besides the stored fields.
struct Figures {
  Decimal GANHO;             // gain before any reduction ("Resultado 1")
  Decimal after_reduction;   // after the percentage reduction
  Decimal FR1_rate, after_FR1, FR2_rate, after_FR2;  // rates as fractions
  Decimal NREDUPROP;         // the reinvested share of the gain
  Decimal tax_after_withheld;  // shares: the tax less the Law 11.033 tax
};

// Fills REDUCAO, FATOR1, FATOR2 (and the parts' reductions), GAN_TRIV, VAL_NAOTRI, VAL_IMPOSV
// and PERART31. The amount received (VAL_RECOL) must be known for an earlier-year sale.
Figures final_figures(Sale& sale, const Cost& cost, const Exemptions& exemptions,
                      const Holder& holder);

}  // namespace kx::gains
