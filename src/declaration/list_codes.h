// Codes typed in the cells of the item lists, checked against their reference tables.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "declaration/lookup.h"
#include "entry/session.h"
#include "ui/value.h"

namespace kx::declaration {

struct CodeTable {
  int table;                     // the reference table
  std::string_view code;         // its code field
  std::string_view description;  // the field shown for a known code
  std::string_view list_field;   // the field whose lookup list offers the codes
  std::string_view row_field;    // the row field the list gives the code picked as ("": the value)
};

inline constexpr CodeTable kRelationCodes{47, "CODDEP", "DESCRICAO", "CODIDEPEN", ""};
inline constexpr CodeTable kPaymentCodes{49, "CODDES", "DESCDOA", "I6_3", ""};
// The payment code of a remembered payee.
inline constexpr CodeTable kRememberedPaymentCodes{49, "CODDES", "DESCDOA", "CODIGO", ""};
inline constexpr CodeTable kAssetCodes{46, "CODBEM", "DESCBENS", "I7_5", "I7_5"};
inline constexpr CodeTable kDebtCodes{48, "CODDIV", "DESCDIV", "I8_5", "I8_5"};
inline constexpr CodeTable kRuralAssetCodes{69, "CODBEM", "DESCBENS", "CODIGOA", "CODIGO"};
// The countries of the assets abroad (I7_8), of the rural properties abroad (CODPAIS) and of
// the rural assets abroad (I8R_3).
inline constexpr CodeTable kAssetCountries{60, "CODPAIS", "NOMPAIS", "I7_8", "I7_8"};
inline constexpr CodeTable kPropertyCountries{60, "CODPAIS", "NOMPAIS", "CODPAIS", ""};
inline constexpr CodeTable kRuralAssetCountries{60, "CODPAIS", "NOMPAIS", "I8R_3", ""};

// The description of `code` in its table (trimmed); nullopt when the code is not there.
std::optional<std::string> code_description(entry::Session& s, const CodeTable& t,
                                            const ui::Value& code);

// A code typed in a cell: a known code shows its description in a box and is kept; an unknown
// one opens the table's list, and the code picked is given (nullopt: the list was left with Esc).
// The table current before is current again.
std::optional<ui::Value> checked_code(Lookup& lookup, const CodeTable& t,
                                      const ui::Value& typed);

struct Town {
  std::string name, code, state;  // NOMEMUNI, NROMUNI, UNIFED
};
// The municipality typed for a property (VEESTADO kind 2): its row of the municipality table with
// that name (upper case) and, when `state` is given, that state; otherwise the table's list, and
// the municipality picked (nullopt: the list was left with Esc).
std::optional<Town> checked_town(Lookup& lookup, std::string_view name,
                                 std::string_view state);

}  // namespace kx::declaration
