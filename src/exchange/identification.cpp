// IDENTIF: the identification of the declaration, shared by the index item, the summary and the
// copy at the end of the file.
#include <array>

#include "exchange/declaration_file.h"
#include "exchange/sections.h"

namespace kx::exchange {

namespace {

// Gives "1" only on an exact match with `yes` ("S" unless given), so an empty or lowercase field
// gives "0".
std::string flag(const Row& r, std::string_view name, std::string_view yes = "S") {
  return r.text(name) == yes ? "1" : "0";
}

Value written_moment(const Row&, const ExportInput& in) { return moment(in.written); }
Value amending(const Row&, const ExportInput& in) { return flag(in.registry(), "RETIFICA"); }
Value new_address(const Row&, const ExportInput& in) { return flag(in.registry(), "NOVOEND"); }

// Zero I13_38 with zero I13_36 gives "SSI", zero I13_38 alone "IAP", and any non-zero I13_38
// "IAR".
Value outcome(const Row&, const ExportInput& in) {
  const bool no_refund = in.summary().number("I13_38").is_zero();
  const bool nothing_to_pay = in.summary().number("I13_36").is_zero();
  return std::string(no_refund && nothing_to_pay ? "SSI" : no_refund ? "IAP" : "IAR");
}

Value model(const Row&, const ExportInput& in) { return flag(in.registry(), "USAPADRAO"); }

// DECFINAL "S" takes precedence and gives "E" even when DECSAIDA is also "S"; otherwise DECSAIDA
// "S" gives "S" and anything else "A".
Value kind(const Row&, const ExportInput& in) {
  if (in.summary().text("DECFINAL") == "S") return std::string("E");
  return std::string(in.summary().text("DECSAIDA") == "S" ? "S" : "A");
}

// Every computed value here ignores the row passed in and reads the registry or summary; the array
// order is the order the attributes are written.
constexpr Attr kIdentification[] = {
    {"cpf", Form::cpf, "CPF", nullptr, From::registry},
    {"dataUltimoAcesso", Form::literal, {}, written_moment},
    {"declaracaoRetificadora", Form::literal, {}, amending},
    {"enderecoDiferente", Form::literal, {}, new_address},
    {"exercicio", Form::literal, "2015"},
    {"inUtilizouAPP", Form::literal, "0"},
    {"inUtilizouAssistidaFontePagadora", Form::literal, "0"},
    {"inUtilizouAssistidaPlanoSaude", Form::literal, "0"},
    {"inUtilizouOnLine", Form::literal, "0"},
    {"inUtilizouPGD", Form::literal, "1"},
    {"inUtilizouRascunho", Form::literal, "0"},
    {"inUtilizouSalvarRecuperarOnLine", Form::literal, "0"},
    {"nome", Form::clean, "NOMECONTR", nullptr, From::registry},
    {"numReciboDecRetif", Form::text, "NRORECIBO", nullptr, From::registry},
    {"numeroReciboDecAnterior", Form::text, "RECIBOANT", nullptr, From::registry},
    {"prepreenchida", Form::literal, "0"},
    {"resultadoDeclaracao", Form::literal, {}, outcome},
    {"tipoDeclaracao", Form::literal, {}, model},
    {"tipoDeclaracaoAES", Form::literal, {}, kind},
    {"tpIniciada", Form::literal, "1"},
    {"transmitida", Form::literal, "0"},
    {"versaoBeta", Form::literal, "N"},
};

}  // namespace

// Only attributes are written, not an element, so callers supply the tag around them.
void write_identification(XmlWriter& w, const ExportInput& in) {
  write_attrs(w, kIdentification, in.registry(), in, false);
}

// The same table, named IDENTIF and with source 0.
SectionTable identification_table() { return {"IDENTIF", 0, kIdentification}; }

}  // namespace kx::exchange
