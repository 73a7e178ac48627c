// The declaration file handed to the official program: the whole document in memory, with the
// warnings met on the way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/export_input.h"
#include "exchange/sections.h"

namespace kx::exchange {

// The namespace of the authority's declaration documents (root elements' xmlns).
inline constexpr std::string_view kDeclarationNamespace = "http://www.serpro.gov.br/irpf";

struct DeclarationFile {
  std::string bytes;               // 7-bit ASCII
  std::vector<Warning> warnings;   // in the order met
};

// The document of `in`. Throws ExportError when a value does not fit its form.
DeclarationFile declaration_file(const ExportInput& in);

// "dd/mm/yyyy hh:mm:ss"
std::string moment(const DateTime& t);

}  // namespace kx::exchange
