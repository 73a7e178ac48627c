// Copying part of one taxpayer's declaration onto another taxpayer of the same work folder
// (TRANF_PARTE): the parts, the checks and the change, written through the change journal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/access.h"
#include "utility/change_journal.h"

namespace kx::utility {

// Part n (1..10): its confirmation text, the message when the source has nothing of it (empty:
// never refused), whether it is rural activity (7..10).
struct Part {
  int number = 0;
  const char* confirmation;  // UTF-8
  const char* nothing;       // UTF-8
  std::vector<int> tables;
  const char* kind_field;  // the rows of the part in table 2: I1_1 of these kinds
  std::vector<std::string> kinds;
  bool rural() const { return number >= 7; }
};
const Part& part(int n);
// The confirmation text of part 1 names the rural activity when the source has it.
std::string confirmation_text(const Part& p, bool source_rural);

struct PartCopyRequest {
  std::string folder;  // file-system path
  std::string from, to;
  int part = 1;
  bool add = true;  // "Sim - Acrecente os novos dados"; false: the destination's rows go first
};

// What refuses the copy before anything is asked (CP850 lines), nullopt when it may go on;
// `end` tells whether the command ends (else back to the dialog).
struct Refusal {
  std::vector<std::string> lines;
  bool end = true;
};
std::optional<Refusal> part_copy_refused(store::Access& a, const PartCopyRequest& r);

// The change; nullopt with `nothing` set when the source has nothing of the part (the message of
// the part, CP850).
struct PartCopy {
  std::optional<Change> change;
  std::string nothing;
};
PartCopy part_copy(store::Access& a, const PartCopyRequest& r);

}  // namespace kx::utility
