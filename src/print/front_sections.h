// The sections of the declaration's pages 1, 2 and 17, and what they share: whose income rows a
// section lists, the continuation of a list on the next page, a CPF as printed.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "print/declaration_print.h"
#include "print/page.h"

namespace kx::print::front {

// A list whose line passes this one goes on on the next page.
inline constexpr int kListLastLine = kPageLines - 1;

inline bool item1(const PageSelection& s) { return s.QUEIMP == 1; }

// An 11-digit CPF as "999.999.999-99".
std::string cpf(std::string_view digits);
std::string sim_nao(bool yes);  // "SIM" / "NAO"
// Texts at their columns of one line, as one text: a line that starts with a control string
// keeps its columns as printed.
struct Placed {
  int column;
  std::string_view text;
};
std::string placed(std::initializer_list<Placed> texts);
// The first `n` characters of a text field, trimmed.
std::string first(const store::Row& row, std::string_view field, std::size_t n);

// Sections list the holder's rows first, then the dependants'.
enum class Whose { holder, dependants };
inline constexpr Whose kWhose[] = {Whose::holder, Whose::dependants};

// The income rows of one kind (I1_1) in print order.
std::vector<const store::Row*> income_rows(const DeclarationPrint& d, std::string_view kind);
// The rows of income from companies, of the holder ("J") or of the dependants ("D").
std::vector<const store::Row*> company_rows(const DeclarationPrint& d, Whose whose);
Decimal total(const std::vector<const store::Row*>& rows, std::string_view field);

// CABEC_PAG(kind) of a list: `close` ends the section on this page, then the page break, the
// page header and `heading` again.
void continue_list(Page& page, const std::function<void()>& close,
                   const std::function<void()>& heading);

// Page 1.
void IDENTIFICA(Page& page, const DeclarationPrint& d, const PageSelection& s);
void estate_block(Page& page, const DeclarationPrint& d);
void departure_block(Page& page, const DeclarationPrint& d);
void LISTA_DEPEN(Page& page, const DeclarationPrint& d);
void TRIBUPJ_companies(Page& page, const DeclarationPrint& d, const PageSelection& s);
// One monthly table of income from individuals and abroad; `row` null: the holder without one.
void QUADRO2(Page& page, const DeclarationPrint& d, const PageSelection& s, const store::Row* row);

// Page 2.
void exempt_income(Page& page, const DeclarationPrint& d);
void exclusive_income(Page& page, const DeclarationPrint& d);
void TRIBUPJ_suspended(Page& page, const DeclarationPrint& d);
void TRIBUPJ_cumulative(Page& page, const DeclarationPrint& d);
// The names of the dependants and alimony recipients in table order (heirs left out): a
// payment's person number I6_6 counts in this list.
std::vector<std::string> dependant_names(const DeclarationPrint& d);
// The payments with codes from..to; `range_only` (CSOPAG "N"): nothing when there is none, and
// on a page of their own. Whether anything was printed.
bool REL_PAGAMENTO(Page& page, const DeclarationPrint& d, int from, int to, bool range_only);

// Page 17: the receipts from individuals and the cash-book expenses that PageSelection::page17
// chooses, each kind listed once; nothing when the choice has no item.
void individual_items(Page& page, const DeclarationPrint& d, const PageSelection& s);

}  // namespace kx::print::front
