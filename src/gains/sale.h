// One sale of an asset (a row of table 7) with its cost parts or share movements (rows of
// table 8), as plain values named like the fields they mirror. The computation fills the result
// fields; everything else is what was entered.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"

namespace kx::gains {

using Months = std::array<Decimal, 12>;  // January .. December

enum class AssetKind { RealEstate = 1, OtherGoods = 2, Participation = 3 };
// TIPOPART of a share participation.
enum class ParticipationKind { Shares = 1, Quotas = 2, InvestmentFund = 3 };
// TIPO_OPER of a share movement.
enum class Movement { Balance = 1, Acquisition = 2, Sale = 3 };

// A cost part (real estate, other goods) or a share movement.
struct CostRow {
  int RVAR_NRO = 0;
  Decimal VALOR_CUST;
  Date DATA_CUST;
  int TIPO_OPER = 0;
  Decimal MOV_ACAO;
  // Results.
  int PER_RED = 0;          // percentage reduction, whole percent
  Decimal PER_RED1, PER_RED2;  // FR1 and FR2 fractions
  Decimal PER_CUST;         // share of the total cost in percent
  Decimal VALOR_REDU;       // percentage-reduction amount
  Decimal CUST_UNI;         // share of the gain
  Decimal RESUL_2, RESUL_3;  // FR1 and FR2 amounts
  Decimal SALDO_ACAO, CMED_COEF, CM_PONDER;  // quantity, cost and average cost after the movement
};

struct Sale {
  std::string CPFALIEN;  // the seller: the taxpayer or a dependant
  int BEM_NRO = 0;
  int TIPO_BEM = 1;      // any value but 2 and 3 counts as real estate
  int TIPOPART = 0;
  std::string NATUOPER;
  Date DATA_ADQ, DATA_ALI;
  Decimal VAL_ALI, CUS_ATUAL, VAL_CORR;
  Decimal PER_TRI;       // typed for an earlier-year sale, computed otherwise
  std::string VEN_PRAZO, PARCOMPRA, VENDAANT, FOIDIFE;
  std::string PEQ_VALOR, USU_440, USA_ART31;  // the stored answers
  Decimal VAL_PARTE;     // reinvested amount; for shares of kind 1 the Law 11.033 tax
  Decimal IMPPAGO;       // tax paid (cash sales; the instalments' sum otherwise)
  Decimal VAL_ANTE;      // deferred value typed for an earlier-year sale
  // Months of an instalment sale as typed: received, day, tax paid, Law 11.033 tax.
  Months REC_MES{}, IMP_PAG{}, IMP_LEI{};
  std::array<int, 12> DIA_REC{};
  std::vector<CostRow> costs;  // in RVAR_NRO order

  // Results.
  Decimal PERART31, FR1, FR2, REDUCAO, FATOR1, FATOR2;
  Decimal GAN_TRIV, GAN_TRIP, VAL_TRIBU, VAL_NAOTRI, VAL_IMPOSV, VAL_IMPOSP, VAL_RECOL;
  Decimal IMP_ANTE, VAL_DIFE, IMP_DIFE;
  Months VAL_TRI{}, IMP_DEV{};

  AssetKind kind() const {
    return TIPO_BEM == 2 ? AssetKind::OtherGoods
           : TIPO_BEM == 3 ? AssetKind::Participation
                           : AssetKind::RealEstate;
  }
  bool shares() const { return kind() == AssetKind::Participation && TIPOPART == 1; }
  bool instalments() const { return VEN_PRAZO == "S"; }
  bool earlier_year() const { return VENDAANT == "S"; }
  bool in_parts() const { return PARCOMPRA == "S"; }
  bool swap() const { return NATUOPER.starts_with("Permuta"); }
};

// What the rules read besides the sale: the taxpayer's CPF (a sale with another seller is a
// dependant's), residence abroad, whether the taxpayer owns a single property, and the dates
// of the last sales that used the single-property and the reinvestment exemptions.
struct Holder {
  std::string CPF;
  bool EXTERIOR = false;
  bool single_property = true;
  Date ULTIMOV, ULTRESI;
};

// The rate of the tax on a gain: 20 % for investment funds, 15 % for everything else.
Decimal gain_tax_rate(const Sale& sale);

}  // namespace kx::gains
