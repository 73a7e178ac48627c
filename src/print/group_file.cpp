/*
 * Turns the bytes of a group file into its list of CPFs and back, so a list of 11-digit CPFs
 * written by format_group_file reads back unchanged.
 */
#include "print/group_file.h"

#include "base/text.h"

namespace kx::print {

namespace {

constexpr std::size_t kCpfDigits = 11;

}  // namespace

std::vector<std::string> parse_group_file(std::string_view bytes) {
  std::vector<std::string> cpfs;
  for (std::string_view line : text::split(bytes, '\n')) {
    line = text::trim(line);  // the CR of a CR LF end goes with the blanks
    // A kept line is exactly 13 characters, the two quotes and 11 digits between them, so a quoted
    // CPF with dots and dash is skipped.
    if (line.size() != kCpfDigits + 2 || line.front() != '"' || line.back() != '"') continue;
    const std::string_view cpf = line.substr(1, kCpfDigits);
    if (text::all_digits(cpf)) cpfs.emplace_back(cpf);
  }
  return cpfs;
}

std::string format_group_file(const std::vector<std::string>& cpfs) {
  std::string bytes;
  for (const std::string& cpf : cpfs) bytes += '"' + cpf + "\"\r\n";
  return bytes;
}

}  // namespace kx::print
