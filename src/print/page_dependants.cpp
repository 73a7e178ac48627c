// Dependants, alimony recipients and heirs.
#include <algorithm>

#include "print/front_sections.h"

namespace kx::print::front {
namespace {

// Relation codes: below 98 a dependant, 98 a recipient abroad, 99 one in Brazil, 100 an heir.
constexpr int kRecipientAbroad = 98;
constexpr int kRecipientInBrazil = 99;
// is_heir compares with >=, so every code from 100 upward counts as an heir.
constexpr int kHeir = 100;

// The stored number is converted with to_int and then cast to int; every test below works on this
// value.
int code(const store::Row& row) { return static_cast<int>(row.number("CODIDEPEN").to_int()); }
bool is_heir(const store::Row& row) { return code(row) >= kHeir; }
// Only the exact codes 98 and 99 count. Code 97 is not a recipient here, although
// in_recipients_list accepts it.
bool is_recipient(const store::Row& row) {
  return code(row) == kRecipientAbroad || code(row) == kRecipientInBrazil;
}
// The recipients' list shows code 97 too, which the dependants' list also shows.
bool in_recipients_list(const store::Row& row) {
  return code(row) >= kRecipientAbroad - 1 && code(row) <= kRecipientInBrazil;
}

// The title is set in normal print and the divider switches to condensed, so the lines that follow
// are condensed.
void title(Page& page, std::string_view text) {
  page.line(kNormal, text);
  page.line(kCondensed, page.LIN_DIV2());
}

// The headings are condensed on their own, as they also open a continued page.
void dependants_heading(Page& page) {
  page.line(kCondensed,
            placed({{0, "CODIGO"}, {30, "NOME"}, {85, "DATA DE NASCIMENTO"}, {119, "CPF"}}));
  page.line(page.LIN_DIV2());
}

void recipients_heading(Page& page) {
  page.line(kCondensed,
            placed({{1, "NOME"}, {70, "RESIDENTE"}, {85, "DATA DE NASCIMENTO"}, {119, "CPF"}}));
  page.line(page.LIN_DIV2());
}

// Heirs and codes 98 and 99 are skipped. Every other code, 97 included, is listed here.
void dependants(Page& page, const DeclarationPrint& d) {
  dependants_heading(page);
  for (const store::Row& row : d.dependants) {
    if (is_heir(row) || is_recipient(row)) continue;
    page.say(5, row.number("CODIDEPEN"), "@z 99");
    page.say(11, row.text("NOMEDEPEN"));
    page.say(90, row.date("DATADEPEN"));
    page.say(117, cpf(row.raw("CPFDEPEN")));
    page.skip();
    // Past kListLastLine the list closes with a divider, and the heading is repeated on the next
    // page.
    if (page.QLIN > kListLastLine)  // CABEC_PAG(2)
      continue_list(page, [&] { page.line(page.LIN_DIV2()); }, [&] { dependants_heading(page); });
  }
}

void recipients(Page& page, const DeclarationPrint& d) {
  page.PULA_PAG(5);
  title(page, "ALIMENTANDOS");
  // The test uses is_recipient. A list whose only candidates have code 97 therefore prints "Sem
  // informacoes" rather than those rows.
  if (std::none_of(d.dependants.begin(), d.dependants.end(), is_recipient)) {
    page.line("Sem informacoes");
  } else {
    recipients_heading(page);
    for (const store::Row& row : d.dependants) {
      if (!in_recipients_list(row)) continue;
      page.say(1, row.text("NOMEDEPEN"));
      // Code 97 rows show "No Brasil", since only 98 selects "No Exterior".
      page.say(70, code(row) == kRecipientAbroad ? "No Exterior" : "No Brasil");
      page.say(90, row.date("DATADEPEN"));
      page.say(117, cpf(row.raw("CPFDEPEN")));
      page.skip();
      // The footer is nullptr, so unlike the dependants' list no divider closes the page before
      // the heading is repeated.
      if (page.QLIN > kListLastLine)  // CABEC_PAG(7)
        continue_list(page, nullptr, [&] { recipients_heading(page); });
    }
  }
  page.line(page.LIN_DIV2());
}

void heirs(Page& page, const DeclarationPrint& d) {
  page.PULA_PAG(5);
  title(page, "HERDEIROS");
  if (std::none_of(d.dependants.begin(), d.dependants.end(), is_heir)) {
    page.line("Sem informacoes");
  } else {
    page.say(1, "CPF/CNPJ");
    page.say(50, "NOME");
    page.skip();
    page.line(page.LIN_DIV2());
    for (const store::Row& row : d.dependants) {
      if (!is_heir(row)) continue;
      // CPFHERDE is printed as stored text, without the cpf() formatting used for the other lists,
      // because it may hold a CPF or a CNPJ.
      page.say(1, row.text("CPFHERDE"));
      page.say(50, row.text("NOMEDEPEN"));
      page.skip();
    }
  }
  page.line(page.LIN_DIV2());
}

}  // namespace

// Recipients are included along with dependants; only heirs are left out. The order follows
// d.dependants.
std::vector<std::string> dependant_names(const DeclarationPrint& d) {
  std::vector<std::string> names;
  for (const store::Row& row : d.dependants)
    if (!is_heir(row)) names.push_back(row.text("NOMEDEPEN"));
  return names;
}

void LISTA_DEPEN(Page& page, const DeclarationPrint& d) {
  page.PULA_PAG(6);
  title(page, "DEPENDENTES ");
  // With no rows at all, each section gets its own "Sem informacoes" in the same order as the
  // filled path. HERDEIROS is again shown only for a final estate.
  if (d.dependants.empty()) {
    page.line("Sem informacoes");
    page.line(page.LIN_DIV2());
    title(page, "ALIMENTANDOS");
    page.line("Sem informacoes");
    if (d.final_estate()) {
      title(page, "HERDEIROS");
      page.line("Sem informacoes");
    }
    return;
  }
  // The dependants' heading is printed even when every row is a heir or a recipient.
  dependants(page, d);
  recipients(page, d);
  if (d.final_estate()) heirs(page, d);
}

}  // namespace kx::print::front
