/*
 * Gathers what a DARF is computed from: the declaration read from the rows and computed with the
 * context, the CPF, name and phone, the dependants, and the given due dates and SELIC register.
 */
#include "declaration/darf_sources.h"

#include "base/text.h"
#include "declaration/tax_adapter.h"
#include "tax/compute.h"

namespace kx::declaration {

namespace {

constexpr int kRegistry = 9;

}  // namespace

std::optional<darf::Sources> read_darf_sources(DeclarationRows& rows, const tax::Context& context,
                                               const std::array<Date, 8>& DAT_VENC) {
  std::optional<tax::Declaration> d = read_declaration(rows);
  if (!d) return std::nullopt;
  darf::Sources s;
  s.CPF = text::trim(d->registry.CPF);
  // With more than one registry row, the last one visited wins.
  rows.visit(kRegistry, [&](const dbf::RecordView& row) {
    s.NOMECONTR = text::rtrim(row.text(*row.schema().find("NOMECONTR")));
    s.TELEFO = text::trim(row.text(*row.schema().find("TELEFO")));
  });
  s.result = tax::compute(*d, context);
  // The dependants are moved out only after compute has used the declaration.
  s.dependants = std::move(d->dependants);
  s.DAT_VENC = DAT_VENC;
  s.selic = context.selic;
  return s;
}

}  // namespace kx::declaration
