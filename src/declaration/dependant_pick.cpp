/*
 * Lets the user pick one dependant of the open declaration from a pop-up list of formatted CPFs,
 * read from the working copy of table 3. It returns that dependant, or nothing when the list is
 * empty or the pick is cancelled.
 */
#include "declaration/dependant_pick.h"

#include <vector>

#include "base/text.h"
#include "ui/colour.h"
#include "ui/pick_list.h"
#include "ui/picture.h"

namespace kx::declaration {
namespace {

constexpr int kDependantsTable = 3;

// The dependants (relation codes below 98) of the declaration.
std::vector<Dependant> dependants(dbf::Table& people) {
  std::vector<Dependant> out;
  people.scan([&](uint32_t, const dbf::RecordView& r) {
    // Rows with relation codes of 98 and above are left out of the list.
    if (r.number(*r.schema().find("CODIDEPEN")) < 98)
      out.push_back({std::string(text::trim(r.text(*r.schema().find("CPFDEPEN")))),
                     std::string(text::trim(r.text(*r.schema().find("NOMEDEPEN"))))});
    return true;
  });
  return out;
}

}  // namespace

std::optional<Dependant> choose_dependant(entry::Session& s, OpenDeclaration& d) {
  const std::vector<Dependant> people = dependants(d.copy(kDependantsTable));
  std::vector<std::string> items;
  for (const Dependant& p : people) items.push_back(ui::transform(p.cpf, "@R 999.999.999-99"));
  const auto colours = ui::parse_colour("N/BG,W+/BG,W+/BG,W+/R,GR+/BG,N/BG,GR+/BG,N/R");
  // The box starts at row 3, column 16, and grows with the list; for example, two dependants give
  // rows 3 to 9.
  const ui::Rect area{3, 16, 3 + static_cast<int>(items.size()) + 4, 16 + 30};
  const std::vector<ui::Cell> under = s.screen.save(area);
  // The first two colours of the spec are used, with 0x30 and 0x3F when one does not parse.
  ui::PickList list(s.screen, area, items, colours[0].value_or(0x30), colours[1].value_or(0x3F));
  // An empty list is not run and counts as a cancel.
  const int chosen = items.empty() ? 0 : list.run();
  // The screen under the box is restored whether or not a dependant was chosen.
  s.screen.restore(area, under);
  if (chosen == 0) return std::nullopt;
  // The pick is 1-based with 0 for cancel, and items follow the order of people.
  return people[static_cast<std::size_t>(chosen - 1)];
}

}  // namespace kx::declaration
