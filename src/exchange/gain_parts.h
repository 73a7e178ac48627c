// What the pieces of ganhosDeCapital share: the sales of table 7 and their cost rows, the item
// numbers, and the kind-specific attribute tables and children of an item.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "exchange/gain_figures.h"
#include "exchange/item_writing.h"
#include "exchange/sections.h"

namespace kx::exchange::gains_file {

inline constexpr int kSales = 7, kCosts = 8;
enum Kind { real_estate = 1, movable = 2, participation = 3 };

// A row of table 7 that is a sale (not a variable-income row).
bool is_sale(const Row& row);
// The sale's Kind: TIPO_BEM 2 or 3, real estate for any other value (as the computation takes it).
int kind_of(const Row& sale);
// The cost rows of table 8 with the sale's BEM_NRO, in table order.
std::vector<const Row*> cost_lines(const Row& sale, const ExportInput& in);
// The sale's number among the sales of its kind, from 1; `sale` is a row of in.rows(7).
int item_number(const Row& sale, const ExportInput& in);
// The item number of the sale a cost row belongs to.
int item_number_of_line(const Row& line, const ExportInput& in);


// The attributes of an item of each kind, and the children written before the common tail.
std::span<const Attr> real_estate_attrs();
std::span<const Attr> movable_attrs();
std::span<const Attr> participation_attrs();
void write_real_estate_children(Writing& out, const Row& sale);
void write_movable_children(Writing& out, const Row& sale);
void write_participation_children(Writing& out, const Row& sale);
// The tables of the children: colCustoAquisicao, dadosApuracao and colGCapQuota.
std::vector<SectionTable> children_tables();

// A figure of the sale as an attribute's computed value.
template <Decimal SaleFigures::*member>
Value sale_figure(const Row& sale, const ExportInput&) {
  return sale_figures(sale).*member;
}

Value taxpayer_cpf(const Row&, const ExportInput& in);  // the 11 digits

// The permanence dates of the declaration, shared by items and declarantes.
Value permanence_start(const Row&, const ExportInput& in);
Value permanence_end(const Row&, const ExportInput& in);

}  // namespace kx::exchange::gains_file
