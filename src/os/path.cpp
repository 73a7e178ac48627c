/*
 * Resolves paths on a case-sensitive file system as though case did not matter. find_nocase first
 * tries the path exactly. It then splits the path and searches depth-first, level by level, trying
 * the exact spelling and then the case variants in byte order. resolve_nocase, file_exists,
 * folder_exists and folder_presence are built on it. wildcard_match and name_less_nocase compare
 * names with ASCII-only folding, while parent_of, name_of and join_path work on the path strings
 * alone.
 */
#include "os/path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "base/text.h"

namespace kx::os {

namespace {

struct SplitPath {
  std::string root;  // "/" for an absolute path, "" for a relative one
  std::vector<std::string> parts;
};

SplitPath split_path(const std::string& path) {
  SplitPath s;
  // Empty pieces from repeated or trailing slashes are dropped: "/a//b/" gives root "/" and parts
  // a and b.
  if (!path.empty() && path[0] == '/') s.root = "/";
  for (std::string_view part : text::split(path, '/'))
    if (!part.empty()) s.parts.emplace_back(part);
  return s;
}

bool exists_exactly(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Names in `folder` equal to `part` without regard to case, except `part` itself; byte order.
std::vector<std::string> case_variants(const std::string& folder, const std::string& part) {
  std::vector<std::string> names;
  // An empty folder stands for the current folder of a relative path.
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()),
                                          ::closedir);
  // A folder that cannot be listed gives no variants, so the search fails at that level.
  if (!dir) return names;
  while (const dirent* e = ::readdir(dir.get())) {
    std::string_view name = e->d_name;
    // The exact spelling is left out because search has already tried it.
    if (name != part && text::iequals(name, part)) names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Depth-first over the spellings of parts[i..]: `base` exists; the exact spelling first.
std::optional<std::string> search(const std::string& base, const std::vector<std::string>& parts,
                                  std::size_t i) {
  if (i == parts.size()) return base;
  const std::string& part = parts[i];
  std::string exact = join_path(base, part);
  // An exact spelling that exists but leads nowhere still leaves its variants to try, e.g. the
  // rest may exist only under "A" and not under "a".
  if (exists_exactly(exact))
    if (auto found = search(exact, parts, i + 1)) return found;
  // "." and ".." have no case variants.
  if (part == "." || part == "..") return std::nullopt;
  for (const std::string& name : case_variants(base, part))
    if (auto found = search(join_path(base, name), parts, i + 1)) return found;
  return std::nullopt;
}

bool is_kind(const std::string& path, mode_t kind) {
  auto found = find_nocase(path);
  struct stat st;
  // stat follows links, so a link to a regular file counts as a file.
  return found && ::stat(found->c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// Only ASCII letters are folded; every other byte compares as it is.
char fold(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// '*' and '?' over bytes, ASCII case folded; backtracks to the last '*' on a mismatch.
bool plain_match(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      // The star's position and the name position are remembered; on a later mismatch the star
      // takes one more byte. Example: "a*c" against "abbc" retries 'c' at positions 2 and 3 and
      // matches.
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

std::optional<std::string> find_nocase(const std::string& path) {
  if (path.empty()) return std::nullopt;
  // The exact test first spares the folder listings whenever the path exists as given.
  if (exists_exactly(path)) return path;
  SplitPath s = split_path(path);
  return search(s.root, s.parts, 0);
}

std::string resolve_nocase(const std::string& path) {
  if (auto found = find_nocase(path)) return *found;
  SplitPath s = split_path(path);
  // The longest prefix found without regard to case wins, and the remaining parts are appended as
  // given. Example: "/Data/new/file" with only "/data" present gives "/data/new/file". With no
  // parts kept, the root is used as it is.
  for (std::size_t kept = s.parts.size(); kept-- > 0;) {
    std::string prefix = s.root;
    for (std::size_t i = 0; i < kept; ++i) prefix = join_path(prefix, s.parts[i]);
    std::optional<std::string> base = kept == 0 ? std::optional(prefix) : find_nocase(prefix);
    if (!base) continue;
    std::string result = *base;
    for (std::size_t i = kept; i < s.parts.size(); ++i) result = join_path(result, s.parts[i]);
    return result;
  }
  // Reached only when the path has no parts, e.g. "".
  return path;
}

bool file_exists(const std::string& path) { return is_kind(path, S_IFREG); }
bool folder_exists(const std::string& path) { return is_kind(path, S_IFDIR); }

Presence folder_presence(const std::string& path) {
  // A relative path is always unknown.
  if (path.empty() || path[0] != '/') return Presence::unknown;
  struct stat st;
  if (auto found = find_nocase(path)) {
    if (::stat(found->c_str(), &st) != 0)
      return errno == ENOENT ? Presence::absent : Presence::unknown;
    return S_ISDIR(st.st_mode) ? Presence::present : Presence::absent;
  }
  // The first level that is not there, and why.
  const SplitPath s = split_path(path);
  std::string base = s.root;
  for (const std::string& part : s.parts) {
    const std::string next = join_path(base, part);
    if (auto found = find_nocase(next)) {
      base = *found;
      continue;
    }
    // The spelling exists now although the search missed it, so the folder changed during the
    // check.
    if (::stat(next.c_str(), &st) == 0) return Presence::unknown;  // appeared meanwhile
    // A level below a file cannot exist, so ENOTDIR means absent.
    if (errno == ENOTDIR) return Presence::absent;
    if (errno != ENOENT) return Presence::unknown;
    // Missing in this spelling; missing in every spelling only when the level can be listed.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(base.c_str()), ::closedir);
    // Only a listable parent proves that the search saw every spelling.
    return dir ? Presence::absent : Presence::unknown;
  }
  return Presence::unknown;  // every level is there but the whole was not: it changed meanwhile
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
  // "*.*" matches every name, even one without a dot.
  if (pattern == "*.*") return true;
  // "X.*" also matches a dotless name that matches "X", so "ABC.*" matches "abc".
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos &&
      plain_match(pattern.substr(0, pattern.size() - 2), name))
    return true;
  return plain_match(pattern, name);
}

bool name_less_nocase(std::string_view a, std::string_view b) {
  auto folded_less = [](char x, char y) { return fold(x) < fold(y); };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded_less))
    return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded_less))
    return false;
  // Names equal without regard to case are ordered by bytes, so "ABC" sorts before "abc".
  return a < b;
}

std::string parent_of(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  std::size_t slash = p.rfind('/');
  // A name without a slash has "." as its parent; "/x" has "/". Example: "/a/b/" gives "/a".
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return p.substr(0, slash);
}

std::string name_of(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  std::size_t slash = p.rfind('/');
  // Example: "/a/b/" gives "b", and "/" gives "/".
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string join_path(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  // No slash is doubled when the folder already ends in one, and an empty folder returns the name
  // alone.
  if (folder.back() == '/') return folder + std::string(name);
  return folder + "/" + std::string(name);
}

}  // namespace kx::os
