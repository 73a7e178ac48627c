// A form of the catalogue on the screen (MTELA and the reading part of GTELA): its window drawn
// with its background, its values shown, its fields read. What the values are, which conditions
// hold and what the rules do is the caller's (the declaration's screens).
//
// The fields are built afresh for every read from the conditions that hold then, so a rule that
// changes the form's layout kills the read (Frame::kill_read) and the caller draws and reads
// again. Every validation is followed by the shown values being written again; the screen sends
// only the cells that changed.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string_view>

#include "base/decimal.h"
#include "entry/forms.h"
#include "entry/session.h"
#include "ui/value.h"

namespace kx::entry {

enum class Phase { enable, valid };

// The keys that end a screen besides Esc: Tab, Shift-Tab, F1-F12, Alt-F1 and Alt-F2 (a screen key
// ends the screen; the editor then shows the screen it asks for).
const std::set<int>& screen_keys();

struct FormHooks {
  // The value named (declaration values and editing values); nullptr when there is none.
  std::function<ui::Value*(std::string_view name)> value;
  std::function<bool(Cond)> holds;
  // The field's enabling (Phase::enable) or validation rule; never called for Rule::none.
  std::function<bool(Rule, Phase, const FormField&)> rule;
  // A field was left with its value accepted; `changed` when the value differs from the one the
  // field was entered with.
  std::function<void(const FormField&, bool changed)> left;
  // Alt-U in a numeric field at least 10 positions wide, with the value being typed: the value the
  // field takes, or nullopt to leave it as it is. Empty: Alt-U does nothing.
  std::function<std::optional<Decimal>(const FormField&, Decimal typed)> monthly;
};

class FormScreen {
 public:
  // The form in window `window` (3 for the screens, 4-8 for pop-ups).
  FormScreen(Session& s, const Form& form, FormHooks hooks, int window = 3);

  const Form& form() const { return form_; }

  // Defines and opens the window and draws the background.
  void draw();
  // Writes every shown value whose condition holds, in the window's third colour.
  void show();
  // Reads the fields, from the first enabled one. Ends on Esc, PgUp, PgDn, a killed read
  // (ui::key::kReadKilled), the keys of `ends` (they end the read even when an action is bound
  // to them), or Enter on the last field; returns that key. A form without fields waits for one
  // of those keys.
  int read(const std::set<int>& ends = screen_keys());
  // Restores what lay under the window.
  void close();

  // The attribute of the window's colour 1, 2 or 3.
  unsigned char colour(int n) const;
  // The screen position of a place of the form.
  int row(Place p) const { return screen_row(form_, p); }
  int col(Place p) const { return screen_col(form_, p); }

  // The text of a shown value ("I13_03+I13_49") formatted with `mask`.
  std::string format(std::string_view value, std::string_view mask) const;

 private:
  ui::Value& value(std::string_view name) const;

  Session& s_;
  const Form& form_;
  FormHooks hooks_;
  int window_;
};

}  // namespace kx::entry
