/*
 * copy_whole first settles any earlier copy through finish_copy, then stages every file through
 * copy_file, writes the journal through AtomicReplace and hands it to apply. finish_copy reads an
 * existing journal back with read_journal, replays it through the same apply, and then removes any
 * leftover staged files. journal_text and read_journal must agree on the tab-separated line
 * format.
 */
#include "utility/whole_copy.h"

#include <string_view>

#include "base/text.h"
#include "os/file.h"
#include "os/folder.h"
#include "os/path.h"
#include "os/replace.h"

namespace kx::utility {
namespace {

// Staged names start with "." and end with this suffix, and drop_staged matches on both.
constexpr std::string_view kStagedSuffix = ".kxcopia";
constexpr std::size_t kBlock = 1 << 20;

// The path a name of the target folder has: the existing file in any case, else as given.
std::string target_path(const std::string& folder, const std::string& name) {
  // Resolving without regard to case makes an existing file in another case the one replaced,
  // rather than a second file appearing beside it.
  return os::resolve_nocase(os::join_path(folder, name));
}

// Built from the resolved name, so "/f/DADOS.DBF" stages as ".DADOS.DBF.kxcopia".
std::string staged_name(const std::string& target) {
  return "." + os::name_of(target) + std::string(kStagedSuffix);
}

void copy_file(const std::string& from, const std::string& to) {
  // A leftover staged file is removed first, so create_new starts from no file.
  os::remove_file(to, os::Flush::system);
  const os::File in = os::File::open(from, os::File::Mode::read);
  os::File out = os::File::open(to, os::File::Mode::create_new);
  std::string buffer(kBlock, '\0');
  // Each block is written at the offset it was read from, and the loop ends at the first empty
  // read.
  for (int64_t at = 0;;) {
    const std::size_t n = in.pread(buffer.data(), buffer.size(), at);
    if (n == 0) break;
    out.pwrite(buffer.data(), n, at);
    at += static_cast<int64_t>(n);
  }
  // Synced before the journal can name it, so a replay never renames an incomplete file.
  out.fsync();
  out.close();
}

// The journal: one line per file, "staged<TAB>target", then one "-<TAB>stale" per stale file.
struct Journal {
  std::vector<std::pair<std::string, std::string>> renames;  // names in the folder
  std::vector<std::string> stale;
};

std::string journal_text(const Journal& j) {
  std::string out;
  for (const auto& [staged, target] : j.renames) out += staged + "\t" + target + "\n";
  for (const std::string& s : j.stale) out += "-\t" + s + "\n";
  return out;
}

Journal read_journal(const std::string& path) {
  const std::string bytes = os::read_file(path);
  Journal j;
  for (std::string_view line : text::split(bytes, '\n')) {
    const std::size_t tab = line.find('\t');
    // Lines without a tab, such as the empty one after the final newline, are skipped.
    if (tab == std::string_view::npos) continue;
    const std::string first(line.substr(0, tab)), second(line.substr(tab + 1));
    if (first == "-")
      j.stale.push_back(second);
    else
      j.renames.emplace_back(first, second);
  }
  return j;
}

// The renames and removals of a journal written whole; idempotent, so a second run after a
// kill does what the first left.
void apply(const std::string& folder, const Journal& j, const std::function<void()>& step) {
  for (const auto& [staged, target] : j.renames) {
    const std::string from = os::join_path(folder, staged);
    // A staged file already renamed by an earlier run is absent and skipped, which is what lets a
    // replay repeat safely.
    if (os::file_exists(from)) os::rename_file(from, os::join_path(folder, target));
    if (step) step();
  }
  for (const std::string& name : j.stale) {
    if (auto found = os::find_nocase(os::join_path(folder, name)))
      os::remove_file(*found, os::Flush::system);
  }
  // The folder is synced before the journal is removed, so the renames and removals are durable
  // first.
  os::fsync_folder(folder);
  if (step) step();
  os::remove_file(os::join_path(folder, kCopyJournal));
}

void drop_staged(const std::string& folder) {
  for (const os::FolderEntry& e : os::list_folder(folder, ".*" + std::string(kStagedSuffix)))
    if (!e.folder) os::remove_file(os::join_path(folder, e.name), os::Flush::system);
}

}  // namespace

void copy_whole(const FolderCopy& copy, const std::function<void()>& step) {
  // std::optional::value throws std::bad_optional_access when the folder does not exist.
  const std::string folder = os::find_nocase(copy.folder).value();
  // An earlier unfinished copy is completed first, so its journal is not overwritten while its
  // renames are pending.
  finish_copy(folder);
  Journal j;
  for (const CopiedFile& f : copy.files) {
    const std::string target = target_path(folder, f.name);
    const std::string staged = staged_name(target);
    copy_file(f.source, os::join_path(folder, staged));
    j.renames.emplace_back(staged, os::name_of(target));
    if (step) step();
  }
  j.stale = copy.stale;
  // The staged files' names are made durable before the journal that refers to them.
  os::fsync_folder(folder);
  os::AtomicReplace journal(os::join_path(folder, kCopyJournal));
  journal.write(journal_text(j));
  journal.commit();
  if (step) step();
  apply(folder, j, step);
}

bool finish_copy(const std::string& folder_in) {
  const auto folder = os::find_nocase(folder_in);
  if (!folder) return false;
  const std::string journal = os::join_path(*folder, kCopyJournal);
  const bool unfinished = os::file_exists(journal);
  if (unfinished) apply(*folder, read_journal(journal), {});
  drop_staged(*folder);
  // True only when a journal was found; staged files are dropped either way.
  return unfinished;
}

}  // namespace kx::utility
