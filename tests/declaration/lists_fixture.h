// The declaration's screens with the item-list editor behind their lists.
#pragma once

#include <string>
#include <vector>

#include "declaration/list_editor.h"
#include "screens_fixture.h"

namespace kx::declaration::testing {

// `key` typed n times ("<Down>", "<Right>").
inline std::string moves(const char* key, int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += key;
  return keys;
}
inline std::string right(int n) { return moves("<Right>", n); }

class ListsTest : public ScreensTest {
 protected:
  ListsTest() {
    screens.set_list_editor([this](int n, const ListArea& a) { return lists.EDITA(n, a); });
  }

  // The live rows of the working copy of table n: the values of `fields` as text (numbers in
  // dBASE form, text trimmed, in UTF-8), joined by "|", in record order.
  std::vector<std::string> rows(int n, const std::vector<std::string>& fields) {
    std::vector<std::string> out;
    editing.open()->copy(n).scan([&](uint32_t, const dbf::RecordView& r) {
      std::string line;
      for (const std::string& f : fields) {
        const dbf::Field& field = *r.schema().find(f);
        if (!line.empty()) line += "|";
        line += field.type == dbf::FieldType::numeric
                    ? r.number(field).str()
                    : cp850::to_utf8(text::trim(r.text(field)));
      }
      out.push_back(line);
      return true;
    });
    return out;
  }

  DeclarationLists lists{fx.session, editor, screens, [this] { return editing.open(); }};
};

}  // namespace kx::declaration::testing
