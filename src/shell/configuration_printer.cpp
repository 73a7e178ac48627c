#include "shell/configuration_printer.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "base/text.h"
#include "shell/configuration.h"
#include "shell/record_binding.h"
#include "store/access.h"

namespace kx::shell {
namespace {

using store::Globals;

const std::vector<Binding<Globals>>& printer_bindings() {
  static const std::vector<Binding<Globals>> b = {
      {"NROIMPR", &Globals::NROIMPR}, {"LOCIMPR", &Globals::LOCIMPR},
      {"NROLPT", &Globals::NROLPT},   {"NROCOM", &Globals::NROCOM},
      {"SAIDAPR", &Globals::SAIDAPR}, {"NOMEIMP", &Globals::NOMEIMP},
      {"NOMEREDE", &Globals::NOMEREDE}, {"SEQ0", &Globals::SEQ0},
      {"SEQ1", &Globals::SEQ1},       {"SEQ2", &Globals::SEQ2},
      {"SEQ3", &Globals::SEQ3},
  };
  return b;
}

// xBase VAL of a short text: its leading number (blanks before it skipped), 0 without one.
int leading_number(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  const bool negative = i < s.size() && s[i] == '-';
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  int n = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i)
    n = n * 10 + (s[i] - '0');
  return negative ? -n : n;
}

std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

ControlString MONTASTRG(std::string_view text) {
  // One pass over the typed text (its blank padding dropped): "<ddd>" (000-255) becomes that
  // byte, "<ESC>" in any case the escape byte, "<###>" marks a laser printer and gives no byte;
  // anything else, a "<" included, stays as typed. A byte produced is never read again.
  ControlString out;
  const std::string_view typed = trim_blanks(text);
  for (std::size_t i = 0; i < typed.size();) {
    if (typed[i] == '<' && i + 4 < typed.size() && typed[i + 4] == '>') {
      const std::string_view code = typed.substr(i + 1, 3);
      const bool digits = std::all_of(code.begin(), code.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
      });
      if (text::iequals(code, "ESC") || (digits && leading_number(code) <= 255)) {
        out.bytes += static_cast<char>(digits ? leading_number(code) : 27);
        i += 5;
        continue;
      }
      if (code == "###") {
        out.laser = static_cast<int>(out.bytes.size()) + 1;
        i += 5;
        continue;
      }
    }
    out.bytes += typed[i++];
  }
  return out;
}

void build_control_strings(Globals& g) {
  const auto seq3 = std::string(text::rtrim(g.SEQ3));
  const auto split = seq3.find("//");
  const ControlString parts[5] = {
      MONTASTRG(text::rtrim(g.SEQ0)),
      MONTASTRG(text::rtrim(g.SEQ1)),
      MONTASTRG(text::rtrim(g.SEQ2)),
      MONTASTRG(split == std::string::npos ? seq3 : seq3.substr(0, split)),
      MONTASTRG(split == std::string::npos ? "" : seq3.substr(split + 2)),
  };
  g.TEM_LASER = 0;
  for (int i = 0; i < 5; ++i) {
    g.STRING[static_cast<std::size_t>(i)] = parts[i].bytes;
    if (parts[i].laser) g.TEM_LASER = parts[i].laser;
  }
}

bool CRIA_SEQ(entry::Session& s, const std::function<std::string()>& system_printer) {
  Globals& g = s.globals;
  g.STRING.fill({});
  store::Access a = s.access();
  if (!store::ABERTURA(a, kPrinterTable)) return false;
  dbf::Table& t = s.workspace.table(kPrinterTable);
  bool appended = false;
  const bool ok = terminal_record(s, a, kPrinterTable, true, appended);
  if (ok && appended) {
    Globals fresh;  // its printer settings are the defaults of a new record
    if (system_printer) fresh.NOMEREDE = system_printer();
    store_record(t, printer_bindings(), fresh);
    t.set_text("VERMELHO", "N");
    t.unlock_all();
  }
  if (ok) load_record(t, printer_bindings(), g);
  s.workspace.close(kPrinterTable);
  if (ok) build_control_strings(g);
  return ok;
}

}  // namespace kx::shell
