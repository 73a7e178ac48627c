/*
 * Edits one Value in place on a screen row. load turns the value into a template of placeholders
 * and a formatted buffer; read's key loop types into, deletes from and moves over the buffer's
 * editable positions; parse turns the buffer back into a value of the same kind. The bound
 * variable changes only when read ends with a key other than Esc. Number buffers always keep '.'
 * as the point, and the Brazilian swap happens only when displayed.
 */
#include "ui/entry_field.h"

#include <algorithm>

#include "base/cp850.h"
#include "base/text.h"
#include "ui/keys.h"
#include "ui/number_text.h"

namespace kx::ui {

EntryField::EntryField(Screen& screen, int row, int col, Value& var, std::string_view picture,
                       unsigned char attr, unsigned char active_attr)
    : screen_(screen), row_(row), col_(col), var_(var), picture_(Picture::parse(picture)),
      attr_(attr), active_attr_(active_attr) {
  if (std::holds_alternative<Decimal>(var)) kind_ = Kind::kNumber;
  else if (std::holds_alternative<Date>(var)) kind_ = Kind::kDate;
  else if (std::holds_alternative<bool>(var)) kind_ = Kind::kLogical;
  else kind_ = Kind::kText;
  load(var_);
}

bool EntryField::is_exit_key(int k) {
  switch (k) {
    case key::kEnter: case key::kEsc: case key::kUp: case key::kDown: case key::kPgUp:
    case key::kPgDn: case key::kTab: case key::kShiftTab: case key::kCtrlEnd:
    case key::kCtrlEnter: case key::kCtrlPgUp: case key::kCtrlPgDn: case key::kReadKilled:
      return true;
    default:
      return false;
  }
}

void EntryField::load(const Value& v) {
  switch (kind_) {
    case Kind::kText: {
      const std::string& s = std::get<std::string>(v);
      // The stored length is kept so parse pads the result back to it.
      text_width_ = static_cast<int>(s.size());
      if (picture_.tmpl.empty()) {
        tmpl_ = std::string(s.size(), picture_.upper ? '!' : 'X');
        buffer_ = picture_.upper ? cp850::upper(s) : s;
      } else {
        tmpl_ = picture_.tmpl;
        buffer_ = format(picture_, s);
      }
      break;
    }
    case Kind::kNumber: {
      const Decimal& d = std::get<Decimal>(v);
      tmpl_ = picture_.tmpl;
      if (tmpl_.empty()) {
        // The default number template has ten integer digits plus the value's decimals; for
        // example, scale 2 gives "9999999999.99".
        tmpl_ = std::string(10, '9');
        if (d.scale() > 0) tmpl_ += "." + std::string(static_cast<std::size_t>(d.scale()), '9');
      }
      // Formatting without the Brazilian and blank-zero options keeps digits, '.' and ',' at the
      // template's places, which to_decimals and parse rely on.
      Picture plain = picture_;
      plain.brazilian = false;
      plain.blank_zero = false;
      plain.tmpl = tmpl_;
      buffer_ = format(plain, d);
      break;
    }
    case Kind::kDate:
      tmpl_ = "99/99/9999";
      buffer_ = std::get<Date>(v).dmy();
      break;
    case Kind::kLogical:
      tmpl_ = "L";
      buffer_ = std::get<bool>(v) ? "S" : "N";
      break;
  }
}

bool EntryField::editable(int pos) const {
  if (pos < 0 || pos >= static_cast<int>(tmpl_.size())) return false;
  char t = tmpl_[static_cast<std::size_t>(pos)];
  return Picture::is_placeholder(t) || t == 'L';
}

int EntryField::next_editable(int pos, int step) const {
  for (int p = pos + step; p >= 0 && p < static_cast<int>(tmpl_.size()); p += step) {
    if (editable(p)) return p;
  }
  return -1;
}

int EntryField::shown_width() const {
  int w = static_cast<int>(buffer_.size());
  return picture_.scroll_width > 0 ? std::min(picture_.scroll_width, w) : w;
}

void EntryField::display(bool active) {
  std::string shown = buffer_;
  if (kind_ == Kind::kNumber && picture_.brazilian) {
    for (char& c : shown) c = c == ',' ? '.' : c == '.' ? ',' : c;
  }
  int w = shown_width();
  // Scrolls so the cursor stays inside the window: width 10 with the cursor at 12 gives offset 3.
  if (pos_ < offset_) offset_ = pos_;
  if (pos_ >= offset_ + w) offset_ = pos_ - w + 1;
  screen_.write(row_, col_, shown.substr(static_cast<std::size_t>(offset_), static_cast<std::size_t>(w)),
                active ? active_attr_ : attr_);
  if (active) screen_.set_cursor(row_, col_ + pos_ - offset_);
}

void EntryField::clear_buffer() {
  for (std::size_t i = 0; i < buffer_.size(); ++i) {
    if (editable(static_cast<int>(i))) buffer_[i] = ' ';
  }
  if (kind_ == Kind::kNumber) {
    // Separators come back with the digits.
    for (std::size_t i = 0; i < buffer_.size(); ++i) {
      // Grouping commas are blanked too; they come back when the value is reformatted.
      if (tmpl_[i] == ',') buffer_[i] = ' ';
    }
  }
}

void EntryField::delete_at(int pos) {
  if (!editable(pos)) return;
  // Shift the following characters of the same run of placeholders left.
  int p = pos;
  // Only the contiguous run of placeholders shifts, so a literal such as '/' in "99/99" stops it
  // and the month never moves into the day.
  for (int n = next_editable(p, 1); n >= 0 && n == p + 1; n = next_editable(p, 1)) {
    buffer_[static_cast<std::size_t>(p)] = buffer_[static_cast<std::size_t>(n)];
    p = n;
  }
  buffer_[static_cast<std::size_t>(p)] = ' ';
  changed_ = true;
}

// Runs when '.' or ',' is typed. The digits and '-' before the point are right-aligned into the
// integer placeholders and the cursor goes to the first decimal: "12    .  " under "999999.99"
// becomes "    12.  ". A template without '.' is left alone.
void EntryField::to_decimals() {
  auto point = tmpl_.find('.');
  if (point == std::string::npos) return;
  std::string digits;
  for (std::size_t i = 0; i < point; ++i) {
    char c = buffer_[i];
    if ((c >= '0' && c <= '9') || c == '-') digits += c;
  }
  for (std::size_t i = point; i-- > 0;) {
    if (!editable(static_cast<int>(i)) && tmpl_[i] != ',') continue;
    if (tmpl_[i] == ',') {
      buffer_[i] = ' ';
      continue;
    }
    buffer_[i] = digits.empty() ? ' ' : digits.back();
    if (!digits.empty()) digits.pop_back();
  }
  pos_ = next_editable(static_cast<int>(point), 1);
  if (pos_ < 0) pos_ = static_cast<int>(point);
  changed_ = true;
}

void EntryField::type(unsigned char c) {
  char t = tmpl_[static_cast<std::size_t>(pos_)];
  if (kind_ == Kind::kLogical) {
    unsigned char u = cp850::upper(c);
    // S, T and Y store S; N and F store N; any other key is ignored.
    if (u != 'S' && u != 'N' && u != 'T' && u != 'F' && u != 'Y') return;
    buffer_[0] = static_cast<char>(u == 'S' || u == 'T' || u == 'Y' ? 'S' : 'N');
    changed_ = true;
    return;
  }
  if (!Picture::admits(t, c, kind_ == Kind::kNumber)) return;
  if (t == '!' || picture_.upper) c = cp850::upper(c);
  // Insert mode applies only to text. The last character of the run falls off, and other kinds
  // always overwrite.
  if (insert_ && kind_ == Kind::kText) {
    // Shift the run from the cursor right; the last character falls off.
    int last = pos_;
    for (int n = next_editable(last, 1); n >= 0 && n == last + 1; n = next_editable(last, 1)) last = n;
    for (int p = last; p > pos_; --p) buffer_[static_cast<std::size_t>(p)] = buffer_[static_cast<std::size_t>(p - 1)];
  }
  buffer_[static_cast<std::size_t>(pos_)] = static_cast<char>(c);
  changed_ = true;
}

bool EntryField::type_character(unsigned char c) {
  // The first character typed replaces the whole value shown. This happens always for numbers, and
  // for other kinds when the picture asks; a movement key first cancels it.
  if (first_key_) {
    clear_buffer();
    first_key_ = false;
  }
  if (kind_ == Kind::kNumber && (c == '.' || c == ',')) {
    to_decimals();
    return false;
  }
  if (kind_ != Kind::kLogical &&
      !Picture::admits(tmpl_[static_cast<std::size_t>(pos_)], c, kind_ == Kind::kNumber)) {
    return false;  // refused by the template
  }
  type(c);
  int p = next_editable(pos_, 1);
  // True means the character filled the last editable position, which read treats as Enter.
  if (p < 0) return true;
  pos_ = p;
  return false;
}

void EntryField::paste(std::string_view text) {
  if (kind_ == Kind::kNumber) {
    // A pasted number replaces the value whole instead of being typed key by key.
    assign(CAR_TO_VAL(text));
    return;
  }
  for (unsigned char c : text) {
    if (c < 32 || c == 127) continue;  // control characters are no text to type
    if (type_character(c)) break;     // the field is full; the edit goes on
  }
}

Value EntryField::parse() const {
  switch (kind_) {
    case Kind::kText: {
      std::string out;
      for (std::size_t i = 0; i < buffer_.size(); ++i) {
        // With insert_literals, the template's literal characters are not part of the value.
        if (!picture_.insert_literals || editable(static_cast<int>(i))) out += buffer_[i];
      }
      if (picture_.upper) out = cp850::upper(out);
      return text::pad_right(out, static_cast<std::size_t>(std::max(text_width_, 0)));
    }
    case Kind::kNumber: {
      // A '-' anywhere makes the value negative. A trailing point is dropped and an empty or
      // point-first text gets a leading 0, so a blank "    .  " parses as 0; an unparsable text
      // also gives 0.
      std::string s;
      bool negative = false;
      auto point = tmpl_.find('.');
      for (std::size_t i = 0; i < buffer_.size(); ++i) {
        char c = buffer_[i];
        if (i == point) s += '.';
        else if (c >= '0' && c <= '9') s += c;
        else if (c == '-') negative = true;
      }
      if (!s.empty() && s.back() == '.') s.pop_back();
      if (s.empty() || s.front() == '.') s.insert(0, "0");
      Decimal d = Decimal::parse(s).value_or(Decimal{});
      return negative ? -d : d;
    }
    case Kind::kDate: {
      auto d = Date::parse_dmy(buffer_);
      return d ? *d : Date{};
    }
    case Kind::kLogical:
      return buffer_ == "S";
  }
  return std::string();
}

Value EntryField::value() const { return parse(); }

void EntryField::assign(const Value& v) {
  // A value of another kind is ignored. Otherwise it shows at once, and the next key types into it
  // instead of clearing it.
  if (v.index() != var_.index()) return;
  load(v);
  changed_ = true;
  first_key_ = false;
  display(true);
}

int EntryField::read(KeyBindings* keys, Frame* frame, const std::set<int>* extra_exit) {
  pos_ = std::max(first_editable(), 0);
  offset_ = 0;
  first_key_ = picture_.clear_first || kind_ == Kind::kNumber;
  if (frame) frame->set_editing(this);
  screen_.show_cursor(true);
  int exit_key = 0;
  while (exit_key == 0) {
    display(true);
    Event e = screen_.wait_input(false, true);
    if (e.kind == EventKind::kPaste) {
      paste(e.text);
      continue;
    }
    int k = e.code;
    // Exit keys are checked before key bindings, and bindings before menu hot keys and edit keys.
    if (is_exit_key(k) || (extra_exit && extra_exit->count(k))) {
      exit_key = k;
      break;
    }
    if (keys && keys->find(k)) {
      keys->run(k);
      continue;
    }
    if (frame && frame->menu_hot_key(k)) continue;
    switch (k) {
      case key::kLeft: {
        int p = next_editable(pos_, -1);
        if (p >= 0) pos_ = p;
        first_key_ = false;
        break;
      }
      case key::kRight: {
        int p = next_editable(pos_, 1);
        if (p >= 0) pos_ = p;
        first_key_ = false;
        break;
      }
      case key::kHome:
        pos_ = std::max(first_editable(), 0);
        first_key_ = false;
        break;
      case key::kEnd: {
        int last = static_cast<int>(buffer_.size()) - 1;
        while (last > 0 && (!editable(last) || buffer_[static_cast<std::size_t>(last)] == ' ')) --last;
        int p = next_editable(last, 1);
        pos_ = p >= 0 ? p : std::max(last, 0);
        first_key_ = false;
        break;
      }
      case key::kIns:
        insert_ = !insert_;
        break;
      case key::kDel:
        delete_at(pos_);
        first_key_ = false;
        break;
      case key::kBackspace: {
        int p = next_editable(pos_, -1);
        if (p >= 0) {
          pos_ = p;
          delete_at(pos_);
        }
        first_key_ = false;
        break;
      }
      default:
        if (unsigned char c = key::character(k); c && type_character(c)) {
          exit_key = key::kEnter;  // typed past the end
        }
    }
  }
  // Esc leaves the variable as it was. Any other exit stores the parsed buffer and reloads it, so
  // the field shows the normalised text.
  if (exit_key != key::kEsc) {
    var_ = parse();
    load(var_);
  }
  pos_ = 0;
  offset_ = 0;
  display(false);
  if (frame) frame->set_editing(nullptr);
  return exit_key;
}

}  // namespace kx::ui
