/*
 * Lets the operator print capital-gain statements one sale at a time. ask_number reads a number
 * through MENS, sale_numbered looks for a sale with that BEM_NRO that has a statement, and
 * IMPGANHO prints a copy of the print value restricted to that sale.
 */
#include "printing/gain_choice.h"

#include <optional>

#include "base/cp850.h"
#include "print/gain_statement.h"

namespace kx::printing {
namespace {

// The sale numbered `number` that has a statement.
std::optional<print::GainSale> sale_numbered(const print::DeclarationPrint& d, int number) {
  for (const print::GainSale& sale : d.sales)
    if (print::has_statement(sale) && sale.row.number("BEM_NRO") == Decimal(number)) return sale;
  return std::nullopt;
}

// BEM_NRO; nullopt after Esc.
std::optional<int> ask_number(entry::Session& s) {
  ui::Value typed = Decimal();
  ui::MensArgs args;
  args.var = &typed;
  args.picture = "@z 99";
  // escaped stays true unless valid is called, and that is how Esc is told apart from a confirmed
  // number.
  bool escaped = true;
  args.valid = [&](const ui::Value&) {
    escaped = false;
    return true;
  };
  s.messages.MENS(4, "Nro. do ganho de capital a ser impresso (0 todos)", args);
  if (escaped) return std::nullopt;
  return static_cast<int>(std::get<Decimal>(typed).to_int());
}

}  // namespace

bool IMPGANHO(entry::Session& s, const print::DeclarationPrint& d,
              const std::function<bool(const print::DeclarationPrint&)>& print) {
  bool printed = false;
  for (;;) {
    const std::optional<int> number = ask_number(s);
    if (!number) return printed;
    // 0 prints the whole value in one call, and its result ends the loop.
    if (*number == 0) return print(d);
    const std::optional<print::GainSale> sale = sale_numbered(d, *number);
    if (!sale) {
      if (!s.messages.ask({std::string("Ganho de capital com esse número não existe!"_cp),
                           std::string("Tentar outro número de ganho}"_cp)}))
        return printed;
      continue;
    }
    print::DeclarationPrint one = d;
    one.sales = {*sale};
    // print returning false means the run was abandoned, so this returns false even after earlier
    // statements have printed.
    if (!print(one)) return false;
    printed = true;
    if (!s.messages.ask({"Imprime outro ganho"})) return printed;
  }
}

}  // namespace kx::printing
