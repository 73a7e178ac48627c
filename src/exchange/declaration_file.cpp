/*
 * Builds the declaration document in memory. It writes the XML declaration and a root element with
 * namespace, class and save-time attributes. The section writers then append their parts in the
 * fixed order of the calls below, through one Writing that also gathers warnings into the file.
 * The writer's buffer is taken last.
 */
#include "exchange/declaration_file.h"

namespace kx::exchange {

std::string moment(const DateTime& t) {
  char buf[9];
  return t.date.dmy() + " " + std::string(t.time_text(buf));
}

DeclarationFile declaration_file(const ExportInput& in) {
  DeclarationFile file;
  XmlWriter w;
  Writing out{w, in, file.warnings};
  w.declaration();
  w.start("classe");
  w.attr("xmlns", kDeclarationNamespace);
  w.attr("classeJava", "serpro.ppgd.irpf.DeclaracaoIRPF");
  w.attr("dataHoraSalvamento", moment(in.written));
  w.open();
  write_taxpayer(out);
  write_people(out);
  write_income(out);
  write_heirs(out);
  write_payments(out);
  write_assets(out);
  write_estate(out);
  write_summary(out);
  write_departure(out);
  write_variable_income(out);
  write_rural(out);
  write_capital_gains(out);
  write_foreign_currency(out);
  w.start("copiaIdentificador");
  write_identification(w, in);
  w.end("classe");
  file.bytes = w.take();
  return file;
}

}  // namespace kx::exchange
