/*
 * Builds, once, the layout of the values an open declaration keeps only while it is being edited.
 * These are character, numeric and date fields with their widths and decimals, grouped by the form
 * or screen that uses them and joined into one schema. The schema lives in a function-local
 * static, so it is made on the first call and is never rebuilt while the program runs.
 */
#include "entry/editing_values.h"

#include "store/layout_rules.h"

namespace kx::entry {

using namespace store::rules;

const dbf::Schema& editing_layout() {
  static const dbf::Schema schema(join({
      // Answers and amounts of the forms.
      {C("NUSACOMP", 1), C("CCALCINV", 1), N("NSDEDUCAO", 12, 2), N("NSIMPOSTO", 12, 2),
       N("NSRECEITA", 14, 2)},
      {N("VALLIMDOA", 12, 2), C("UFDOA", 2), C("CIDDOA", 47), N("VALDOA", 12, 2),
       C("CNPJDOA", 18), C("CCONFERE", 1)},
      // Shown on the identification, the balance and the rural screens.
      {N("ANOS", 3), N("MESES", 2), C("NOMPAIS", 40), C("EMBAIXADA", 62), N("TEMPO", 6),
       N("HONORARIO", 12, 2)},
      {N("NTOTUS", 14, 2), N("NTOT20US", 14, 2), N("NTOT20RS", 14, 2), N("NTOTANT", 14, 2),
       N("NTOTBASE", 14, 2)},
      expand({N("I7_T#", 7)}, 1, 5, 1),
      // Results of the computation (tax/result.h) shown on the screens.
      {N("NPREVTIT", 14, 2), N("NPREVDEP", 14, 2), N("I13_10A", 14, 2), N("I13_10B", 14, 2),
       N("I13_25A", 14, 2), N("I13_25B", 14, 2), N("I13_34A", 14, 2), N("I13_34B", 14, 2),
       N("I13_11T", 14, 2), N("I13_14D", 14, 2), N("I13_22T", 14, 2), N("I13_24T", 14, 2),
       N("PENSAOM", 14, 2), N("NTOTDEP", 14, 2)},
      {N("I3_04D", 14, 2), N("I3_04C", 14, 2), N("I3_TIT", 14, 2), N("I3_DEP", 14, 2),
       N("I4_TIT", 14, 2), N("I4_DEP", 14, 2)},
      {N("NTOTBANT1", 14, 2), N("NTOTDANT1", 14, 2), N("VARPATR", 14, 2), N("I10_1", 14, 2),
       N("I10_2", 14, 2), N("NREC", 14, 2), N("RECEITA", 14, 2), N("DESPESA", 14, 2),
       N("DESPDECL", 14, 2), N("DESPSIMP", 14, 2), D("DF_PAGTO")},
  }));
  // Every call returns a reference to the same static schema, so a caller may keep it for the rest
  // of the program.
  return schema;
}

}  // namespace kx::entry
