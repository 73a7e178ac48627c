/*
 * Puts a catalogue form on the screen and reads it, leaving what values mean, which conditions
 * hold and what rules do to the caller's FormHooks. draw defines the window, records its origin
 * and paints the background that paint() renders. show writes the shown values, including sums of
 * several values. read builds editable fields from the fields whose condition holds and wires the
 * enabling and validation rules to the hooks. Each validation rewrites the shown values. draw is
 * expected before show and read, and close restores the screen.
 */
#include "entry/form_screen.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "ui/form.h"
#include "ui/keys.h"
#include "ui/picture.h"

namespace kx::entry {
namespace {

namespace key = ui::key;

// The frame characters of code page 850: single and double lines, their joints, and the shades.
bool frame_char(unsigned char c) {
  switch (c) {
    case 0xB0: case 0xB1: case 0xB2: case 0xB3: case 0xB4: case 0xB9: case 0xBA: case 0xBB:
    case 0xBC: case 0xBF: case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC4: case 0xC5:
    case 0xC8: case 0xC9: case 0xCA: case 0xCB: case 0xCC: case 0xCD: case 0xCE: case 0xD9:
    case 0xDA: case 0xDB: case 0xDC: case 0xDF:
      return true;
    default:
      return false;
  }
}

// Esc, a killed read, PgUp and PgDn end a read whatever `ends` holds; other keys end it only when
// listed.
bool ends_read(int k, const std::set<int>& ends) {
  return k == key::kEsc || k == key::kReadKilled || k == key::kPgUp || k == key::kPgDn ||
         ends.count(k);
}

}  // namespace

const std::set<int>& screen_keys() {
  // Built once by the lambda on the first call; later calls share the set.
  static const std::set<int> keys = [] {
    std::set<int> k{key::kTab, key::kShiftTab, key::alt_f(1), key::alt_f(2)};
    for (int n = 1; n <= 12; ++n) k.insert(key::f(n));
    return k;
  }();
  return keys;
}

FormScreen::FormScreen(Session& s, const Form& form, FormHooks hooks, int window)
    : s_(s), form_(form), hooks_(std::move(hooks)), window_(window) {}

unsigned char FormScreen::colour(int n) const {
  const ui::ColourSettings& c = s_.colours;
  // Colours 1 and 2 are fixed, and any other n is treated as the third colour: the form's `third`
  // chooses it, and `enche` falls through to COR_ENCHE.
  if (n == 1) return static_cast<unsigned char>(c.COR_TEL1);
  if (n == 2) return static_cast<unsigned char>(c.COR_TEL2);
  switch (form_.third) {
    case ThirdColour::tel3: return static_cast<unsigned char>(c.COR_TEL3);
    case ThirdColour::tel2: return static_cast<unsigned char>(c.COR_TEL2);
    case ThirdColour::enche: break;
  }
  return static_cast<unsigned char>(c.COR_ENCHE);
}

void FormScreen::draw() {
  const ui::Rect& w = form_.window;
  s_.windows.REDEFJAN(window_, colour(1), colour(2), colour(3), w.top, w.left, w.bottom, w.right, 0);
  // The window origin is recorded in ALJ/ACJ only when the screen number indexes them; a negative
  // screen number skips this.
  if (form_.screen >= 0 && form_.screen < static_cast<int>(s_.windows.ALJ.size())) {
    s_.windows.ALJ[static_cast<std::size_t>(form_.screen)] = w.top;
    s_.windows.ACJ[static_cast<std::size_t>(form_.screen)] = w.left;
  }
  // A form without background only has its window defined; it is neither opened nor painted.
  if (form_.background.empty()) return;
  s_.windows.ABREJAN(window_);
  const std::vector<std::string> rows = paint(form_, hooks_.holds);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string& row = rows[r];
    std::size_t c = 0;
    while (c < row.size()) {
      // Each row is cut into maximal runs of frame and non-frame characters, so each run takes one
      // write: a row of a letter, two frame characters and a letter gives three writes in colours
      // 1, 2 and 1.
      const bool frame = frame_char(static_cast<unsigned char>(row[c]));
      std::size_t end = c;
      while (end < row.size() && frame_char(static_cast<unsigned char>(row[end])) == frame) ++end;
      s_.screen.write(w.top + static_cast<int>(r), w.left + static_cast<int>(c),
                      std::string_view(row).substr(c, end - c), colour(frame ? 2 : 1));
      c = end;
    }
  }
}

ui::Value& FormScreen::value(std::string_view name) const {
  ui::Value* v = hooks_.value(name);
  if (!v) throw std::logic_error("form value not found: " + std::string(name));
  return *v;
}

std::string FormScreen::format(std::string_view expr, std::string_view mask) const {
  // Any '+' or '-' makes the text a sum. A plain name is formatted by the type its value holds:
  // bool as "S" or "N", a string as is when there is no mask, anything else through the mask.
  const bool sum = expr.find_first_of("+-") != std::string_view::npos;
  if (!sum) {
    return std::visit(
        [&](const auto& v) -> std::string {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, bool>) return v ? "S" : "N";
          else if constexpr (std::is_same_v<T, std::string>) return mask.empty() ? v : ui::transform(v, mask);
          else return ui::transform(v, mask);
        },
        value(expr));
  }
  Decimal total;
  // Parses left to right: "I13_45-I4_03+I13_34" adds I13_45, subtracts I4_03 and adds I13_34.
  // Every term must hold a Decimal, otherwise std::get throws.
  std::size_t i = 0;
  while (i < expr.size()) {
    const bool minus = expr[i] == '-';
    if (expr[i] == '+' || expr[i] == '-') ++i;
    const std::size_t end = expr.find_first_of("+-", i);
    const std::string_view name = expr.substr(i, end == std::string_view::npos ? end : end - i);
    const Decimal term = std::get<Decimal>(value(name));
    total = minus ? total - term : total + term;
    i = end == std::string_view::npos ? expr.size() : end;
  }
  return ui::transform(total, mask);
}

void FormScreen::show() {
  for (const ShownValue& v : form_.shown) {
    // A value whose condition fails is not written, so whatever lay in its cells stays there.
    if (v.when != Cond::always && !hooks_.holds(v.when)) continue;
    s_.screen.write(row(v.at), col(v.at), format(v.value, v.mask), colour(3));
  }
}

int FormScreen::read(const std::set<int>& ends) {
  // The field list is rebuilt on every read from the conditions that hold at that moment.
  std::vector<const FormField*> fields;
  for (const FormField& f : form_.fields)
    if (f.when == Cond::always || hooks_.holds(f.when)) fields.push_back(&f);
  // With no fields, keys are waited for: a bound action or menu hot key runs, and the read ends as
  // killed if that action killed it. Other keys are ignored.
  if (fields.empty()) {
    ui::Frame::ReadScope scope(s_.frame);
    for (;;) {
      const int k = s_.screen.wait_key();
      if (ends_read(k, ends)) return k;
      if (s_.frame.keys().run(k) || s_.frame.menu_hot_key(k)) {
        if (s_.frame.read_killed()) return key::kReadKilled;
      }
    }
  }
  ui::Form form(s_.frame);
  // Shared so that the lambdas stored in the ui::Form keep the entry snapshots alive; slot i is
  // field i's value as it was on entry.
  auto entered = std::make_shared<std::vector<ui::Value>>(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FormField& f = *fields[i];
    ui::Value& v = value(f.name);
    // The value is recorded before the enabling rule runs, so that `left` can report whether the
    // accepted value differs from it.
    auto when = [this, &f, &v, entered, i] {
      (*entered)[i] = v;
      return f.enable == Rule::none || hooks_.rule(f.enable, Phase::enable, f);
    };
    auto valid = [this, &f, &v, entered, i] {
      // `left` is called only when validation passes, but the shown values are rewritten after
      // every validation, even a failed one.
      const bool ok = f.valid == Rule::none || hooks_.rule(f.valid, Phase::valid, f);
      if (ok && hooks_.left) hooks_.left(f, v != (*entered)[i]);
      show();
      return ok;
    };
    form.add({row(f.at), col(f.at), &v, std::string(f.mask), when, valid});
  }
  form.exit_keys() = ends;
  ui::KeyScope keys(s_.frame.keys());
  // Alt-U is bound only when a monthly hook exists. It acts on the field being edited only if that
  // field is at least 10 wide and its typed value is a Decimal. The hook's result replaces that
  // value, and nullopt leaves it unchanged.
  if (hooks_.monthly)
    keys.set(key::alt('U'), [this, &form, &fields] {
      ui::ClipboardField* editing = s_.frame.editing();
      if (!editing || editing->width() < 10) return;
      const ui::Value typed = editing->value();
      const Decimal* amount = std::get_if<Decimal>(&typed);
      if (!amount) return;
      const auto value = hooks_.monthly(*fields[form.current()], *amount);
      s_.frame.set_editing(editing);  // the window's own fields were edited meanwhile
      if (value) editing->assign(*value);
    });
  return form.read();
}

void FormScreen::close() { s_.windows.FECHAJAN(window_); }

}  // namespace kx::entry
