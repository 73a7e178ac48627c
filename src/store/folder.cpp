/*
 * Turns settings paths, which are CP850 text, into UTF-8 file-system names and tests them. Files
 * and folders are found without regard to case; identity is then settled by the device and inode
 * that stat reports. Operator dialogs create missing folders and report missing tables.
 */
#include "store/folder.h"

#include <sys/stat.h>

#include <optional>

#include "base/cp850.h"
#include "base/text.h"
#include "os/folder.h"
#include "os/path.h"

namespace kx::store {
namespace {

// Nullopt when no case-insensitive match exists or stat fails.
std::optional<struct stat> identity(std::string_view path) {
  auto found = os::find_nocase(std::string(path));
  struct stat st {};
  if (!found || ::stat(found->c_str(), &st) != 0) return std::nullopt;
  return st;
}

}  // namespace

std::string in_folder(std::string_view folder, std::string_view name) {
  return BAR_DIR(folder) + std::string(name);
}

std::string fs_path(std::string_view path) { return cp850::to_utf8(path); }

std::string stored_folder(std::string_view stored, const os::DriveMap& drives) {
  return os::linux_path(text::rtrim(stored), drives);
}

os::Presence folder_presence(std::string_view folder) {
  std::string p(text::rtrim(folder));
  // A lone "/" keeps its slash, so the root is still a valid folder.
  if (p.size() > 1) p = BAR_FORA(p);
  if (p.empty() || p.front() != '/') return os::Presence::unknown;
  return os::folder_presence(fs_path(p));
}

// Lengths are counted in CP850 bytes after trimming both ends.
std::string folder_refusal(std::string_view folder, std::size_t width) {
  const std::string_view p = text::trim(folder);
  if (p.empty()) return {};
  if (p.front() != '/')
    return std::string("Informe a pasta completa, começando com / (a partir da raiz)"_cp);
  if (p.size() > width)
    return std::string("O nome da pasta tem mais de "_cp) + std::to_string(width) +
           std::string(" caracteres e não pode ser guardado"_cp);
  return {};
}

bool same_file(std::string_view a, std::string_view b) {
  auto x = identity(a), y = identity(b);
  return x && y && x->st_dev == y->st_dev && x->st_ino == y->st_ino;
}

bool same_folder(std::string_view a, std::string_view b) {
  const std::string x = BAR_FORA(text::rtrim(a)), y = BAR_FORA(text::rtrim(b));
  // Identical spelling wins before any file-system lookup, so two missing folders spelt alike
  // still match.
  return x == y || same_file(fs_path(x), fs_path(y));
}

bool CRI_NDIR(Operator& op, std::string_view folder, std::string_view purpose) {
  const std::string p = BAR_FORA(text::rtrim(folder));
  if (VERDIR(p)) return true;
  const auto cannot = [&] {
    op.message_box({std::string("Problemas ao criar a pasta "_cp) + std::string(folder)});
    return false;
  };
  // A relative path is refused only after VERDIR finds no folder.
  if (p.empty() || p.front() != '/') return cannot();
  if (!op.ask({std::string("Pasta nova para "_cp) + std::string(purpose) + "?",
               std::string("Cria a nova pasta?"_cp)}))
    return false;
  return os::create_folders(fs_path(p)).ok() || cannot();
}

bool VEJA_ARQ(Operator& op, int count, std::string_view folder, std::string_view prefix,
              std::string_view suffix) {
  // Case-insensitive, so "mvn" also gets one-digit numbers such as "MVN1"; other prefixes get two.
  const bool one_digit = text::iequals(prefix, "MVN") || text::iequals(prefix, "IRM");
  for (int i = 1; i <= count; ++i) {
    const std::string number = one_digit ? std::to_string(i) : text::strzero(i, 2);
    const std::string file =
        in_folder(folder, std::string(prefix) + number + std::string(suffix) + ".DBF");
    if (!os::file_exists(fs_path(file))) {
      op.message_box({std::string("Não encontrado o Arquivo "_cp) + file});
      return true;
    }
  }
  return false;
}

}  // namespace kx::store
