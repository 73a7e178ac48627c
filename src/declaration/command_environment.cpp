/*
 * Gathers what the batch commands take from outside their arguments: the clock, the program folder
 * named by $DKAPRIX, and from that folder's tables the dollar rate, the SELIC months and the quota
 * due dates. Each reader opens its table through program_table and falls back to defaults when the
 * folder is unset or the table is absent.
 */
#include "declaration/command_environment.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "base/cp850.h"
#include "base/text.h"
#include "dbf/table.h"
#include "declaration/work_folder.h"
#include "store/catalogue.h"

namespace kx::declaration {

namespace {

constexpr int kSettingsTable = 43, kSelicTable = 51;

// A table of the program folder opened to read; nullopt when it is missing.
std::optional<dbf::Table> program_table(const CommandEnvironment& env, int n) {
  // The table's data file name comes from its catalogue entry and is joined to the program folder.
  const auto entry = store::table_entry(n, "01");
  const std::string path =
      (std::filesystem::path(env.program_folder) / entry->data_file_name()).string();
  try {
    return dbf::Table::open(path, {dbf::OpenMode::read_only, false}, env.clock);
  } catch (const dbf::TableError& e) {
    // Only a missing table counts as absent; any other table error reaches the caller.
    if (e.kind() == dbf::TableError::Kind::not_found) return std::nullopt;
    throw;
  }
}

}  // namespace

CommandEnvironment process_environment() {
  // An unset variable gives an empty folder, which the readers below treat as no folder at all.
  const char* folder = std::getenv("DKAPRIX");
  return {system_clock(), folder ? folder : ""};
}

tax::Context tax_context(const CommandEnvironment& env) {
  tax::Context c;
  c.today = env.clock.today();
  if (env.program_folder.empty()) return c;
  if (std::optional<dbf::Table> settings = program_table(env, kSettingsTable)) {
    const dbf::Field* dollar = settings->schema().find("VAL_DOLAR");
    settings->scan([&](uint32_t, const dbf::RecordView& row) {
      // Only a positive VAL_DOLAR replaces the context's default. Returning false here, where the
      // SELIC scan returns true, reads the first settings row only.
      if (dollar && row.number(*dollar) > 0) c.NVALDOLAR = row.number(*dollar);
      return false;
    });
  }
  std::optional<dbf::Table> t = program_table(env, kSelicTable);
  if (!t) return c;
  const dbf::Field& anomes = t->field("ANOMES");
  const dbf::Field& rate = t->field("TJM");
  t->scan([&](uint32_t, const dbf::RecordView& row) {
    const std::string_view ym = text::trim(row.text(anomes));
    // Only a six-digit ANOMES is taken, e.g. "201505" gives year 2015 and month 5; other rows are
    // skipped.
    if (ym.size() == 6 && text::all_digits(ym))
      c.selic.push_back({std::stoi(std::string(ym.substr(0, 4))),
                         std::stoi(std::string(ym.substr(4, 2))), row.number(rate)});
    return true;
  });
  // Sorted by year, then month, so that the last entry is the latest month, which
  // corrected_tax_refusal reads.
  std::sort(c.selic.begin(), c.selic.end(), [](const auto& a, const auto& b) {
    return a.year != b.year ? a.year < b.year : a.month < b.month;
  });
  return c;
}

std::array<Date, 8> quota_due_dates(const CommandEnvironment& env) {
  std::array<Date, 8> dates{};
  if (env.program_folder.empty()) return dates;
  std::optional<dbf::Table> settings = program_table(env, kSettingsTable);
  if (!settings) return dates;
  settings->scan([&](uint32_t, const dbf::RecordView& row) {
    // dates[i] takes field VCTO(i+1); a layout without that field leaves the date empty.
    for (std::size_t i = 0; i < dates.size(); ++i)
      if (const dbf::Field* f = row.schema().find("VCTO" + std::to_string(i + 1)))
        dates[i] = row.date(*f);
    return false;
  });
  return dates;
}

int report_failures(std::ostream& err, const std::function<int()>& command) {
  try {
    return command();
  } catch (const FolderError& e) {
    // Folder errors carry CP850 text, hence the conversion; table error text is written as it is.
    err << cp850::to_utf8(e.what()) << '\n';
  } catch (const dbf::TableError& e) {
    err << e.what() << '\n';
  } catch (const DecimalOverflow& e) {
    err << "valor fora do limite: " << e.what() << '\n';
  }
  return 1;
}

std::string output_line(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    const std::string_view t = text::trim(l);
    // For {" A ", "", "B"} the result is "A B": the blank goes only between non-blank lines.
    if (!t.empty()) out += (out.empty() ? "" : " ") + cp850::to_utf8(t);
  }
  return out;
}

}  // namespace kx::declaration
