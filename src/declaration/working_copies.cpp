/*
 * Builds, checks and writes back the per-terminal working copies of one declaration's rows.
 * build_copy reads the taxpayer's rows from a shared table through its CPF index into a new copy
 * file, which open_copy opens exclusively with an in-memory index. check_copies validates the
 * copies before they are used. On save, prepare_copy renumbers or fills fields in place, and
 * rows_to_write orders the copy's rows and converts them to the shared table's layout.
 * replace_rows or write_single_row then puts those rows into the shared table, writing only fields
 * that changed. remove_copies deletes all of a terminal's copy files after a single listing of the
 * folder.
 */
#include "declaration/working_copies.h"

#include "declaration/copy_change.h"

#include <algorithm>
#include <numeric>
#include <set>

#include "base/cp850.h"
#include "base/text.h"
#include "os/folder.h"
#include "os/path.h"
#include "store/catalogue.h"

namespace kx::declaration {

namespace {

// Returns an empty string when the layout lacks the field, so such a row never equals a non-empty
// CPF.
std::string trimmed(const dbf::RecordView& row, std::string_view name) {
  const dbf::Field* f = row.schema().find(name);
  return f ? std::string(text::rtrim(row.text(*f))) : std::string();
}

std::string seek_key(int n, const std::string& cpf, const std::string& country) {
  // Activity tables key on the CPF padded to 11 characters followed by the activity. For example,
  // "123" becomes "123", eight blanks, then country.
  return by_activity(n) ? text::pad_right(cpf, 11) + country : cpf;
}

bool same_layout(const dbf::Schema& a, const dbf::Schema& b) {
  // Count, order, name, type, width and decimals must all match before record bytes can be copied
  // unchanged.
  if (a.fields().size() != b.fields().size()) return false;
  for (size_t i = 0; i < a.fields().size(); ++i) {
    const dbf::Field &x = a.fields()[i], &y = b.fields()[i];
    if (x.name != y.name || x.type != y.type || x.width != y.width || x.decimals != y.decimals)
      return false;
  }
  return true;
}

// `row` put field by field into a blank record of `to` (a layout upgraded meanwhile).
std::string converted(const dbf::Schema& to, const dbf::RecordView& row) {
  // The record starts all blanks, so a field that is absent from the source or has another type
  // stays blank. Every other field is re-encoded by its type, which absorbs changes of width or
  // decimals.
  std::string out(static_cast<size_t>(to.record_length()), ' ');
  for (const dbf::Field& f : to.fields()) {
    const dbf::Field* from = row.schema().find(f.name);
    if (!from || from->type != f.type) continue;
    switch (f.type) {
      case dbf::FieldType::numeric: dbf::put_number(out, f, row.number(*from)); break;
      case dbf::FieldType::date: dbf::put_date(out, f, row.date(*from)); break;
      case dbf::FieldType::logical: dbf::put_logical(out, f, row.logical(*from)); break;
      default: dbf::put_text(out, f, row.text(*from));
    }
  }
  return out;
}

// The visible rows of `copy` in record order, with their record numbers.
std::vector<std::pair<uint32_t, std::string>> rows_of(dbf::Table& copy) {
  std::vector<std::pair<uint32_t, std::string>> rows;
  copy.scan([&](uint32_t recno, const dbf::RecordView& row) {
    rows.emplace_back(recno, std::string(row.bytes()));
    // Returning true keeps the scan going to the last row.
    return true;
  });
  return rows;
}

// The field that orders the rows of table n when they go back, or nullptr.
const char* save_order_field(int n) {
  // Table 2 sorts by a date field and tables 4, 5 and 6 by numeric fields; every other table keeps
  // record order.
  switch (n) {
    case 2: return "DT_LC";
    case 4: return "I7_0";
    case 5: return "I8_0";
    case 6: return "I6_3";
    default: return nullptr;
  }
}

// The copies only serve this terminal's running program: their removal need not wait for the
// disk (copies that come back after a machine stop are never trusted without their marker).
void remove_nocase(const std::string& path) {
  if (const auto found = os::find_nocase(path)) os::remove_file(*found, os::Flush::system);
}

}  // namespace

std::vector<int> saved_tables(bool rural) {
  // The registry and summary come first, then 2..20 in number order, skipping the registry
  // (already placed), the cash book and, without rural activity, 15..19. For example, rural false
  // gives 9, 1, 2..8, 10, 11, 12, 14, 20.
  std::vector<int> out = {kRegistryTable, kSummaryTable};
  for (int n = 2; n <= 20; ++n) {
    if (n == kRegistryTable || n == kCashBookTable || (by_activity(n) && !rural)) continue;
    out.push_back(n);
  }
  return out;
}

// Copies are built for every table a rural save writes, so the activity tables always have copies.
std::vector<int> copied_tables() { return saved_tables(true); }

bool by_activity(int n) { return n >= 15 && n <= 19; }

std::string copy_stem(const std::string& aux, int n, const std::string& nusu) {
  return os::join_path(aux, store::working_copy_name(n, nusu));
}

std::string copy_index_key(int n) {
  switch (n) {
    case 4: return "str(I7_0)";
    case 5: return "str(I8_0)";
    case 7: return "STRZERO(BEM_NRO,2)+STRZERO(RVAR_NRO,2)+DAY_TRADE";
    case 8: return "STRZERO(BEM_NRO,2)";
    case 10: return "coddesp";
    case 11: return "codERR";
    case 15:
    case 16: return "cpf+ATV_BRASIL";
    case 17: return "I8R_0";
    case 18: return "I9R_0";
    // Any table not listed above is ordered by cpf.
    default: return "cpf";
  }
}

bool belongs(int n, const dbf::RecordView& row, const std::string& cpf, const std::string& country) {
  // Trailing blanks are trimmed before comparing, and activity tables must also match the activity
  // exactly.
  if (trimmed(row, "CPF") != cpf) return false;
  return !by_activity(n) || trimmed(row, "ATV_BRASIL") == country;
}

void build_copy(dbf::Table& source, const std::string& stem, int n, const std::string& cpf,
                const std::string& country) {
  std::vector<std::string> rows;
  source.set_order(1);
  // When the seek finds nothing, the copy is still created, with no rows.
  if (source.seek(seek_key(n, cpf, country), dbf::SeekMode::prefix)) {
    for (; !source.eof() && belongs(n, source.record(), cpf, country); source.skip()) {
      rows.emplace_back(source.record().bytes());
      // Byte 0 is the record's deletion flag; setting it to blank makes every copied row live in
      // the copy.
      rows.back()[0] = ' ';
    }
  }
  try {
    dbf::Table::create(stem + ".DBF", source.schema(), rows, os::Flush::system);
  } catch (const dbf::TableError& e) {
    // Only an existing file is replaced, with one retry of create; any other failure propagates.
    if (e.kind() != dbf::TableError::Kind::exists) throw;
    remove_nocase(stem + ".DBF");  // a copy left there
    dbf::Table::create(stem + ".DBF", source.schema(), rows, os::Flush::system);
  }
}

dbf::Table open_copy(const std::string& stem, int n, Clock& clock) {
  dbf::Table copy = dbf::Table::open(
      stem + ".DBF", {.mode = dbf::OpenMode::exclusive, .flush = os::Flush::system}, clock);
  // Only this open reads the copy: its order is kept in memory, built from the few rows.
  copy.add_temporary_index(copy_index_key(n));
  return copy;
}

void remove_copies(const std::string& aux, const std::string& nusu) {
  // One listing of the folder finds them all, whatever their case.
  std::set<std::string> names = {cp850::upper(os::name_of(change_journal_of(aux, nusu)))};
  for (int n = 1; n <= 20; ++n)
    for (const char* ext : {".DBF", ".CDX", ".FPT"})
      names.insert(cp850::upper(store::working_copy_name(n, nusu) + ext));
  const auto folder = os::find_nocase(aux);
  // Without the auxiliary folder there is nothing to remove. Subfolders are never removed, even
  // when their names match.
  if (!folder) return;
  for (const os::FolderEntry& e : os::list_folder(*folder))
    if (!e.folder && names.contains(cp850::upper(e.name)))
      os::remove_file(os::join_path(*folder, e.name), os::Flush::system);
}

std::optional<std::string> check_copies(const std::string& aux, const std::string& nusu,
                                        const std::string& cpf, Clock& clock,
                                        const std::vector<int>& tables) {
  // Tables are checked in the given order, and the first problem found is returned, naming its
  // file.
  for (int n : tables) {
    const std::string stem = copy_stem(aux, n, nusu);
    const std::string name = store::working_copy_name(n, nusu) + ".DBF";
    if (!os::find_nocase(stem + ".DBF")) return name + cp850::from_utf8(" não encontrado.");
    std::optional<dbf::Table> copy;
    try {
      copy = dbf::Table::open(stem + ".DBF", {dbf::OpenMode::read_only}, clock);
    } catch (const std::exception&) {
      return name + cp850::from_utf8(" ilegível.");
    }
    uint32_t rows = 0;
    bool foreign = false;
    // The scan stops at the first row of another CPF, so foreign ends true only when such a row
    // exists.
    copy->scan([&](uint32_t, const dbf::RecordView& row) {
      ++rows;
      foreign = trimmed(row, "CPF") != cpf;
      return !foreign;
    });
    if (foreign) return name + cp850::from_utf8(" tem dados de outro contribuinte.");
    // The registry and summary copies must hold exactly one row; zero or two rows count as
    // incomplete.
    if ((n == kRegistryTable || n == kSummaryTable) && rows != 1)
      return name + cp850::from_utf8(" incompleto.");
  }
  return std::nullopt;
}

std::vector<std::string> rows_to_write(dbf::Table& copy, int n, const dbf::Schema& to) {
  auto rows = rows_of(copy);
  if (const char* name = save_order_field(n)) {
    const dbf::Field& f = copy.field(name);
    const dbf::Schema& schema = copy.schema();
    auto key = [&](const std::string& bytes) {
      const dbf::RecordView row(schema, bytes);
      // Dates compare through their serial number as a Decimal, so one comparator serves both key
      // types. stable_sort keeps record order among equal keys.
      return f.type == dbf::FieldType::date ? Decimal(row.date(f).serial()) : row.number(f);
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
      return key(a.second) < key(b.second);
    });
  }
  // With the same layout the bytes are moved as they are; otherwise each row is rebuilt field by
  // field.
  const bool same = same_layout(copy.schema(), to);
  std::vector<std::string> out;
  out.reserve(rows.size());
  for (auto& [recno, bytes] : rows) {
    out.push_back(same ? std::move(bytes) : converted(to, dbf::RecordView(copy.schema(), bytes)));
    // Clears the deletion flag so every written row is live.
    out.back()[0] = ' ';
  }
  return out;
}

void prepare_copy(dbf::Table& copy, int n, const std::function<void()>& step) {
  if (n == 4 || n == 5) {
    const char* name = save_order_field(n);
    auto rows = rows_of(copy);
    const dbf::Field& f = copy.field(name);
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
      return dbf::RecordView(copy.schema(), a.second).number(f) <
             dbf::RecordView(copy.schema(), b.second).number(f);
    });
    const int count = static_cast<int>(rows.size());
    // Ten times the count must stay below 9999. For example, 12 rows get 10..120, while 1000 rows
    // give 10000 and get 1..1000.
    const int factor = count * 10 < 9999 ? 10 : 1;
    auto set = [&](size_t i, int number) {
      copy.go_to(rows[i].first);
      copy.set_number(name, Decimal(number));
      copy.commit();
      if (step) step();
    };
    // Two passes keep the rows in the same order at every instant, so a copy left half
    // renumbered is renumbered alike the next time: first every row below the others' numbers
    // (-count .. -1, in order), then the final numbers from the last row back.
    const bool stepwise = count <= 999;
    if (stepwise)
      for (int i = 0; i < count; ++i) set(static_cast<size_t>(i), i - count);
    for (int i = count - 1; i >= 0; --i) set(static_cast<size_t>(i), (i + 1) * factor);
  } else if (n == 7) {
    for (const auto& [recno, bytes] : rows_of(copy)) {
      const dbf::RecordView row(copy.schema(), bytes);
      // Rows with TIPO_BEM 4 and rows whose CPFALIEN is already filled are skipped; the others get
      // the row's own CPF.
      if (row.number(copy.field("TIPO_BEM")) == Decimal(4)) continue;
      if (!text::is_blank(row.text(copy.field("CPFALIEN")))) continue;
      copy.go_to(recno);
      copy.set_text("CPFALIEN", copy.get_text("CPF"));
      copy.commit();
      if (step) step();
    }
  }
}

void overwrite(dbf::Table& t, std::string_view row, std::string_view keep) {
  const dbf::RecordView view(t.schema(), row);
  const std::string current(t.record().bytes());
  const dbf::RecordView now(t.schema(), current);
  for (const dbf::Field& f : t.schema().fields()) {
    // keep is compared case-insensitively, and an empty keep excludes no field.
    if (!keep.empty() && text::iequals(f.name, keep)) continue;
    // Numeric fields compare by value, so the same number in another textual form is no change;
    // every other type compares by raw bytes.
    if (f.type == dbf::FieldType::numeric ? now.number(f) == view.number(f)
                                          : now.bytes().substr(f.offset, f.width) ==
                                                view.bytes().substr(f.offset, f.width))
      continue;
    switch (f.type) {
      case dbf::FieldType::numeric: t.set_number(f.name, view.number(f)); break;
      case dbf::FieldType::date: t.set_date(f.name, view.date(f)); break;
      case dbf::FieldType::logical: t.set_logical(f.name, view.logical(f)); break;
      default: t.set_text(f.name, view.text(f));
    }
  }
  // commit runs even when no field differed.
  t.commit();
}

void replace_rows(dbf::Table& shared, int n, const std::string& cpf, const std::string& country,
                  const std::vector<std::string>& rows, const std::function<void()>& step) {
  // The declaration's live rows, in record order: the copy's rows go over them in that order.
  std::vector<uint32_t> old;
  shared.set_order(1);
  if (shared.seek(seek_key(n, cpf, country), dbf::SeekMode::prefix)) {
    for (; !shared.eof() && belongs(n, shared.record(), cpf, country); shared.skip())
      old.push_back(shared.recno());
  }
  // Sorting by record number makes the new rows go over the live rows in file order rather than
  // index order.
  std::sort(old.begin(), old.end());
  size_t i = 0;
  // For example, 5 new rows over 3 live ones overwrite 3 and append 2 in one append_all. 2 new
  // rows over 3 live ones overwrite 2 and delete the third.
  for (; i < rows.size() && i < old.size(); ++i) {
    shared.go_to(old[i]);
    overwrite(shared, rows[i]);
    if (step) step();
  }
  if (i < rows.size()) {
    shared.append_all(std::vector<std::string>(rows.begin() + static_cast<std::ptrdiff_t>(i),
                                               rows.end()));
    if (step) step();
  }
  for (size_t left = rows.size(); left < old.size(); ++left) {
    shared.go_to(old[left]);
    shared.delete_record();
    if (step) step();
  }
}

bool write_single_row(dbf::Table& shared, const std::string& cpf, const std::string& row,
                      const dbf::LockWait& wait, std::string_view keep) {
  shared.set_order(1);
  if (!shared.seek(cpf) || text::rtrim(shared.get_text("CPF")) != cpf) {
    // A record number of 0 from append is reported as false. After a successful append, every lock
    // the table holds is released.
    if (shared.append(row, wait) == 0) return false;
    shared.unlock_all();
    return true;
  }
  const uint32_t recno = shared.recno();
  // When this open already holds the file lock, no record lock is taken or released.
  if (!shared.file_locked() && !shared.lock_record(recno, wait)) return false;
  overwrite(shared, row, keep);
  if (!shared.file_locked()) shared.unlock_record(recno);
  return true;
}

}  // namespace kx::declaration
