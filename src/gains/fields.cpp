/*
 * Maps table field names to pointers into a Sale or CostRow, so an adapter can read and write
 * members generically. KX_FIELD pairs each member's name as text with its address, and the twelve
 * monthly arrays are expanded into names with a two-digit suffix. The pointers point into the
 * object passed in, so the returned Fields must not outlive it. The result-name lists are built
 * once and name the columns the computation writes, with months in the same interleaved order as
 * fields(Sale&).
 */
#include "gains/fields.h"

namespace kx::gains {

namespace {

std::string month_name(const char* family, int m) {
  // The index is zero-based and the suffix one-based. Below 9 a zero is prepended to m + 1:
  // REC_MES with 8 gives REC_MES09, and with 9 gives REC_MES10.
  return family + std::string(m < 9 ? "0" : "") + std::to_string(m + 1);
}

// The month families of table 7, in their interleaved table order.
constexpr const char* kMonthFamilies[] = {"REC_MES", "VAL_TRI", "DIA_REC", "IMP_DEV", "IMP_PAG",
                                          "IMP_LEI"};

}  // namespace

// #name turns the member into text, so every entry's name always equals the member it points to.
#define KX_FIELD(name) {#name, &s.name}

Fields fields(Sale& s) {
  Fields f = {KX_FIELD(CPFALIEN), KX_FIELD(BEM_NRO),  KX_FIELD(TIPO_BEM),  KX_FIELD(PER_TRI),
              KX_FIELD(DATA_ALI), KX_FIELD(DATA_ADQ), KX_FIELD(VAL_ALI),   KX_FIELD(CUS_ATUAL),
              KX_FIELD(VAL_CORR), KX_FIELD(VAL_RECOL), KX_FIELD(VAL_TRIBU), KX_FIELD(VAL_NAOTRI),
              KX_FIELD(VAL_IMPOSV), KX_FIELD(VAL_IMPOSP), KX_FIELD(IMPPAGO), KX_FIELD(VEN_PRAZO),
              KX_FIELD(PEQ_VALOR), KX_FIELD(USU_440), KX_FIELD(NATUOPER), KX_FIELD(PARCOMPRA),
              KX_FIELD(VENDAANT), KX_FIELD(USA_ART31), KX_FIELD(VAL_PARTE), KX_FIELD(PERART31),
              KX_FIELD(TIPOPART), KX_FIELD(FR1), KX_FIELD(FR2), KX_FIELD(REDUCAO),
              KX_FIELD(FATOR1), KX_FIELD(FATOR2), KX_FIELD(GAN_TRIV), KX_FIELD(GAN_TRIP),
              KX_FIELD(VAL_ANTE), KX_FIELD(VAL_DIFE), KX_FIELD(IMP_ANTE), KX_FIELD(IMP_DIFE),
              KX_FIELD(FOIDIFE)};
  // For each month all six families are appended in turn, the same interleaving that
  // sale_result_fields builds from kMonthFamilies.
  for (int m = 0; m < 12; ++m) {
    f.emplace_back(month_name("REC_MES", m), &s.REC_MES[m]);
    f.emplace_back(month_name("VAL_TRI", m), &s.VAL_TRI[m]);
    f.emplace_back(month_name("DIA_REC", m), &s.DIA_REC[m]);
    f.emplace_back(month_name("IMP_DEV", m), &s.IMP_DEV[m]);
    f.emplace_back(month_name("IMP_PAG", m), &s.IMP_PAG[m]);
    f.emplace_back(month_name("IMP_LEI", m), &s.IMP_LEI[m]);
  }
  return f;
}

Fields fields(CostRow& s) {
  return {KX_FIELD(RVAR_NRO),  KX_FIELD(VALOR_REDU), KX_FIELD(VALOR_CUST), KX_FIELD(DATA_CUST),
          KX_FIELD(PER_RED),   KX_FIELD(PER_RED1),   KX_FIELD(PER_RED2),   KX_FIELD(PER_CUST),
          KX_FIELD(RESUL_2),   KX_FIELD(RESUL_3),    KX_FIELD(CM_PONDER),  KX_FIELD(SALDO_ACAO),
          KX_FIELD(MOV_ACAO),  KX_FIELD(CUST_UNI),   KX_FIELD(CMED_COEF),  KX_FIELD(TIPO_OPER)};
}

#undef KX_FIELD

bool month_field(std::string_view name) {
  for (std::string_view family : kMonthFamilies)
    if (name.size() == family.size() + 2 && name.starts_with(family)) return true;
  return false;
}

const std::vector<std::string>& sale_result_fields() {
  // The lambda runs once, on the first call, and later calls return the same vector.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v = {"PER_TRI",   "DATA_ALI",   "CUS_ATUAL",  "VAL_RECOL",
                                  "VAL_TRIBU", "VAL_NAOTRI", "VAL_IMPOSV", "VAL_IMPOSP",
                                  "IMPPAGO",   "PEQ_VALOR",  "USU_440",    "USA_ART31",
                                  "VAL_PARTE", "PERART31",   "FR1",        "FR2",
                                  "REDUCAO",   "FATOR1",     "FATOR2",     "GAN_TRIV",
                                  "GAN_TRIP",  "VAL_ANTE",   "VAL_DIFE",   "IMP_ANTE",
                                  "IMP_DIFE"};
    for (int m = 0; m < 12; ++m)
      for (const char* family : kMonthFamilies) v.push_back(month_name(family, m));
    return v;
  }();
  return names;
}

const std::vector<std::string>& cost_result_fields() {
  static const std::vector<std::string> names = {
      "VALOR_REDU", "PER_RED",  "PER_RED1",   "PER_RED2", "PER_CUST",
      "RESUL_2",    "RESUL_3",    "CM_PONDER", "SALDO_ACAO", "CUST_UNI", "CMED_COEF"};
  return names;
}

}  // namespace kx::gains
