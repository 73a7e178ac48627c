/*
 * Checks a typed file name before it is joined to a folder, giving the first message that applies.
 */
#include "print/typed_name.h"

#include <algorithm>

#include "base/cp850.h"
#include "base/text.h"

namespace kx::print {

std::optional<std::string> name_refusal(std::string_view name, std::size_t longest) {
  // Only trailing blanks are cut, so leading blanks count toward the length: "  ab" with longest 3
  // is refused as too long.
  const std::string_view n = text::rtrim(name);
  if (text::trim(n).empty()) return std::string("Digite o nome."_cp);
  if (n.size() > longest)
    return std::string("Nome muito longo: no máximo "_cp) + std::to_string(longest) +
           std::string(" caracteres."_cp);
  const bool control = std::any_of(n.begin(), n.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
  if (control || n.find_first_of("/\\:") != std::string_view::npos ||
      n.find("..") != std::string_view::npos)
    return std::string("Nome inválido: não use / \\ : .. nem caracteres de controle."_cp);
  return std::nullopt;
}

}  // namespace kx::print
