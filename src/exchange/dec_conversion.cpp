// The driver of one file's conversion: the steps of the mode over a State, and the refusal of a
// value that does not fit its field.
#include "exchange/dec_conversion.h"

#include "base/cp850.h"
#include "exchange/dec_import_state.h"
#include "ui/text_helpers.h"

namespace kx::exchange::dec {
namespace {

// The whole and draft modes run these steps in this fixed order, and the capital gains step runs
// only for a 2015 file.
void convert_whole(State& s) {
  convert_identification(s);
  convert_declaration(s);
  convert_variable_income(s);
  convert_rural(s);
  if (s.year == 2015) convert_gains(s);
  convert_new_records(s);
}

// Runs `step` once if the file holds a record of any of `types`, stopping at the first type found.
// With none of them, the step is skipped and `nothing` becomes the message for the operator, as in
// gains mode on a file without records 60 to 62.
void convert_only(State& s, void (*step)(State&), std::initializer_list<std::string_view> types,
                  std::string_view nothing) {
  for (std::string_view type : types) {
    if (s.any(type)) {
      step(s);
      return;
    }
  }
  s.nothing = std::string(nothing);
}

}  // namespace

std::variant<Conversion, Refusal> convert(const DecFile& file, ImportMode mode,
                                          const TaxpayerRows& rows,
                                          const ConversionContext& context) {
  State s(file, mode, rows, context);
  s.current = &file.identification();
  s.cpf = file.identification().text("CPF");
  s.year = file.year;
  try {
    if (mode != ImportMode::receipts)
      s.registry().set("NOMECONTR", ui::AJUS_CAR(file.identification().text("NOMECONTR")));
    switch (mode) {
      case ImportMode::whole:
      case ImportMode::draft:
        convert_whole(s);
        break;
      case ImportMode::gains:
        convert_only(s, convert_gains, {"60", "61", "62"},
                     "Esse contribuinte não tem ganho de capital"_cp);
        break;
      case ImportMode::receipts:
        convert_receipts(s);
        break;
      case ImportMode::rural:
        convert_only(s, convert_rural, {"50"}, "Esse contribuinte não tem Atividade Rural"_cp);
        break;
    }
  } catch (const ValueTooWide& e) {
    return Refusal{
        s.current ? s.current->line() : 0,
        s.current ? std::string(s.current->type()) : std::string(),
        std::string("o valor "_cp) + e.value() + std::string(" não cabe no campo "_cp) + e.field()};
  }
  return s.result();
}

}  // namespace kx::exchange::dec
