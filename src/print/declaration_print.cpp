#include "print/declaration_print.h"

namespace kx::print {

const store::Row& DeclarationPrint::holder(std::string_view name) const {
  return name != "CPF" && summary.has(name) ? summary : registry;
}

std::string DeclarationPrint::text(std::string_view name) const { return holder(name).text(name); }
std::string_view DeclarationPrint::raw(std::string_view name) const {
  return holder(name).raw(name);
}
Decimal DeclarationPrint::number(std::string_view name) const { return holder(name).number(name); }
Date DeclarationPrint::date(std::string_view name) const { return holder(name).date(name); }

}  // namespace kx::print
