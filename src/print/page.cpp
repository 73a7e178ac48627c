/*
 * Writes declaration pages through the device: every say lands on line QLIN, line advances it, and
 * CABEC_PAG and page_break reset it to 0, which PULA_PAG combines before a section that would
 * overrun the sheet.
 */
#include "print/page.h"

#include "base/text.h"
#include "ui/picture.h"

namespace kx::print {

void Page::say(int col, std::string_view text) { device_.write_at(QLIN, col, text); }

void Page::say(int col, const Decimal& value, std::string_view mask) {
  say(col, ui::transform(value, mask));
}

void Page::say(int col, Date value) { say(col, ui::transform(value, "@D")); }

void Page::say(ControlStringNumber n, std::string_view text) {
  say(0, STRING(n) + std::string(text));
}

void Page::line(std::string_view text) {
  say(0, text);
  ++QLIN;
}

void Page::line(ControlStringNumber n, std::string_view text) {
  say(n, text);
  ++QLIN;
}

void Page::CABEC_PAG() {
  // Four rows of output, of which the CPF and kind rows each hold two texts, leave QLIN at 5 for
  // the caller.
  QLIN = 0;
  line(kNormal, LIN_DIV1());
  line("Nome: " + std::string(text::trim(header.NOMECONTR)));
  say(0, "CPF: ");
  say(6, ui::transform(std::string_view(header.CPF), kCpfMask));
  say(44, "IMPOSTO DE RENDA - PESSOA FISICA");
  skip();
  switch (header.kind) {
    case PageHeader::Kind::final_estate: say(0, "DECLARACAO DE FINAL DE ESPOLIO"); break;
    case PageHeader::Kind::departure: say(0, "DECLARACAO DE SAIDA DEFINITIVA"); break;
    case PageHeader::Kind::annual: say(0, "DECLARACAO DE AJUSTE ANUAL"); break;
  }
  say(44, "EXERCICIO 2015 Ano-Calendario 2014");
  skip();
  line(LIN_DIV1());
}

void Page::page_break() {
  ++QLIN;
  say(0, " ");
  QLIN = 0;
  device_.write_at(0, 0, "");
}

bool Page::PULA_PAG(int n) {
  // A section of n lines still fits when it ends exactly on kPageLines; with QLIN 10 and n 3 it
  // breaks only if kPageLines is below 13.
  if (QLIN + n <= kPageLines) return false;
  page_break();
  CABEC_PAG();
  return true;
}

}  // namespace kx::print
