// Converting one declaration file of the official program into the rows of one taxpayer: a
// pure function of the file read, the rows the taxpayer holds now and the operator's answers.
// It returns, for each table it changes, every row the CPF holds there afterwards (records of
// the table's layout), or a refusal; the caller writes them in one step.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/decimal.h"
#include "exchange/dec_reader.h"
#include "store/layout.h"

namespace kx::exchange::dec {

enum class ImportMode {
  whole = 1,     // the whole declaration
  gains = 2,     // the capital gains only
  receipts = 3,  // the two receipt numbers only
  rural = 4,     // the rural activity only
  draft = 5,     // a draft file, the whole declaration
};

// The rows of one CPF in tables 1..20, each a record of the table's layout (deleted flag
// first); empty tables when the taxpayer is new.
using TaxpayerRows = std::array<std::vector<std::string>, store::kDeclarationTables + 1>;

struct ConversionContext {
  // OCUPACAO of a profession code and DESCRAT of a nature code ("" when absent; the
  // conversion fills to the fields' widths).
  std::function<std::string(const std::string& code)> occupation;
  std::function<std::string(const std::string& code)> nature;
  // A yes/no question (CP850 lines); the command line answers without asking.
  std::function<bool(const std::vector<std::string>& lines)> ask;
  // The dollar rate of the rural result abroad (NVALDOLAR of the shared settings).
  Decimal dollar;
};

struct Conversion {
  // For each table 1..20 the conversion changed: every row of the CPF afterwards, in order.
  std::array<std::optional<std::vector<std::string>>, store::kDeclarationTables + 1> tables;
  // What the operator is told about values not stored as they came (CP850 lines).
  std::vector<std::string> notices;
  // The message of a step that found nothing to import ("Esse contribuinte não tem ganho de
  // capital"), "" otherwise.
  std::string nothing;
};

// Converts `file` for `mode` over `rows` (the taxpayer's rows now; a missing registry or main
// row is made). Whether a taxpayer may be converted at all (a 2014 file of one already in the
// folder, an unknown CPF) is the caller's decision. A value that does not fit its field refuses
// the file, naming the record, the field and the value.
std::variant<Conversion, Refusal> convert(const DecFile& file, ImportMode mode,
                                          const TaxpayerRows& rows, const ConversionContext& context);

}  // namespace kx::exchange::dec
