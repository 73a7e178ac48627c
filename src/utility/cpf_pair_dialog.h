// The small dialog of two CPFs that the part copy and the CPF change share: the upper field and
// the lower one with their headings, "@r 999.999.999-99", F1 and F2 opening the taxpayer list
// of the current folder by name and by CPF, the row chosen filling the field being edited.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "entry/session.h"

namespace kx::utility {

struct CpfPair {
  std::string upper, lower;  // digits
};

// Reads the two CPFs (the upper one validated only with `check_upper`, the lower one always, as
// required CPFs), starting from `start`; nullopt on Esc. The dialog stays open until the
// returned guard goes.
class CpfPairDialog {
 public:
  CpfPairDialog(entry::Session& s, std::string_view title, std::string_view lower_heading,
                bool check_upper);
  ~CpfPairDialog();
  CpfPairDialog(const CpfPairDialog&) = delete;
  CpfPairDialog& operator=(const CpfPairDialog&) = delete;

  std::optional<CpfPair> read();
  // Closes the dialog now.
  void close();

 private:
  entry::Session& s_;
  ui::LDialog* dialog_;
  bool check_upper_;
  ui::Value upper_ = std::string(11, ' ');
  ui::Value lower_ = std::string(11, ' ');
};

}  // namespace kx::utility
