// The sections of the declaration file, in the groups the file writes them in. Each appends its
// elements to the writer and its warnings (shown to the operator; the export goes on) to the list.
#pragma once

#include <string>
#include <vector>

#include "exchange/attributes.h"
#include "exchange/export_input.h"
#include "exchange/xml_writer.h"

namespace kx::exchange {

// A warning's lines (CP850), as its message box shows them.
using Warning = std::vector<std::string>;

struct Writing {
  XmlWriter& w;
  const ExportInput& in;
  std::vector<Warning>& warnings;
};

// contribuinte
void write_taxpayer(Writing& out);
// dependentes, alimentandos, conjuge
void write_people(Writing& out);
// herdeiros
void write_heirs(Writing& out);
// espolio with escrituracaoPublica
void write_estate(Writing& out);
// saida
void write_departure(Writing& out);

// rendPJ, rendPJComExigibilidade, rendPFTitular, rendPFDependente, rendAcm, rendIsentos,
// rendTributacaoExclusiva, impostoPago
void write_income(Writing& out);
// pagamentos, doacoes
void write_payments(Writing& out);
// resumo, colecaoEstatutoCriancaAdolescente, comparativo, doacoesEleitorais
void write_summary(Writing& out);

// bens, dividas
void write_assets(Writing& out);
// rendaVariavel, rendaVariavelDependente, fundosInvestimentos, fundosInvestimentosDependente
void write_variable_income(Writing& out);
// atividadeRural
void write_rural(Writing& out);
// ganhosDeCapital
void write_capital_gains(Writing& out);
// moedaEstrangeira
void write_foreign_currency(Writing& out);

// The identification attributes (IDENTIF), the last one closing the element with "/>"; the
// caller has written the tag's start ("<item", "<copiaIdentificador", ...).
void write_identification(XmlWriter& w, const ExportInput& in);

// Every section's attribute tables, for the test against the layouts.
SectionTable identification_table();  // IDENTIF
std::vector<SectionTable> people_tables();
std::vector<SectionTable> income_tables();
std::vector<SectionTable> summary_tables();
std::vector<SectionTable> asset_tables();
std::vector<SectionTable> gain_tables();

}  // namespace kx::exchange
