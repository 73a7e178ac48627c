/*
 * Keeps a per-user marker file of key=value lines in the auxiliary folder, recording a
 * declaration's folder, CPF, state, flags and table numbers. It also ties the editing and saving
 * states to the machine's current boot id. write_marker replaces the file whole, and read_marker
 * rejects a marker without a known state, a CPF or a folder. The two boot checks then tell whether
 * the copies a marker names were left from an earlier start of the machine.
 */
#include "declaration/save_marker.h"

#include <sstream>

#include "os/file.h"
#include "os/folder.h"
#include "os/path.h"
#include "os/replace.h"

namespace kx::declaration {

namespace {

// The order must match MarkerState: state_of casts the index to it, and write_marker indexes this
// array by its value.
constexpr const char* kStates[] = {"loading", "editing", "saving", "written"};

std::optional<MarkerState> state_of(const std::string& word) {
  for (int i = 0; i < 4; ++i)
    if (word == kStates[i]) return static_cast<MarkerState>(i);
  return std::nullopt;
}

}  // namespace

std::string marker_path(const std::string& aux, const std::string& nusu) {
  return os::resolve_nocase(os::join_path(aux, "MARCA" + nusu + ".TXT"));
}

std::optional<SaveMarker> read_marker(const std::string& aux, const std::string& nusu) {
  const auto path = os::find_nocase(marker_path(aux, nusu));
  if (!path) return std::nullopt;
  std::string contents;
  try {
    const os::File file = os::File::open(*path, os::File::Mode::read);
    contents.resize(static_cast<size_t>(file.size()));
    contents.resize(file.pread(contents.data(), contents.size(), 0));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  SaveMarker m;
  bool has_state = false;
  std::istringstream lines(contents);
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Lines without = and unknown keys are ignored. A repeated key keeps its last value, except
    // tables, which appends.
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "folder") m.folder = value;
    else if (key == "cpf") m.cpf = value;
    else if (key == "country") m.country = value;
    else if (key == "boot") m.boot = value;
    else if (key == "final") m.final_save = value == "S";
    else if (key == "rural") m.rural = value == "S";
    else if (key == "tables") {
      std::istringstream numbers(value);
      // Reads integers until the first non-number, so "3 5 " gives {3, 5}.
      for (int n; numbers >> n;) m.tables.push_back(n);
    }
    else if (key == "state") {
      const auto s = state_of(value);
      // An unknown state word rejects the whole marker.
      if (!s) return std::nullopt;
      m.state = *s;
      has_state = true;
    }
  }
  if (!has_state || m.cpf.empty() || m.folder.empty()) return std::nullopt;
  return m;
}

void write_marker(const std::string& aux, const std::string& nusu, const SaveMarker& m,
                  os::Flush flush) {
  std::string text = "folder=" + m.folder + "\ncpf=" + m.cpf + "\nstate=" +
                     kStates[static_cast<int>(m.state)] + "\nfinal=" + (m.final_save ? "S" : "N") +
                     "\nrural=" + (m.rural ? "S" : "N") + "\ncountry=" + m.country + "\n";
  if (!m.tables.empty()) {
    text += "tables=";
    for (int n : m.tables) text += std::to_string(n) + " ";
    text += "\n";
  }
  // Copies being edited (and those a save does not write back) are written without waiting for
  // the disk: the marker names the start of the machine they belong to.
  const bool stamped = m.state == MarkerState::editing || m.state == MarkerState::saving;
  // A boot already in the marker is kept. Otherwise only editing and saving get the current one,
  // so loading and written markers get no boot line.
  const std::string boot = m.boot.empty() && stamped ? current_boot() : m.boot;
  if (!boot.empty()) text += "boot=" + boot + "\n";
  os::replace_file(marker_path(aux, nusu), text, flush);
}

// Reads up to 64 bytes of the Linux boot id and trims trailing newlines and spaces; any failure
// gives an empty id.
std::string current_boot() {
  try {
    const os::File file = os::File::open("/proc/sys/kernel/random/boot_id", os::File::Mode::read);
    std::string id(64, '\0');
    id.resize(file.pread(id.data(), id.size(), 0));
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    return id;
  } catch (const std::exception&) {
    return {};
  }
}

namespace {

// A marker without a boot never counts as earlier. If the current id cannot be read, it is empty,
// so any stamped marker counts as earlier.
bool earlier_boot(const SaveMarker& m) { return !m.boot.empty() && m.boot != current_boot(); }

}  // namespace

bool copies_from_earlier_boot(const SaveMarker& m) {
  return m.state == MarkerState::editing && earlier_boot(m);
}

bool partial_copies_from_earlier_boot(const SaveMarker& m) {
  return m.state == MarkerState::saving && !m.tables.empty() && earlier_boot(m);
}

void clear_marker(const std::string& aux, const std::string& nusu, os::Flush flush) {
  if (const auto path = os::find_nocase(marker_path(aux, nusu))) os::remove_file(*path, flush);
}

}  // namespace kx::declaration
