/*
 * Writes a declaration table out as comma-delimited text. EXPORTA maps the export number to a
 * table slot and a file name through kExports, opens the table unless it is the registry and
 * already held, forces index order 1 and passes it to ENV_ARQ. ENV_ARQ builds each row with
 * delimited_line and writes the file through os::AtomicReplace in blocks. Afterwards the table is
 * closed again, or its earlier order restored, and the operator is told.
 */
#include "utility/table_export.h"

#include <array>

#include "base/text.h"
#include "dbf/table.h"
#include "os/replace.h"
#include "store/access.h"
#include "store/folder.h"

namespace kx::utility {
namespace {

constexpr int kRegistry = 9;

// Export n is entry n-1: n=5 gives table 17 and "Bensru.txt".
constexpr std::array<ExportedTable, 7> kExports{{{4, "Bens.txt"},
                                                 {5, "Divida.txt"},
                                                 {6, "Pagos.txt"},
                                                 {9, "Cadastro.txt"},
                                                 {17, "Bensru.txt"},
                                                 {18, "Dividaru.txt"},
                                                 {16, "Imoveis.txt"}}};

// Writes the number with the field's count of decimals.
std::string number_text(const dbf::RecordView& row, const dbf::Field& f) {
  return row.number(f).str(f.decimals);
}

}  // namespace

ExportedTable exported_table(int n) {
  return n >= 1 && n <= static_cast<int>(kExports.size()) ? kExports[static_cast<std::size_t>(n - 1)]
                                                          : ExportedTable{};
}

std::string delimited_line(const dbf::RecordView& row) {
  std::string line;
  bool first = true;
  // first is cleared only after a field is written, so commas fall only between written fields;
  // memo fields are skipped before that and leave no gap. A row with character "ANA  " and logical
  // true gives "ANA",T.
  for (const dbf::Field& f : row.schema().fields()) {
    if (f.type == dbf::FieldType::memo) continue;
    if (!first) line += ',';
    first = false;
    switch (f.type) {
      case dbf::FieldType::character:
        line += '"' + std::string(text::rtrim(row.text(f))) + '"';
        break;
      case dbf::FieldType::numeric: line += number_text(row, f); break;
      case dbf::FieldType::date: line += row.date(f).dtos(); break;
      case dbf::FieldType::logical: line += row.logical(f) ? 'T' : 'F'; break;
      // Other field types add nothing but still take a comma.
      default: break;
    }
  }
  return line;
}

void ENV_ARQ(dbf::Table& table, const std::string& path) {
  os::AtomicReplace out(path);
  std::string block;
  for (table.go_top(); !table.eof(); table.skip()) {
    if (table.deleted()) continue;
    block += delimited_line(table.record()) + "\r\n";
    // The text is flushed once it passes 1 MiB, so memory stays bounded on large tables.
    if (block.size() > (1 << 20)) {
      out.write(block);
      block.clear();
    }
  }
  // The last block is written even when empty, then commit puts the file in place.
  out.write(block);
  out.commit();
}

void EXPORTA(entry::Session& s, int n) {
  const ExportedTable e = exported_table(n);
  if (e.table == 0) return;
  store::Access a = s.access();
  // Only a registry already held is left open; every other table is opened here and closed after
  // the export.
  const bool opened = e.table != kRegistry || !s.workspace.held(kRegistry);
  if (opened && !store::ABERTURA(a, e.table)) return;
  const int order = s.workspace.table(e.table).order();
  s.workspace.table(e.table).set_order(1);
  ENV_ARQ(s.workspace.table(e.table), store::fs_path(store::in_folder(s.globals.LOCTRAB, e.file)));
  if (opened)
    s.workspace.close(e.table);
  else
    s.workspace.table(e.table).set_order(order);
  s.messages.tell({"Criado arquivo " + std::string(e.file) + " na pasta", s.globals.LOCTRAB});
}

}  // namespace kx::utility
