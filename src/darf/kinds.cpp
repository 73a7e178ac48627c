/*
 * Holds one row per DARF kind, with its revenue code and its no-payment message, looked up by the
 * kind's enum value.
 */
#include "darf/kinds.h"

#include "base/cp850.h"

namespace kx::darf {

namespace {

// In the order of Kind.
constexpr KindData kKinds[] = {
    {Kind::quota, "0211", "Essa quota não existe !!"_cp},
    {Kind::carne_leao, "0190", "Não há carnê Leão a pagar nesse mês."_cp},
    {Kind::capital_gain, "4600", "Não há Ganho de Capital a pagar nesse mês."_cp},
    {Kind::variable_income, "6015",
     "Não há Imposto do Ganho em Renda Variável a pagar nesse mês."_cp},
    {Kind::late_filing, "5320", "Não há multa por atraso na entrega a pagar nessa data."_cp},
    {Kind::free, "", "Não há valor principal a pagar nesse DARF."_cp},
};

}  // namespace

// Indexes by value minus 1, so kKinds must follow Kind's values 1 to 6 in order with no gaps. A
// new kind needs both an enumerator and a row here.
const KindData& kind_data(Kind kind) { return kKinds[static_cast<int>(kind) - 1]; }

std::string_view no_dependant_income() { return "Esse dependente não tem rendimentos!"_cp; }

}  // namespace kx::darf
