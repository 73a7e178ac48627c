// The taxpayer's identification, and the inventory's or the attorney's on a final estate or a
// departure declaration.
#include <string>

#include "base/text.h"
#include "print/front_sections.h"
#include "ui/picture.h"

namespace kx::print::front {
namespace {

// Shared by the three receipt numbers printed in IDENTIFICA.
constexpr std::string_view kReceiptMask = "@R 99.99.99.99.99-99";

// Shadows print::masked so callers pass a field name; the raw stored text is what gets masked.
std::string masked(const DeclarationPrint& d, std::string_view field, std::string_view mask) {
  return print::masked(d.raw(field), mask);
}

// The person acting for the taxpayer: CPF, name and address.
void representative(Page& page, const DeclarationPrint& d) {
  page.say(0, "CPF");
  page.say(5, cpf(d.raw("CPFINVENT")));
  page.say(21, "Nome");
  page.say(26, d.text("NOMINVENT"));
  page.skip();
  page.say(0, "Endereco");
  page.say(9, d.text("ENDINVENT"));
  page.skip();
}

void judicial_decision(Page& page, const DeclarationPrint& d) {
  page.line("INFORMACOES SOBRE A DECISAO JUDICIAL");
  page.line(page.LIN_DIV1());
  page.say(0, "Nro processo judicial");
  page.say(22, d.text("NROPROCES"));
  page.say(48, "Comarca");
  page.say(56, d.text("COMARCA"));
  page.skip();
  page.say(0, "Identificacao da Vara Civel");
  page.say(28, d.text("VARACIVIL"));
  page.say(53, "UF");
  page.say(56, d.text("UFPROCES"));
  page.skip();
  page.say(0, "Data da decisao Judicial");
  page.say(26, d.date("DATAPARTI"));
  page.say(37, "Data do transito em Julgado");
  page.say(65, d.date("DATADECIS"));
  page.skip();
}

void public_deed(Page& page, const DeclarationPrint& d) {
  page.line("INFORMACOES SOBRE A ESCRITURA PUBLICA");
  page.line(page.LIN_DIV1());
  page.say(0, "CNPJ do Cartorio");
  page.say(17, masked(d, "CNPJCARTO", "@r 99.999.999/9999-99"));
  page.say(40, "Data da Lavratura ");
  page.say(59, d.date("DATALAVRA"));
  page.skip();
  page.say(0, "Nome do Cartorio");
  page.say(17, first(d.summary, "NOMECARTO", 63));
  page.skip();
  page.say(0, "Livro ");
  page.say(7, d.number("LIVRCARTO"), "@ 9999999");
  page.say(16, "Folha ");
  page.say(22, d.number("FOLHCARTO"), "@ 9999999");
  page.skip();
  page.say(0, "Municipio ");
  page.say(10, d.text("MUNICARTO"));
  page.say(41, "UF ");
  // The deed's UF comes from UFPROCES, the same field the judicial decision prints.
  page.say(44, d.text("UFPROCES"));
  page.skip();
}

}  // namespace

void IDENTIFICA(Page& page, const DeclarationPrint& d, const PageSelection& s) {
  // UF "EX" swaps the UF column for country and embassy codes and renames the CEP and DDD labels.
  const bool abroad = d.is("UF", "EX");
  page.line("IDENTIFICACAO DO CONTRIBUINTE");
  page.line(kCondensed, page.LIN_DIV2());

  page.say(0, "CPF:");
  page.say(6, cpf(d.CPF));
  page.say(38, "Nome:");
  page.say(43, d.text("NOMECONTR"));
  page.say(102, "Status:");
  page.say(109, d.number("ESTATUS"), "@z 99");
  page.say(112, d.text("NOMEAG"));
  page.skip();

  page.say(0, "Data de nascimento:");
  page.say(20, d.date("NASCIMENTO"));
  page.say(38, "Titulo Eleitoral:");
  page.say(55, masked(d, "TITULO", "@R !!!!!!!!!!!-!!"));
  page.skip();

  page.say(0, "Houve mudanca de endereco?");
  page.say(27, sim_nao(d.is("NOVOEND", "S")));
  page.skip();

  page.say(0, "Endereco:");
  page.say(9, d.text("TIPOEND") + "  " + d.text("ENDERECO") + "  ,  " + d.text("NUMERO"));
  page.say(94, "Complemento:");
  page.say(106, d.text("COMPLEM"));
  page.skip();

  page.say(0, "Bairro/Distrito:");
  page.say(16, d.text("BAIRRO"));
  page.say(38, "Municipio:");
  page.say(48, d.text("MUNICIPIO"));
  if (abroad) {
    page.say(107, "Pais:");
    page.say(112, d.text("CODPAIS"));
    page.say(116, "Cod. Ext:");
    page.say(125, d.text("CODEMB"));
  } else {
    page.say(120, "UF:");
    page.say(124, d.text("UF"));
  }
  page.skip();

  page.say(0, abroad ? "ZIP:" : "CEP:");
  page.say(6, masked(d, "CEP", "@r 99999-999"));
  page.say(38, abroad ? "DDI/Telefone:" : "DDD/Telefone:");
  // When DDDTEL does not parse as a number, a default-constructed Decimal is printed instead.
  page.say(53, Decimal::parse(d.raw("DDDTEL")).value_or(Decimal()), "@z ##99");
  page.say(58, masked(d, "TELEFO", "@R #9999-9999"));
  page.skip();

  page.say(0, "Correio Eletronico(e-mail):");
  page.say(27, d.text("EMAIL"));
  page.skip();

  page.say(0, "Natureza da ocupacao:");
  page.say(21, masked(d, "CODAT", "99"));
  page.say(28, d.text("DESCRAT"));
  page.skip();

  page.say(0, "Ocupacao principal:");
  page.say(19, masked(d, "CDPRO", "999"));
  page.say(28, d.text("OCUPACAO"));
  page.skip();

  page.say(0, d.final_estate() ? "CPF do Meeiro:" : "  CPF conjuge:");
  page.say(15, cpf(d.raw("CPFCONJU")));
  page.say(54, "Retificadora?");
  // The previous receipt number appears only on a rectifying declaration.
  if (d.is("RETIFICA", "S")) {
    page.say(68, "SIM");
    page.say(72, "Numero do recibo da declaracao anterior:");
    page.say(112, masked(d, "NRORECIBO", kReceiptMask));
  } else {
    page.say(68, "NAO");
  }
  page.skip();

  page.say(0, "Numero do ultimo recibo de 2014:");
  page.say(34, masked(d, "RECIBOANT", kReceiptMask));
  page.say(53, "Numero do recibo de 2015:");
  page.say(79, masked(d, "RECIBOATU", kReceiptMask));
  page.skip();

  // The bank line needs USAPADRAO "N" and, in addition, QUEPAG 1 or 9 or item1(s) being false.
  if (d.is("USAPADRAO", "N") && (s.QUEPAG == 1 || s.QUEPAG == 9 || !item1(s))) {
    page.say(0, "Banco");
    page.say(7, masked(d, "BANCO", "@R ###"));
    page.say(12, "Agencia");
    page.say(21, masked(d, "AGENCIA", "@R #####-#"));
    page.say(32, "Conta para credito");
    page.say(51, masked(d, "CONTACO", "@R !!!!!!!!!!!!!-!!"));
    page.say(68, "Deb. Automatico");
    page.say(84, sim_nao(d.is("DEBITAUT", "S")));
    page.skip();
  }
  page.line(kCondensed, page.LIN_DIV2());
}

void estate_block(Page& page, const DeclarationPrint& d) {
  page.line(kNormal, "ESPOLIO");
  page.line(page.LIN_DIV1());
  page.line("INDENTIFICACAO DO INTERESSADO COMO PODERES DE INVENTARIANTE");
  representative(page, d);
  if (d.is("DECJUDI", "S"))
    judicial_decision(page, d);
  else
    public_deed(page, d);
  page.skip();
}

// DATADECIS, the judicial block's transit date, is reused here as the residency date.
void departure_block(Page& page, const DeclarationPrint& d) {
  page.line(kNormal, "SAIDA");
  page.line(page.LIN_DIV1());
  page.line("INDENTIFICACAO DO PROCURADOR");
  representative(page, d);
  page.say(0, "Data da caracterizacao da condicao de nao residente");
  page.say(59, d.date("DATASAIDA"));
  page.skip();
  page.say(0, "Data da caracterizacao da condicao de residente no pais");
  page.say(59, d.date("DATADECIS"));
  page.skip();
  // The second skip leaves a blank line after the block.
  page.skip();
}

}  // namespace kx::print::front
