/*
 * Builds one EntryField per FormField and reads them in turn. read() moves between enabled fields
 * by the exit key each one returns, reads a field again while its valid rule refuses the value,
 * and redisplays every field after each validation. specs_ and fields_ stay index-aligned, because
 * add and upper_case_plain_text always change both together. LREADMODAL wraps read and, when
 * nsValidRead is 1, starts it again at the first field that fails.
 */
#include "ui/form.h"

#include "base/text.h"
#include "ui/keys.h"

namespace kx::ui {

Form::Form(Frame& frame, unsigned char attr, unsigned char active_attr)
    : frame_(frame), attr_(attr), active_attr_(active_attr) {}

Form::Form(Frame& frame)
    : Form(frame, standard_colour(frame.csColorGet), standard_colour(frame.csColorGetActive)) {}

std::size_t Form::first_invalid() const {
  for (std::size_t i = 0; i < specs_.size(); ++i) {
    // Disabled fields are skipped, so their valid rules never run here.
    if (enabled(i) && specs_[i].valid && !specs_[i].valid()) return i;
  }
  return std::string::npos;
}

std::unique_ptr<EntryField> Form::make_field(const FormField& form_field) {
  return std::make_unique<EntryField>(frame_.screen(), form_field.row, form_field.col, *form_field.var, form_field.picture,
                                      attr_, active_attr_);
}

void Form::add(FormField field) {
  // The field is built from `field` before it is moved into specs_; swapping these two lines would
  // build it from a moved-from picture.
  fields_.push_back(make_field(field));
  specs_.push_back(std::move(field));
}

void Form::upper_case_plain_text() {
  for (std::size_t i = 0; i < specs_.size(); ++i) {
    FormField& form_field = specs_[i];
    // Only string variables with a blank picture change; the field is rebuilt because the picture
    // is given to EntryField only at construction.
    if (!std::holds_alternative<std::string>(*form_field.var) || !text::is_blank(form_field.picture)) continue;
    form_field.picture = "@!";
    fields_[i] = make_field(form_field);
  }
}

void Form::display() {
  for (auto& f : fields_) f->refresh();
}

bool Form::enabled(std::size_t i) const { return !specs_[i].when || specs_[i].when(); }

std::size_t Form::next(std::size_t i, int step) const {
  // A signed index lets a step of -1 from field 0 stop at -1 instead of wrapping. Because npos
  // converts to -1, next(npos, 1) starts at field 0.
  for (long j = static_cast<long>(i) + step; j >= 0 && j < static_cast<long>(specs_.size()); j += step) {
    if (enabled(static_cast<std::size_t>(j))) return static_cast<std::size_t>(j);
  }
  return std::string::npos;
}

int Form::read(std::size_t start) {
  if (specs_.empty()) return key::kEnter;
  Frame::ReadScope scope(frame_);
  display();
  // A start that is out of range or disabled moves on to the next enabled field after it.
  std::size_t i = start < specs_.size() && enabled(start) ? start : next(start, 1);
  LDialog* window = frame_.LWindowActive();
  // A nonzero reading makes close_dialog refuse to close this window while its fields are being
  // read.
  if (window) ++window->reading;
  int exit_key = key::kEnter;
  while (i != std::string::npos && !frame_.read_killed()) {
    current_ = i;
    // A field that refuses its value is read again, and an action that killed the read meanwhile
    // is undone: no exit but Esc carries a refused value away.
    // Esc leaves the field with the value it had when entered, even after a refusal.
    const Value entered = *specs_[i].var;
    int k;
    for (;;) {
      k = fields_[i]->read(&frame_.keys(), &frame_, &exit_keys_);
      if (k == key::kEsc) {
        *specs_[i].var = entered;
        break;
      }
      const bool accepted = !specs_[i].valid || specs_[i].valid();
      display();
      if (accepted) break;
      // A refused value cancels any pending kill and runs its undo; the inner loop then reads the
      // same field again.
      frame_.refuse_kill();
    }
    // Once the read is killed, the field's own key is replaced by key::kReadKilled.
    exit_key = frame_.read_killed() ? key::kReadKilled : k;
    if (exit_key == key::kEsc || exit_key == key::kReadKilled || k == key::kPgDn ||
        k == key::kPgUp || k == key::kCtrlEnd || exit_keys_.count(k))
      break;
    bool back = k == key::kUp || k == key::kShiftTab;
    std::size_t n = next(i, back ? -1 : 1);
    // continue leaves i unchanged, so the same field is read again.
    if (back && n == std::string::npos) continue;  // Up on the first field stays there
    i = n;
  }
  // Also covers a read that was killed before any field was entered, when the loop body never
  // runs.
  if (frame_.read_killed()) exit_key = key::kReadKilled;
  if (window) --window->reading;
  display();
  return exit_key;
}

}  // namespace kx::ui

namespace kx::ui {

int LREADMODAL(Frame& frame, Form& form) {
  LDialog* window = frame.LWindowActive();
  if (window && window->lGetUpperCase) form.upper_case_plain_text();
  std::size_t start = 0;
  for (;;) {
    // Clearing nExit first means a value of 1 afterwards can only come from a cancel() made during
    // this read.
    if (window) window->nExit = 0;
    int k = form.read(start);
    bool cancelled = window && window->nExit == 1;
    if (k == key::kEsc || cancelled || frame.nsValidRead != 1) return k;
    // When every field passes, first_invalid returns npos and the key is returned; otherwise the
    // read starts again at the failing field.
    start = form.first_invalid();
    if (start == std::string::npos) return k;
  }
}

}  // namespace kx::ui
