// The screens of the taxpayer lists over the registry of the current folder (slot 9): the list in
// its three orders with the folder's totals, the rural-only list, the two-column name search, the
// details and the pending items of a row, the corrected-tax list and the marking lists.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "declaration/lookup.h"
#include "declaration/taxpayer_list.h"
#include "entry/session.h"

namespace kx::declaration {

struct ListChoice {
  std::string cpf, name;  // the row chosen; name CP850 without trailing blanks
};

// GERAL1 / GERAL5 / GERAL4 (and SO_MVN with `rural_only`): the list in `order` starting at the
// registry's current row, the rows before it filling the window above it, or at the first row
// of the order when the registry is at its end; Enter chooses. The registry is back in CPF order, without filter,
// afterwards. F6 and F11 open the details and pending items of the row when `row_views`.
std::optional<ListChoice> GERAL(entry::Session& s, ListOrder order, bool rural_only = false,
                                bool row_views = true);

// The list of a run over taxpayers chosen one at a time: GERAL from the registry's current row
// (its first row when at the end) in name order, with the status line of the taxpayer prompt's
// lists. Enter hands the row to `chosen`, then the list opens again on that taxpayer, in the
// order shown last; F7 runs the folder dialog (`choose_folder`) and opens the list on the
// folder current afterwards; F8 shows only, or no longer only, the rows with rural activity;
// Esc ends. The registry is back in CPF order and the status line as it was.
void pick_taxpayers(entry::Session& s, const std::function<void(const ListChoice&)>& chosen,
                    const std::function<void()>& choose_folder);

// BNOME2: soft seek of `name` (upper-cased) in name order; when no name starts with it, the
// two-column list opens at the nearest row. The choice is the row the registry is on
// afterwards; nullopt for an empty registry. The registry is back in CPF order.
std::optional<ListChoice> BNOME2(entry::Session& s, std::string_view name);

// The taxpayer list of a lookup from an entry field (`field` "M->CPF", "M->NOMECONTR",
// "M->CPF1", "M->CPF2", "M->CPFEMAIL", "M->CPFSAC", "M->DIRCONJU"; mode 1: the two-column name
// list) over the current folder's registry, starting at the field's value. "M->CPFSAC" has its
// own list of names, CPFs and fees; typed characters search only in the lists of "M->CPF",
// "M->NOMECONTR", "M->CPF1", "M->CPF2" and "M->DIRCONJU". Enter chooses: the field gets the CPF
// ("M->NOMECONTR": the name; "M->DIRCONJU" keeps its folder) and the choice gives CPF1 / CPF2,
// CPFEMAIL and CEMAIL_ENV (EMAIL), CPFSAC, NOMESAC (the name's first 30 characters) and
// VALORDOC (VALOREC), or CPFCONJU, as the field asks; those that are globals are set, and
// CPFSAC, NOMESAC and VALORDOC are also the row fields of the edited row (the bank slip).
// The registry keeps the order, position and filter it had; one opened here is closed again.
std::optional<LookupChoice> taxpayer_lookup(Lookup& lookup, std::string_view field,
                                            const LookupRequest& request, int mode);

// MOS_DETAL: the details of the registry's current row until Esc.
void MOS_DETAL(entry::Session& s);

// MOS_PEND: the notes of the registry's current row until Esc, edited in the folder's notes
// table under its locks; only shown, after a message, while the registry marks the declaration
// open on a terminal.
void MOS_PEND(entry::Session& s);

// The descriptions of the status codes of the status table (none when it cannot be opened).
std::map<int, std::string> status_descriptions(entry::Session& s);

// A marking list (51, 53, 54, 55 over the registry in slot 9, 56 over the imported taxpayers in
// slot 70, with the count of rows that have a CPF): the operator marks rows with "S" in IMPRE
// (typed on the mark column, written under the row's lock); Alt-= or Alt with the keypad "+"
// marks every row (list 54: only the rows with more than one quota or month of some slip),
// Alt-- or Alt with the keypad "-" unmarks every row, both under the table's lock; F1/F2 order
// by name/CPF, F3 (list 51) by status; Esc ends. The marks stay in the table, which is back in
// the order it had. `mark_heading`
// heads the mark column of list 51 ("Elim." for the deletion, "Trans" otherwise).
void marking_list(entry::Session& s, int list, std::string_view mark_heading = "Trans");

// IMPCORRIG: the corrected-tax list of the folder, made in the corrected-tax table (held
// exclusively) and shown until Esc; refused with a message before May 2015, with an outdated
// SELIC register or while another terminal has the table.
void IMPCORRIG(entry::Session& s);

}  // namespace kx::declaration
