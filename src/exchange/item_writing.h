// What the sections share: items whose values partly come from their place among the rows,
// lists with their `tipoItens`, the month names and the monthly fields.
#pragma once

#include <array>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "exchange/attributes.h"
#include "exchange/month_fields.h"

namespace kx::exchange {

// A value that only the row's place gives (its running number, its group's code).
struct Given {
  std::string_view name;
  std::string value;
};

// start(name) and the attributes of `attrs` in order, those named in `given` taking the value
// given there and those named in `skip` left out; the last one closes the tag as in write_attrs.
void write_item(XmlWriter& w, std::string_view name, std::span<const Attr> attrs, const Row& row,
                const ExportInput& in, bool children, std::initializer_list<Given> given = {},
                std::initializer_list<std::string_view> skip = {});

// `<name tipoItens="serpro.ppgd.irpf.` + type + `"`, the attributes still to come.
void start_list(XmlWriter& w, std::string_view name, std::string_view type);
// A list without attributes of its own: start_list, then ">" (children follow) or "/>".
void write_list_start(XmlWriter& w, std::string_view name, std::string_view type, bool children);

inline constexpr std::array<std::string_view, 12> kMonthNames = {
    "janeiro", "fevereiro", "marco",    "abril",   "maio",     "junho",
    "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};

// The month's name padded with blanks to 9 characters, as both its start and end tags carry it.
std::string padded_month(int month);

}  // namespace kx::exchange
