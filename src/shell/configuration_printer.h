// The terminal's printer record (CONFIMP) and the printer control strings built from its
// sequences (CRIA_SEQ, MONTASTRG).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "entry/session.h"
#include "store/globals.h"

namespace kx::shell {

inline constexpr int kPrinterTable = 57;

struct ControlString {
  std::string bytes;
  int laser = 0;  // 1-based position of the laser marker "<###>"; 0 when there is none
};

// MONTASTRG: a sequence text as typed ("<027>A", "<ESC>E", "<###>") turned into the bytes it
// stands for. Each "<" takes the three characters after it: "ESC" in any case is byte 27, "###"
// marks a laser printer and stays as "###", anything else is a decimal byte value (its leading
// number, modulo 256); the five characters from "<" on are replaced. Surrounding blanks are
// dropped from the result.
ControlString MONTASTRG(std::string_view text);

// STRING0..STRING4 from SEQ0..SEQ3 (SEQ3 split at "//" into expanded on and off) and TEM_LASER.
void build_control_strings(store::Globals& g);

// CRIA_SEQ: opens the printer table, appends the record of NUSU with the defaults when it is
// missing (NOMEREDE from `system_printer`, asked only then), copies the record into the printer
// settings and builds the control strings; the table is closed afterwards. The control strings
// are emptied first, so they stay empty when the table cannot be opened (false).
bool CRIA_SEQ(entry::Session& s, const std::function<std::string()>& system_printer);

}  // namespace kx::shell
