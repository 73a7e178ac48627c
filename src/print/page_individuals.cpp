// Page 17: the monthly items received from individuals and the cash-book expenses, the holder's
// then each dependant's.
#include <algorithm>
#include <array>

#include "base/text.h"
#include "print/front_sections.h"
#include "ui/text_helpers.h"

namespace kx::print::front {
namespace {

// Receipts (income kind "F") or cash-book expenses ("L"), with their titles.
struct Block {
  std::string_view kind;
  std::string_view holder_title;
  std::string_view dependant_title;
};
constexpr Block kReceipts = {"F", "Rendimento recebido de pessoa fisica pelo titular",
                             "Rendimento recebido de pessoa fisica pelo dependente"};
constexpr Block kExpenses = {"L", "Despesas do Livro caixa pagas pelo titular",
                             "Despesas do Livro caixa pagas pelo dependente"};

constexpr std::array<int, 4> kMonthAt = {0, 19, 38, 57};

// The rows of the block's kind of one person: the holder (`dependant` blank) or a dependant.
std::vector<const store::Row*> items(const DeclarationPrint& d, const Block& block,
                                     std::string_view dependant) {
  std::vector<const store::Row*> rows = income_rows(d, block.kind);
  std::erase_if(rows, [&](const store::Row* row) { return row->text("I1_8") != dependant; });
  return rows;
}

void block_title(Page& page, std::string_view title) {
  page.say(1, title);
  page.skip();
  page.line(page.LIN_DIV1());
}

// LISTA_PF: the block's title, then each item with its twelve months.
void list(Page& page, std::string_view title, const std::vector<const store::Row*>& rows) {
  block_title(page, title);
  for (const store::Row* row : rows) {
    page.say(1, row->text("I1_2"));
    page.say(61, row->number("I1_4"));
    page.skip();
    for (int month = 1; month <= 12; ++month) {
      const int at = kMonthAt[static_cast<std::size_t>((month - 1) % 4)];
      page.say(at, ui::TRAZ_MES(month).substr(0, 3));
      page.say(at + 4, row->number("I1_4" + text::strzero(month, 2)));
      if (month % 4 == 0) page.skip();
    }
    page.line(page.LIN_DIV1());
    if (page.PULA_PAG(4)) block_title(page, title);
  }
}

}  // namespace

void individual_items(Page& page, const DeclarationPrint& d, const PageSelection& s) {
  std::vector<Block> blocks;
  if (s.page17 != 2) blocks.push_back(kReceipts);
  if (s.page17 != 1) blocks.push_back(kExpenses);

  std::vector<std::string> dependants;  // in order of first appearance
  bool any = false;
  for (const Block& block : blocks)
    for (const store::Row* row : income_rows(d, block.kind)) {
      any = true;
      const std::string cpf_digits = row->text("I1_8");
      if (!cpf_digits.empty() &&
          std::find(dependants.begin(), dependants.end(), cpf_digits) == dependants.end())
        dependants.push_back(cpf_digits);
    }
  if (!any) return;

  page.CABEC_PAG();
  for (const Block& block : blocks)
    if (const auto rows = items(d, block, ""); !rows.empty()) list(page, block.holder_title, rows);
  for (const Block& block : blocks)
    for (const std::string& dependant : dependants) {
      const auto rows = items(d, block, dependant);
      if (rows.empty()) continue;
      page.say(1, "Dependente CPF ");
      page.say(16, cpf(dependant));
      page.skip();
      page.line(page.LIN_DIV1());
      list(page, block.dependant_title, rows);
    }
}

}  // namespace kx::print::front
