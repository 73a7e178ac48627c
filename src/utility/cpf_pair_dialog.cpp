/*
 * Opens the dialog in the constructor, and close or the destructor takes it down once. read runs
 * the form in a loop: F1 or F2 opens the taxpayer list and puts the chosen CPF in the field being
 * edited, Esc or a killed read gives nullopt, and any other exit returns the two fields trimmed.
 */
#include "utility/cpf_pair_dialog.h"

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/taxpayer_screens.h"
#include "store/access.h"
#include "ui/colour.h"
#include "ui/form.h"
#include "ui/identifiers.h"
#include "ui/keys.h"

namespace kx::utility {
namespace {

constexpr int kRegistry = 9;
constexpr std::string_view kMask = "@r 999.999.999-99";

// The field's text with its surrounding blanks trimmed.
std::string digits(const ui::Value& v) { return std::string(text::trim(std::get<std::string>(v))); }

}  // namespace

CpfPairDialog::CpfPairDialog(entry::Session& s, std::string_view title,
                             std::string_view lower_heading, bool check_upper)
    : s_(s), dialog_(&s.frame.LDLGSHOW(0, 0, 5, 20, title)), check_upper_(check_upper) {
  const unsigned char attr = ui::standard_colour(s.frame.csColorWin);
  s.screen.write(1, 2, "CPF  Original", attr);
  s.screen.write(3, 2, lower_heading, attr);
  s.op.show_message("F1 Contribuintes por Nome F2 Contribuintes por CPF ");
}

CpfPairDialog::~CpfPairDialog() { close(); }

void CpfPairDialog::close() {
  // dialog_ is set to null after the first close, so the destructor does nothing after an explicit
  // close.
  if (!dialog_) return;
  s_.op.clear_message();
  dialog_->close();
  dialog_ = nullptr;
}

std::optional<CpfPair> CpfPairDialog::read() {
  // Runs VAL_CPF as a required CPF, shows any message it gives, and accepts the field only when it
  // is valid.
  auto valid = [this](const ui::Value& v) {
    const ui::IdCheck check = ui::VAL_CPF(std::get<std::string>(v), true);
    if (!check.message.empty()) s_.messages.AVISOSN(check.message, 0);
    return check.ok;
  };
  ui::Form form(s_.frame);
  form.add({2, 3, &upper_, std::string(kMask), {},
            [&] { return !check_upper_ || valid(upper_); }});
  form.add({4, 3, &lower_, std::string(kMask), {}, [&] { return valid(lower_); }});
  form.exit_keys().insert(ui::key::f(1));
  form.exit_keys().insert(ui::key::f(2));
  // The reading counter is raised for the whole loop; the loop only ends by break, so the
  // decrement below always balances it.
  ++dialog_->reading;
  std::optional<CpfPair> out;
  for (std::size_t at = 0;;) {
    const int key = form.read(at);
    // The current field is remembered so that the list and the next read both work on the field
    // the operator was on.
    at = form.current();
    if (key == ui::key::kEsc || key == ui::key::kReadKilled || s_.frame.read_killed()) break;
    if (key == ui::key::f(1) || key == ui::key::f(2)) {
      store::Access a = s_.access();
      // The registry must be held or opened first; when it cannot be opened the key is ignored.
      if (!s_.workspace.held(kRegistry) && !store::ABERTURA(a, kRegistry)) continue;
      s_.workspace.table(kRegistry).go_top();
      const auto choice = declaration::GERAL(
          s_, key == ui::key::f(1) ? declaration::ListOrder::name : declaration::ListOrder::cpf,
          false, false);
      // Field 0 is the upper CPF; the chosen CPF is padded to the field's 11 characters.
      if (choice) (at == 0 ? upper_ : lower_) = text::pad_right(choice->cpf, 11);
      continue;
    }
    out = CpfPair{digits(upper_), digits(lower_)};
    break;
  }
  --dialog_->reading;
  return out;
}

}  // namespace kx::utility
