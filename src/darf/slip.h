// One DARF slip with every value it shows, as the dialog, the verb and the printing take it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "darf/choice.h"

namespace kx::darf {

struct Slip {
  Kind kind = Kind::quota;
  int number = 0;                  // the quota or month
  std::string CPF, NOME, TELEFO;   // a dependant's carnê-leão: the dependant's CPF and name
  std::string DF_CODIG;
  Date DF_PERIODO;
  std::string DF_REFER;            // the reference number: always blank
  Date DF_VCTO, DDATAUTIL, DF_PGTO;
  Date VALIDO_ATE;                 // "Valido p/ pagamento ate"
  Decimal IMPO_REAL, DF_MULTA, VAL_MULTA, DF_JURO, VAL_JURO, VAL_TOTAL;
  std::array<std::string, 5> DF_OUTR;       // CP850, 35 characters each
  Decimal IMPDEV_REAL, VALMAX, VAL_TOTMUL;  // the late-filing fine's figures
  // A quota after the first paid before its due date when the operator chose not to show the
  // interest of future quotas (CDARFUTU "N"): its interest and total are left blank.
  bool interest_blank = false;
  bool selic_outdated = false;     // a month of the interest is missing from the SELIC register

  // Below R$ 10,00 a DARF is not paid alone but added to others of the same code.
  bool below_minimum() const { return VAL_TOTAL < 10; }
};

struct Outcome {
  enum class Status { slip, nothing_to_pay, payment_refused };
  Status status = Status::slip;
  Slip slip;            // with Status::slip
  std::string message;  // CP850: why there is no slip
};

// The slip of one quota or month: BUS_IMPO, the payment-date checks, PREENCHE and CALCJU.
Outcome make_slip(const Sources& sources, const Choice& choice);

// The notices that go with a slip (CP850 lines each): the SELIC register lacking a month, and a
// total below R$ 10,00.
std::vector<std::vector<std::string>> slip_notices(const Slip& slip);

}  // namespace kx::darf
