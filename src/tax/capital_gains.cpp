/*
 * Computes the capital gains of the declaration's sales for its CPF into r.gains, copies their
 * totals into summary fields that balance reads, and forwards each gains notice as a CapitalGain
 * notice.
 */
#include "tax/capital_gains.h"

namespace kx::tax {

void capital_gains(Declaration& d, Result& r) {
  r.gains = gains::compute(d.gains, d.registry.CPF);
  const gains::Totals& t = r.gains.totals;
  Summary& s = d.summary;
  s.I13_46 = t.I13_46;
  s.I13_48 = t.I13_48;
  s.I4_02 = t.I4_02;
  s.I3_04GCPVC = t.I3_04GCPVC;
  s.I3_04UNICC = t.I3_04UNICC;
  s.I3_04REDUC = t.I3_04REDUC;
  s.CUSTOANT = t.CUSTOANT;
  s.CUSTOANO = t.CUSTOANO;
  s.ENTRADGP = t.ENTRADGP;
  s.ISENTNAO = t.ISENTNAO;
  s.VALFUTUR = t.VALFUTUR;
  for (const gains::Notice& n : r.gains.notices)
    r.notices.push_back({NoticeKind::CapitalGain, n.lines});
}

}  // namespace kx::tax
