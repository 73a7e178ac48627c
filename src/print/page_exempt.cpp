// Exempt income and income taxed exclusively at source: the lines of the summary with the
// detail lists of the income items behind them.
#include <array>
#include <span>

#include "base/cp850.h"
#include "base/text.h"
#include "print/front_sections.h"

namespace kx::print::front {
namespace {

// A line of the summary: its label, and the detail list (TRIBUPJ number, 0 for none) of the
// income-item field behind it.
struct IncomeLine {
  std::string_view label;
  // 0 means the line has no detail list, and field is then empty.
  int detail;
  std::string_view field;
};

constexpr std::array<IncomeLine, 24> kExemptLines = {{
    {"01.Bolsa de Estudo que nao representa Vantagem ou Servico      ", 1, "I1_29"},
    {"02.Capital ou Premio de seguro pago por morte ou invalidez     ", 0, ""},
    {"03.Indenizacoes por rescisao ou acidentes de trabalho,PDV, FGTS", 2, "I1_30"},
    {"04.Lucro venda bens de peq.valor,ou unico imovel, reducao ganho", 0, ""},
    {"05.Lucros e dividendos recebidos pelo titular e dependentes    ", 3, "I1_15"},
    {"06.Parcela isenta da reserva remunerada/aposentad.Maior 65 anos", 4, "I1_17"},
    {"07.Pensao,aposentadoria ou reforma por molestia grave/invalidez", 5, "I1_18"},
    {"08.Rendimentos de caderneta de poupanca e letras hipotecarias  ", 6, "I1_37"},
    {"09.Rendimentos de Socio ou Titular de ME ou EPP exceto ProLabor", 7, "I1_16"},
    {"10.Transferencia patrimonial  - doacoes e heranças             "_cp, 8, "I1_23"},
    {"11.Parcela isenta correspondente a atividade rural             ", 0, ""},
    {"12.IR de anos anteriores compensado judicialmente nesse ano    ", 9, "I1_31"},
    {"13.75% rend. recebido por servidor no exterior convertido R$   ", 10, "I1_13"},
    {"14.Incorporacao de reservas ao capital/Bonificação em acoes    "_cp, 11, "I1_14"},
    {"15.Bolsa de estudo recebida como doacao por Medico residente   ", 12, "I1_24"},
    {"16.Beneficios indiretos voluntario FIFA na org. copa 2014      ", 13, "I1_25"},
    {"17.Transferencia patrimonial- meacoes,dissolucao soc.conjugal  ", 14, "I1_26"},
    {"18.Ganhos liquido em mercado a vista na bolsa ate 20mil ao mes ", 15, "I1_27"},
    {"19.Ganhos liquido em ouro, ativo financeiro ate 20mil ao mes   ", 16, "I1_28"},
    {"20.Recuperação de prejuizos em Renda Variável                  "_cp, 0, ""},
    {"21.Rendimentos bruto ate 90% transp. carga,trator,terraplan.   ", 0, ""},
    {"22.Rendimentos bruto ate 40% transporte de passageiros         ", 0, ""},
    {"23.Restituicao do imposto de renda de anos anteriores          ", 0, ""},
    {"24.Outros                                                      ", 17, "I1_9"},
}};

// Only four of these lines have detail lists, numbered 18 to 21.
constexpr std::array<IncomeLine, 10> kExclusiveLines = {{
    {"01.Decimo terceiro salario do Titular", 0, ""},
    {"02.Ganhos de capital na alienacao de bens e ou direitos", 0, ""},
    {"03.Ganhos liquidos em renda variavel(bolsa,mercadorias,futuros)", 0, ""},
    {"04.Rendimentos de aplicacoes financeiras", 18, "I1_38"},
    {"05.Rendimentos recebido acumuladamente pelo titular", 0, ""},
    {"06.Decimo terceiro salario dos Dependentes", 0, ""},
    {"07.Rendimentos recebido acumuladamente pelos dependentes", 0, ""},
    {"08.Juros Sobre Capital Próprio"_cp, 19, "I1_32"},
    {"09.Participação nos Lucros e Resultados"_cp, 20, "I1_33"},
    {"10.Outros ", 21, "I1_34"},
}};

// A section of page 2: its title, the summary fields of its lines (prefix + line number) and of
// its total.
struct Section {
  std::string_view title;
  std::span<const IncomeLine> lines;
  std::string_view value_prefix;
  std::string_view total;
};
// The total is read from its own field, not summed from the lines.
constexpr Section kExempt = {"RENDIMENTOS ISENTOS E NAO-TRIBUTAVEIS", kExemptLines, "I3_", "I13_44"};
constexpr Section kExclusive = {"RENDIMENTOS SUJEITOS A TRIBUTACAO EXCLUSIVA /DEFINITIVA",
                                kExclusiveLines, "I4_", "I13_45"};

void section_title(Page& page, const Section& section) {
  page.say(0, section.title);
  page.say(61, "(Valores em Reais)");
  page.skip();
  page.line(kNormal, page.LIN_DIV1());
}

// Detail lists 14-16 name only the person; 17 and 21 add the item's description.
bool person_only(int detail) { return detail >= 14 && detail <= 16; }
bool described(int detail) { return detail == 17 || detail == 21; }

// The person-only lists show just a CPF column; every other list adds CNPJ and paying source.
void detail_heading(Page& page, int detail) {
  page.line(person_only(detail)
                ? "                                  CPF                               VALOR"
                : "  CPF           CNPJ               Fonte Pagadora                    VALOR");
}

// TRIBUPJ(1..21): the income items of the line's field, the holder's then the dependants'.
void detail_list(Page& page, const DeclarationPrint& d, const Section& section,
                 const IncomeLine& line) {
  // The heading is printed once per summary line, before the first group whose total is non-zero,
  // whether that group is the holder's or the dependants'.
  bool headed = false;
  for (Whose whose : kWhose) {
    const std::vector<const store::Row*> rows = company_rows(d, whose);
    // A group totalling zero is skipped whole. Inside a non-zero group, rows of 0 or less are
    // dropped one by one at 475.
    if (total(rows, line.field).is_zero()) continue;
    if (!headed) detail_heading(page, line.detail);
    headed = true;
    for (const store::Row* row : rows) {
      const Decimal value = row->number(line.field);
      if (value <= 0) continue;
      // Holder rows carry the declaration's CPF, and dependants' rows their own I1_8.
      const std::string person = cpf(whose == Whose::holder ? d.CPF : row->raw("I1_8"));
      if (person_only(line.detail)) {
        page.say(37, person);
      } else {
        page.say(0, person);
        page.say(16, row->text("I1_3"));
        page.say(35, first(*row, "I1_2", 30));
      }
      page.say(65, value);
      page.skip();
      if (described(line.detail)) {
        page.say(0, " Descricao:");
        page.say(14, row->text("I1_35"));
        page.skip();
      }
      // When PULA_PAG reports a page break, the section title and the detail heading are repeated
      // so the list reads as continued.
      if (page.PULA_PAG(3)) {
        section_title(page, section);
        detail_heading(page, line.detail);
      }
    }
  }
}

void income_lines(Page& page, const DeclarationPrint& d, const Section& section) {
  page.PULA_PAG(5);
  section_title(page, section);
  for (std::size_t i = 0; i < section.lines.size(); ++i) {
    const IncomeLine& line = section.lines[i];
    page.say(0, line.label);
    // For example, the fourth line of kExclusive (i = 3) reads "I4_04".
    page.say(64, d.number(std::string(section.value_prefix) + text::strzero(long(i + 1), 2)));
    page.skip();
    if (line.detail != 0) detail_list(page, d, section, line);
    // The page check comes after the line and its whole detail list, so a list never breaks
    // between its line and its first item.
    if (page.PULA_PAG(4)) section_title(page, section);
  }
  page.say(0, "TOTAL");
  page.say(64, d.number(section.total));
  page.skip();
}

}  // namespace

void exempt_income(Page& page, const DeclarationPrint& d) {
  income_lines(page, d, kExempt);
  // Only the exempt section closes with a divider; exclusive_income ends at its total.
  page.line(kNormal, page.LIN_DIV1());
}

void exclusive_income(Page& page, const DeclarationPrint& d) { income_lines(page, d, kExclusive); }

}  // namespace kx::print::front
