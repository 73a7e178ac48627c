// The status code check against table STATUS.
#include <map>
#include <string>

#include "base/text.h"
#include "declaration/lookup.h"
#include "declaration/lookup_lists.h"
#include "declaration/lookup_run.h"
#include "declaration/taxpayer_screens.h"
#include "store/access.h"

namespace kx::declaration {
namespace {

// Looks up a status code's description, padded or cut to 13 characters, and uses blanks when the
// code is unknown. In modes 1 and 5, a missing code opens the lookup list, and in mode 1 the
// chosen code's description replaces the blanks. Modes 1 and 2 write the description at row 2,
// column 37. Modes 3 and 4 finish by selecting work area 9 or 29 when it is held. The work area
// that was current on entry is selected again after each description read.
constexpr std::size_t kDescriptionWidth = 13;
constexpr int kRegistrySlot = 9;
constexpr int kRegistryCopySlot = 29;

// The description of `code`, nullopt when the code is not registered (or the table cannot be
// opened, which has been told).
std::optional<std::string> description_of(entry::Session& s, int code) {
  const std::map<int, std::string> statuses = status_descriptions(s);
  const auto found = statuses.find(code);
  if (found == statuses.end()) return std::nullopt;
  // A 7-character description gains 6 spaces, and a 20-character one loses its last 7.
  return text::pad_right(found->second, kDescriptionWidth).substr(0, kDescriptionWidth);
}

}  // namespace

StatusCheck VE_STAT(Lookup& lookup, int code, int mode, const LookupRequest& request) {
  entry::Session& s = lookup.session();
  const int previous = s.workspace.current();
  const auto found = description_of(s, code);
  StatusCheck out;
  out.description = found.value_or(std::string(kDescriptionWidth, ' '));
  s.workspace.select(previous);
  if ((mode == 1 || mode == 5) && !found) {
    LookupRequest r = request;
    // A field with no lookup list of its own falls back to the list for M->ESTATUS.
    if (!has_lookup(r.field)) r.field = "M->ESTATUS";
    out.chosen = lookup.GERAL(r, 2);
    // Only a chosen value held as a Decimal is described again.
    const Decimal* chosen = out.chosen ? std::get_if<Decimal>(&out.chosen->value) : nullptr;
    if (chosen && mode == 1) {
      out.description = description_of(s, static_cast<int>(chosen->to_int()))
                            .value_or(std::string(kDescriptionWidth, ' '));
      s.workspace.select(previous);
    }
  }
  if (mode == 1 || mode == 2)
    s.screen.write(2, 37, out.description, static_cast<unsigned char>(s.colours.COR_TEL1));
  if (mode == 3 || mode == 4) {
    const int slot = mode == 3 ? kRegistrySlot : kRegistryCopySlot;
    if (s.workspace.held(slot)) s.workspace.select(slot);
  }
  return out;
}

}  // namespace kx::declaration
