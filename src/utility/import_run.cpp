// Converting one file of the official program into a work folder (FAZCONV): the whole file read
// and checked first, the taxpayer's rows converted in memory, then written in one change.
#include "utility/import_run.h"

#include <filesystem>

#include "base/cp850.h"
#include "base/text.h"
#include "dbf/table.h"
#include "declaration/command_environment.h"
#include "declaration/work_folder.h"
#include "os/error.h"
#include "os/file.h"
#include "os/path.h"
#include "store/catalogue.h"
#include "store/folder.h"
#include "store/layout.h"
#include "ui/text_helpers.h"
#include "utility/change_journal.h"

namespace kx::utility {
namespace {

namespace dec = exchange::dec;
using dec::ImportMode;

// Table 9 holds the registry row whose presence means that the CPF is in the folder; its NUSUAT
// names the terminal that has the declaration open.
constexpr int kRegistry = 9;
constexpr int kOccupations = 58, kNatures = 59;

// Reasons, notices and the change's label are CP850, so UTF-8 literals are converted first.
std::string cp(std::string_view utf8) { return cp850::from_utf8(utf8); }

// One read from offset 0 of the size reported by the file; the string is cut to the bytes actually
// read. Read failures reach import_file, which catches os::Error.
std::string whole_file(const std::string& path) {
  const os::File file = os::File::open(path, os::File::Mode::read);
  std::string bytes(static_cast<std::size_t>(file.size()), '\0');
  bytes.resize(file.pread(bytes.data(), bytes.size(), 0));
  return bytes;
}

// The twenty declaration tables of `folder`, made with their index files where missing.
void make_tables(store::Access& a, const std::string& folder) {
  // create_directories does nothing when the folder already exists.
  std::filesystem::create_directories(folder);
  for (int n = 1; n <= store::kDeclarationTables; ++n) {
    const std::string path = os::join_path(folder, store::declaration_table_name(n) + ".DBF");
    // A table already present under any letter case is left as it is.
    if (os::find_nocase(path)) continue;
    try {
      dbf::Table::create(path, store::declaration_layout(n));
    } catch (const dbf::TableError& e) {
      if (e.kind() != dbf::TableError::Kind::exists) throw;  // another terminal made it
    }
    // Reached both after a create and after an "exists" refusal; the table is opened shared and
    // closed at once so that its index files are made as well.
    declaration::open_declaration_table(folder, n, dbf::OpenMode::shared, a.clock).close();
  }
}

// Indexed by table number, 1 to kDeclarationTables, with each entry holding that CPF's rows in
// that table.
dec::TaxpayerRows rows_in(store::Access& a, const std::string& folder, const std::string& cpf) {
  dec::TaxpayerRows rows;
  for (int n = 1; n <= store::kDeclarationTables; ++n) rows[n] = rows_of(a, folder, {n, cpf});
  return rows;
}

// "" when the CPF has no registry row; otherwise the trimmed field of the first registry row.
std::string registry_field(const dec::TaxpayerRows& rows, std::string_view name) {
  if (rows[kRegistry].empty()) return {};
  const dbf::Schema& layout = store::declaration_layout(kRegistry);
  return std::string(text::trim(dbf::RecordView(layout, rows[kRegistry].front()).text(*layout.find(name))));
}

std::map<std::string, std::string> lookup_table(store::Access& a, int n, std::string_view key,
                                                std::string_view value) {
  // The table's data file in the program folder (ARQDEF, right-trimmed). A missing file gives an
  // empty map, and any other table error propagates. Keys are fully trimmed and values only
  // right-trimmed; for a duplicate key, emplace keeps the first row scanned.
  std::map<std::string, std::string> out;
  const std::string path = os::join_path(store::fs_path(text::rtrim(a.settings.ARQDEF)),
                                         store::table_entry(n, a.settings.NUSU)->data_file_name());
  try {
    dbf::Table t = dbf::Table::open(path, {dbf::OpenMode::read_only, false}, a.clock);
    const dbf::Field& k = t.field(key);
    const dbf::Field& v = t.field(value);
    t.scan([&](uint32_t, const dbf::RecordView& row) {
      out.emplace(std::string(text::trim(row.text(k))), std::string(text::rtrim(row.text(v))));
      return true;
    });
  } catch (const dbf::TableError& e) {
    if (e.kind() != dbf::TableError::Kind::not_found) throw;
  }
  return out;
}

// The returned functions hold references to the maps in `lookups`, so it must outlive the
// conversion; import_file keeps it alive through the shared_ptr. A code is trimmed before lookup,
// and an unknown code gives "".
dec::ConversionContext context_of(const ImportLookups& lookups, const ImportOptions& options) {
  const auto find = [](const std::map<std::string, std::string>& m) {
    return [&m](const std::string& code) {
      const auto it = m.find(std::string(text::trim(code)));
      return it == m.end() ? std::string() : it->second;
    };
  };
  dec::ConversionContext c;
  c.occupation = find(lookups.occupations);
  c.nature = find(lookups.natures);
  // Without an ask hook, every question is answered no.
  c.ask = options.ask ? options.ask : [](const std::vector<std::string>&) { return false; };
  c.dollar = lookups.dollar;
  return c;
}

// Joins with '\n' and no trailing separator: {"a", "b"} gives "a\nb". Leading empty texts add no
// separator, so {"", "b"} gives "b".
std::string lines(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += (out.empty() ? "" : "\n") + t;
  return out;
}

// The change that gives the CPF the rows of `conversion` in `folder`, the registry last.
Change import_change(const std::string& folder, const std::string& cpf,
                     const dec::Conversion& conversion) {
  // Tables for which the conversion holds nothing get no step, so their rows stay untouched. Each
  // step replaces all rows of the CPF in that table.
  Change c;
  c.what = cp("a importação do CPF ") + cpf;
  const auto add = [&](int n) {
    if (conversion.tables[n])
      c.steps.push_back(Step::replace(folder, {n, cpf, {}, {}}, *conversion.tables[n]));
  };
  for (int n = 1; n <= store::kDeclarationTables; ++n)
    if (n != kRegistry) add(n);
  add(kRegistry);
  return c;
}

// Where the taxpayer of a file not in `folder` is written (nullopt: not converted, with the
// reason in `r`).
std::optional<std::string> destination_of_unknown(const dec::DecFile& file,
                                                  const ImportOptions& options, ImportResult& r,
                                                  const std::string& folder) {
  // Without an other_folder hook, no other folder is searched.
  const auto elsewhere = [&]() -> std::optional<std::string> {
    return options.other_folder ? options.other_folder(r.cpf) : std::nullopt;
  };
  switch (options.mode) {
    // Receipts are written only where the CPF already is, so a CPF not found anywhere is not
    // converted.
    case ImportMode::receipts:
      if (auto other = elsewhere()) return other;
      r.reason = lines({cp("O contribuinte ") + r.name,
                        cp("não foi localizado em nenhum das pastas logo "),
                        cp("não será  possível gravar o número do recibo")});
      return std::nullopt;
    case ImportMode::gains: {
      const std::vector<std::string> question = {
          cp("O contribuinte não foi localizado em nenhum das pastas "),
          cp("indicadas. Cria assim mesmo com um cadastro incompleto?   ")};
      // A 2014 file in gains mode is neither searched for elsewhere nor asked about.
      if (file.year == 2014) {
        r.reason = cp("O contribuinte não foi localizado na pasta.");
        return std::nullopt;
      }
      if (auto other = elsewhere()) return other;
      // A yes writes an incomplete declaration into this folder. A no, or no hook, makes the
      // question itself the reason.
      if (options.ask && options.ask(question)) return folder;
      r.reason = lines(question);
      return std::nullopt;
    }
    default:
      // The other modes create the taxpayer in the chosen folder.
      return folder;
  }
}

}  // namespace

ImportLookups read_lookups(store::Access& a) {
  ImportLookups l;
  l.occupations = lookup_table(a, kOccupations, "CDPRO", "OCUPACAO");
  l.natures = lookup_table(a, kNatures, "CODAT", "DESCRAT");
  // The dollar rate is taken from the tax context of the program folder.
  l.dollar = declaration::tax_context({a.clock, store::fs_path(text::rtrim(a.settings.ARQDEF))})
                 .NVALDOLAR;
  return l;
}

ImportResult import_file(store::Access& a, const std::string& folder, const std::string& path,
                         const ImportOptions& options) {
  // The outcome starts as refused, so a read error and a refusal by read_dec both return refused.
  ImportResult r;
  std::string bytes;
  try {
    bytes = whole_file(path);
  } catch (const os::Error& e) {
    r.reason = "Erro de leitura " + cp(e.what());
    return r;
  }
  const auto read = dec::read_dec(bytes, options.mode == ImportMode::draft);
  if (const auto* refusal = std::get_if<dec::Refusal>(&read)) {
    r.reason = refusal->text();
    return r;
  }
  const dec::DecFile& file = std::get<dec::DecFile>(read);
  // The CPF and name are set before any later return, so every later result names the taxpayer.
  r.cpf = file.identification().text("CPF");
  r.name = ui::AJUS_CAR(file.identification().text("NOMECONTR"));

  // Tables are made and unfinished changes finished before reading, so the rows read reflect a
  // completed state.
  make_tables(a, folder);
  // A change this terminal left unfinished is finished before the rows are read.
  roll_forward(a);
  std::string destination = folder;
  dec::TaxpayerRows old = rows_in(a, folder, r.cpf);
  const bool here = !old[kRegistry].empty();
  // An existing taxpayer with a 2014 file in whole or gains mode is reported as existing, and
  // nothing is written.
  if (here && file.year == 2014 &&
      (options.mode == ImportMode::whole || options.mode == ImportMode::gains)) {
    r.outcome = ImportOutcome::existing;
    return r;
  }
  // From here on, early returns report not_converted; only a refusal by convert reports refused.
  r.outcome = ImportOutcome::not_converted;
  if (!here) {
    const std::optional<std::string> found = destination_of_unknown(file, options, r, folder);
    if (!found) return r;
    // When the taxpayer was found in another folder, that folder's tables are made and its rows
    // replace the ones read before.
    if (*found != folder) {
      destination = *found;
      make_tables(a, destination);
      old = rows_in(a, destination, r.cpf);
    }
  }
  // A declaration open in a terminal (NUSUAT set) is not changed.
  if (const std::string terminal = registry_field(old, "NUSUAT"); !terminal.empty()) {
    r.reason = cp("A declaração está aberta no terminal ") + terminal + cp(" e não foi alterada.");
    return r;
  }
  // A caller that shares lookups avoids reading tables 58 and 59 for each file.
  const std::shared_ptr<const ImportLookups> lookups =
      options.lookups ? options.lookups : std::make_shared<const ImportLookups>(read_lookups(a));
  const auto converted = dec::convert(file, options.mode, old, context_of(*lookups, options));
  if (const auto* refusal = std::get_if<dec::Refusal>(&converted)) {
    r.outcome = ImportOutcome::refused;
    r.reason = refusal->text();
    return r;
  }
  const dec::Conversion& conversion = std::get<dec::Conversion>(converted);
  r.notices = conversion.notices;
  // The conversion's "nothing" text, when present, becomes the last notice.
  if (!conversion.nothing.empty()) r.notices.push_back(conversion.nothing);
  // commit returns a reason only when it fails, and the outcome then stays not_converted.
  if (const std::optional<std::string> why =
          commit(a, import_change(destination, r.cpf, conversion))) {
    r.reason = *why;
    return r;
  }
  r.outcome = ImportOutcome::converted;
  return r;
}

}  // namespace kx::utility
