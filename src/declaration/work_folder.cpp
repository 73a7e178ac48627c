/*
 * Opens the numbered declaration tables of one work folder and gives access to one taxpayer's rows
 * in them through the CPF index. open_declaration_table retries a table that another terminal
 * holds until a deadline, then attaches the table's index files with order 1 active. WorkFolder
 * opens each present table this way once: under Use::write the six written tables open shared, and
 * every other table opens read-only. FolderRows keeps a list of the records it has locked;
 * lock_row adds to that list, and store locks and checks every update before writing any field.
 * release unlocks them all, both at the end of store and in the destructor.
 */
#include "declaration/work_folder.h"

#include <filesystem>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/gains_rows.h"
#include "declaration/row_values.h"
#include "store/access_lock.h"
#include "store/catalogue.h"

namespace kx::declaration {

namespace {

constexpr int kSummary = 1;
constexpr int kRegistry = 9;
constexpr int kRuralResult = 15, kProperties = 16;  // the rural results written back
const std::string kTerminal = "01";  // the batch commands use no per-terminal file

std::string cp(const std::string& utf8) { return cp850::from_utf8(utf8); }

// kRecordWaitSeconds seconds, given in milliseconds (5 gives 5000), tried every 250 ms. The third
// member is the give-up callback that lock_wait in write_back fills with the escape-key check;
// here it is empty, so only the deadline ends the wait.
dbf::LockWait record_wait() { return {kRecordWaitSeconds * 1000, 250, {}}; }

// Dispatches on the variant's alternative. A Decimal goes in as a number, and so does an int after
// conversion to Decimal. A string goes in as text and a Date as a date. Any remaining alternative
// is read as a bool.
void set_value(dbf::Table& t, const dbf::Field& f, const FieldValue& v) {
  if (const auto* d = std::get_if<Decimal>(&v)) t.set_number(f.name, *d);
  else if (const auto* i = std::get_if<int>(&v)) t.set_number(f.name, Decimal(*i));
  else if (const auto* s = std::get_if<std::string>(&v)) t.set_text(f.name, *s);
  else if (const auto* dt = std::get_if<Date>(&v)) t.set_date(f.name, *dt);
  else t.set_logical(f.name, std::get<bool>(v));
}

}  // namespace

dbf::Table open_declaration_table(const std::string& folder, int n, dbf::OpenMode mode,
                                  Clock& clock, os::Flush flush) {
  namespace fs = std::filesystem;
  const auto entry = store::table_entry(n, kTerminal);
  const std::string path = (fs::path(folder) / entry->data_file_name()).string();
  // The deadline uses the monotonic clock, so a change of wall time neither stretches nor cuts the
  // wait. try_open gives an empty result while the table is held, and each empty result sleeps 500
  // ms. Its other failures (not_found, for one) leave as thrown TableErrors.
  const int64_t deadline = clock.monotonic_ms() + kTableWaitSeconds * 1000;
  std::optional<dbf::Table> t;
  while (!(t = dbf::Table::try_open(path, {mode, false, flush}, clock))) {
    if (clock.monotonic_ms() >= deadline)
      throw dbf::TableError(dbf::TableError::Kind::in_use, path + ": em uso por outro terminal.");
    clock.sleep_ms(500);
  }
  // Each index file the catalogue lists for the table is attached with its key expression. Order 1
  // is then made active, and every CPF seek in this file relies on it.
  std::vector<dbf::IndexSpec> specs;
  for (const store::IndexFile& index : entry->indexes)
    specs.push_back({index.key, (fs::path(folder) / index.file_name()).string()});
  t->attach_indexes(specs);
  t->set_order(1);
  return std::move(*t);
}

WorkFolder::WorkFolder(const std::string& folder, Use use, Clock& clock)
    : folder_(folder), use_(use), clock_(clock) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) throw FolderError(cp("Pasta " + folder + " não encontrada."));
  // tables_ has kDeclarationTables + 1 slots, so table n sits at index n directly and slot 0 stays
  // empty.
  for (int n = 1; n <= store::kDeclarationTables; ++n) {
    // Even under Use::write, only the six tables that stores change are opened shared; every other
    // table stays read-only.
    const bool writes = use == Use::write &&
                        (n == kSummary || n == kRegistry || n == kGainSalesTable ||
                         n == kGainCostsTable || n == kRuralResult || n == kProperties);
    try {
      tables_[n] = open_declaration_table(
          folder, n, writes ? dbf::OpenMode::shared : dbf::OpenMode::read_only, clock);
    } catch (const dbf::TableError& e) {
      // A missing table is left as an empty slot, which table() reports as nullptr. The registry
      // is the exception: cpfs and seek_registry dereference it unchecked, so its absence refuses
      // the whole folder.
      if (e.kind() != dbf::TableError::Kind::not_found) throw;
      if (n == kRegistry)
        throw FolderError(cp("A pasta " + folder + " não tem a tabela de contribuintes " +
                             store::declaration_table_name(n) + ".DBF."));
    }
  }
}

dbf::Table* WorkFolder::table(int n) {
  if (n < 1 || n > store::kDeclarationTables || !tables_[n]) return nullptr;
  return &*tables_[n];
}

std::vector<std::string> WorkFolder::cpfs() {
  // No null check is needed, because the constructor throws unless the registry opened.
  dbf::Table& registry = *table(kRegistry);
  registry.set_order(1);
  std::vector<std::string> out;
  // Walks the whole registry in order 1, trimming the trailing blanks of the fixed-width CPF
  // field.
  for (registry.go_top(); !registry.eof(); registry.skip())
    out.emplace_back(text::rtrim(registry.get_text("CPF")));
  return out;
}

bool WorkFolder::seek_registry(const std::string& cpf) {
  dbf::Table& registry = *table(kRegistry);
  registry.set_order(1);
  // The seek result alone does not count as a match: the trimmed CPF of the row it lands on must
  // also equal cpf.
  return registry.seek(cpf) && text::rtrim(registry.get_text("CPF")) == cpf;
}

FolderRows::FolderRows(WorkFolder& folder, std::string cpf) : folder_(folder), cpf_(std::move(cpf)) {}

FolderRows::~FolderRows() { release(); }

const dbf::Schema* FolderRows::schema(int n) {
  dbf::Table* t = folder_.table(n);
  return t ? &t->schema() : nullptr;
}

void FolderRows::visit(int n, const std::function<void(const dbf::RecordView&)>& visit) {
  dbf::Table* t = folder_.table(n);
  // An empty CPF would prefix-match every row, so it visits nothing.
  if (!t || cpf_.empty()) return;
  t->set_order(1);
  // The prefix seek lands on the first row whose key starts with the CPF. The loop stops at the
  // first row with another trimmed CPF, so only this taxpayer's rows are read.
  if (!t->seek(cpf_, dbf::SeekMode::prefix)) return;
  for (; !t->eof() && text::rtrim(t->get_text("CPF")) == cpf_; t->skip()) visit(t->record());
}

uint32_t FolderRows::lock_row(int n, const std::string& key, int position) {
  dbf::Table* t = folder_.table(n);
  if (!t || folder_.use() != WorkFolder::Use::write)
    throw StoreError(StoreError::Kind::missing_row, "table " + std::to_string(n) + " not writable");
  t->set_order(1);
  // A matching row has this CPF and, when key is given, that exact ATV_BRASIL.
  const auto found = [&] {
    return !t->eof() && text::rtrim(t->get_text("CPF")) == cpf_ &&
           (key.empty() || t->get_text("ATV_BRASIL") == key);
  };
  // Seeks CPF followed by key, then skips position matching rows. For example, position 2 needs a
  // third matching row, so a CPF with only two rows throws missing_row.
  bool at = t->seek(cpf_ + key, dbf::SeekMode::prefix) && found();
  for (int i = 0; at && i < position; ++i) {
    t->skip();
    at = found();
  }
  if (!at)
    throw StoreError(StoreError::Kind::missing_row,
                     cp("Contribuinte " + cpf_ + " sem registro em " + t->path() + "."));
  const uint32_t recno = t->recno();
  // A record this object already holds is neither locked again nor listed twice, so release
  // unlocks each record exactly once.
  for (const auto& [table, record] : locked_)
    if (table == n && record == recno) return recno;
  if (!t->lock_record(recno, record_wait()))
    throw StoreError(StoreError::Kind::not_locked, std::string(store::kRecordNotSaved));
  locked_.emplace_back(n, recno);
  return recno;
}

std::string FolderRows::hold_registry() {
  lock_row(kRegistry);
  return std::string(text::trim(folder_.table(kRegistry)->get_text("NUSUAT")));
}

void FolderRows::release() {
  // Every entry in locked_ came from a table that lock_row found open, so table(n) is not null
  // here.
  for (const auto& [n, recno] : locked_) folder_.table(n)->unlock_record(recno);
  locked_.clear();
}

bool FolderRows::store(const std::vector<RowUpdate>& updates) {
  // The guard releases every lock when store returns or throws, including the registry lock taken
  // earlier by hold_registry.
  struct Release {
    FolderRows& rows;
    ~Release() { rows.release(); }
  } release_at_end{*this};

  // Every row locked and every value checked before the first write.
  std::vector<std::string> records;
  std::vector<uint32_t> recnos;
  for (const RowUpdate& u : updates) {
    // This first pass locks each row and builds its new bytes with with_values. A missing row, a
    // failed lock or a declaration open on a terminal throws here, before any field is written.
    const uint32_t recno = recnos.emplace_back(lock_row(u.table, u.key, u.position));
    dbf::Table& t = *folder_.table(u.table);
    t.go_to(recno);
    if (u.table == kRegistry && !text::is_blank(t.get_text("NUSUAT")))
      throw StoreError(StoreError::Kind::declaration_open,
                       cp("Declaração aberta no terminal " +
                          std::string(text::trim(t.get_text("NUSUAT"))) + "."));
    records.push_back(with_values(t.schema(), std::string(t.record().bytes()), u.values));
  }
  bool changed = false;
  // This second pass compares each updated field's bytes in the current record with the built
  // record and writes only the fields that differ. Storing values already present therefore
  // returns false.
  for (size_t i = 0; i < updates.size(); ++i) {
    dbf::Table& t = *folder_.table(updates[i].table);
    t.go_to(recnos[i]);
    const std::string current(t.record().bytes());
    for (const NamedValue& v : updates[i].values) {
      const dbf::Field& f = t.field(v.name);
      if (current.compare(f.offset, f.width, records[i], f.offset, f.width) == 0) continue;
      set_value(t, f, v.value);
      changed = true;
    }
    // commit runs for every updated row, even one where no field changed.
    t.commit();
  }
  return changed;
}

}  // namespace kx::declaration
