/*
 * Writes a change across declaration tables and files so that an interrupted run can be finished
 * later. commit first finishes any journal this terminal left behind, then opens and locks every
 * target table through open_targets. It then writes the whole change as a length-prefixed journal
 * and runs each step through run_steps, where replace_set rewrites a CPF's rows in place. The
 * journal is removed only at the end. roll_forward parses a leftover journal and repeats the same
 * open, run and remove sequence through finish. step() marks points where an installed hook can
 * stop the process.
 */
#include "utility/change_journal.h"

#include <charconv>
#include <filesystem>
#include <algorithm>
#include <map>
#include <stdexcept>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/work_folder.h"
#include "declaration/working_copies.h"
#include "os/file.h"
#include "os/folder.h"
#include "os/path.h"
#include "os/replace.h"
#include "store/catalogue.h"
#include "store/folder.h"
#include "store/layout.h"

namespace kx::utility {
namespace {

// Every journal begins with these bytes; parse_journal rejects any text that does not start with
// them.
constexpr std::string_view kMagic = "KXMV1\n";
constexpr int kLockWaitSeconds = 5;

// Turns UTF-8 literals into the CP850 text used for operator messages and table data.
std::string cp(std::string_view utf8) { return cp850::from_utf8(utf8); }

// A single function-local hook shared by every change; it stays empty unless set_change_step
// installs one, so step() normally does nothing.
std::function<void()>& step_hook() {
  static std::function<void()> hook;
  return hook;
}

void step() {
  if (step_hook()) step_hook()();
}

// The journal is a sequence of items, each its length in digits, ':' and its bytes.
void put(std::string& out, std::string_view item) {
  // For example, "abc" becomes "3:abc" and an empty item becomes "0:", so items may contain ':' or
  // newlines without ambiguity.
  out += std::to_string(item.size());
  out += ':';
  out += item;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool done() const { return text_.empty(); }
  // Reads the digits before the first ':' as a length n and returns the n bytes after it. For
  // "3:abc1:x" it returns "abc" and leaves "1:x". It throws when there is no colon, the digits do
  // not parse, or fewer than n bytes remain.
  std::string item() {
    const std::size_t colon = text_.find(':');
    std::size_t n = 0;
    if (colon == std::string_view::npos ||
        std::from_chars(text_.data(), text_.data() + colon, n).ec != std::errc() ||
        text_.size() - colon - 1 < n)
      throw std::runtime_error("change journal damaged");
    std::string out(text_.substr(colon + 1, n));
    text_.remove_prefix(colon + 1 + n);
    return out;
  }
  // An item whose bytes must parse as a decimal integer; kinds, table numbers and counts are
  // stored this way.
  long number() {
    const std::string s = item();
    long v = 0;
    if (std::from_chars(s.data(), s.data() + s.size(), v).ec != std::errc())
      throw std::runtime_error("change journal damaged");
    return v;
  }

 private:
  std::string_view text_;
};

// Gives an empty string when the row's schema has no such field.
std::string trimmed_field(const dbf::RecordView& row, std::string_view name) {
  const dbf::Field* f = row.schema().find(name);
  return f ? std::string(text::rtrim(row.text(*f))) : std::string();
}

// One table a change writes, open shared with its file lock held.
struct Target {
  std::optional<dbf::Table> table;  // nullopt: missing and nothing to write into it
};
using TargetKey = std::pair<std::string, int>;

// Waits up to kLockWaitSeconds converted to milliseconds, and gives up early when the operator
// presses Escape.
dbf::LockWait lock_wait(store::Access& a) {
  return {int64_t{kLockWaitSeconds} * 1000, 250, [&a] { return a.op.escape_pressed(); }};
}

// Opens and locks every table of `c` once; nullopt when all are held, else why not (CP850).
std::optional<std::string> open_targets(store::Access& a, const Change& c,
                                        std::map<TargetKey, Target>& targets) {
  // Only rows steps touch tables. The key is (folder, table), so a table written by several steps
  // is opened and locked once.
  for (const Step& s : c.steps) {
    if (s.kind != Step::Kind::rows) continue;
    const TargetKey key{s.path, s.set.table};
    // A key already present without a table came from an earlier step with no rows. When a later
    // step has rows, the entry is dropped so the table is created and opened below; otherwise the
    // existing entry is reused.
    if (targets.count(key)) {
      if (!s.rows.empty() && !targets[key].table) targets.erase(key);
      else continue;
    }
    const std::string file = store::declaration_table_name(s.set.table) + ".DBF";
    Target& t = targets[key];
    // Tries a shared open. A table in use ends everything with a reason; any error other than
    // not_found propagates. A missing table is left absent when the step writes no rows; otherwise
    // its folder and an empty table with the declaration layout are created, and the loop opens it
    // on the next pass.
    for (;;) {
      try {
        t.table = declaration::open_declaration_table(s.path, s.set.table, dbf::OpenMode::shared,
                                                      a.clock);
        break;
      } catch (const dbf::TableError& e) {
        if (e.kind() == dbf::TableError::Kind::in_use)
          return cp("O arquivo ") + file + cp(" está sendo usado em algum terminal.");
        if (e.kind() != dbf::TableError::Kind::not_found) throw;
      }
      // A missing table holds no rows; it is made only to receive some.
      if (s.rows.empty()) break;
      std::filesystem::create_directories(s.path);
      dbf::Table::create((std::filesystem::path(s.path) / file).string(),
                         store::declaration_layout(s.set.table));
    }
    // Each table is locked right after it opens, so by the end every existing target is held.
    if (t.table && !t.table->lock_file(lock_wait(a)))
      return cp("O arquivo ") + file + cp(" não ficou disponível.");
  }
  return std::nullopt;
}

// `set` of the table `t` (its file lock held) takes `rows`: its live rows in record order are
// overwritten, the surplus appended, the rows left over deleted. Idempotent.
void replace_set(dbf::Table& t, const RowSet& set, const std::vector<std::string>& rows) {
  // Rows arrive in the declaration layout and are converted to the schema the file actually has;
  // fitted returns them unchanged when both schemas are the same object.
  const std::vector<std::string> records = [&] {
    std::vector<std::string> out;
    for (const std::string& r : rows) out.push_back(fitted(r, store::declaration_layout(set.table),
                                                           t.schema()));
    return out;
  }();
  std::vector<uint32_t> old;
  // Order 1 is taken as the CPF index. The prefix seek plus the walk while CPF matches visits
  // every row of the CPF, and holds() keeps those in the set.
  t.set_order(1);
  if (t.seek(set.cpf, dbf::SeekMode::prefix)) {
    for (; !t.eof() && trimmed_field(t.record(), "CPF") == set.cpf; t.skip())
      if (set.holds(t.record())) old.push_back(t.recno());
  }
  // Sorting by record number writes back in the same order rows_of reads. For example, old
  // {12,3,7} becomes {3,7,12}: with two rows, 3 and 7 are overwritten and 12 is deleted; with
  // four, all three are overwritten and the fourth is appended.
  std::sort(old.begin(), old.end());
  std::size_t i = 0;
  for (; i < records.size() && i < old.size(); ++i) {
    t.go_to(old[i]);
    declaration::overwrite(t, records[i]);
    step();
  }
  if (i < records.size()) {
    t.append_all(std::vector<std::string>(records.begin() + static_cast<std::ptrdiff_t>(i),
                                          records.end()));
    step();
  }
  for (std::size_t left = records.size(); left < old.size(); ++left) {
    t.go_to(old[left]);
    t.delete_record();
    step();
  }
}

// Runs the steps in journal order. A rows step needs its entry from open_targets, since at()
// throws otherwise. put_file writes rows[0], or an empty file when there is none; remove_file
// looks the name up case-insensitively and does nothing when it is already gone.
void run_steps(const Change& c, std::map<TargetKey, Target>& targets) {
  for (const Step& s : c.steps) {
    switch (s.kind) {
      case Step::Kind::rows: {
        Target& t = targets.at({s.path, s.set.table});
        if (t.table) replace_set(*t.table, s.set, s.rows);
        break;
      }
      case Step::Kind::put_file:
        std::filesystem::create_directories(std::filesystem::path(s.path).parent_path());
        os::replace_file(s.path, s.rows.empty() ? std::string() : s.rows.front());
        break;
      case Step::Kind::remove_file:
        if (const auto found = os::find_nocase(s.path)) os::remove_file(*found);
        break;
    }
    step();
  }
  // Locks are released and tables closed only after every step has run.
  for (auto& [key, t] : targets) {
    if (!t.table) continue;
    t.table->unlock_file();
    t.table->close();
  }
}

std::optional<std::string> read_journal(const std::string& path) {
  // The journal is looked up case-insensitively; nullopt when no journal exists.
  const auto found = os::find_nocase(path);
  if (!found) return std::nullopt;
  return os::read_file(*found);
}

std::string journal_of(store::Access& a) {
  // The journal lives in the LOCTRAB folder of the settings and is named after the terminal number
  // NUSU.
  return journal_path(store::fs_path(text::rtrim(a.settings.LOCTRAB)), a.settings.NUSU);
}

// Writes `c` whose journal is already in place; the journal goes at the end.
std::optional<std::string> finish(store::Access& a, const Change& c, const std::string& journal) {
  // Reopens and relocks the tables itself. An exception or a returned reason leaves the journal,
  // because removal comes only after run_steps.
  std::map<TargetKey, Target> targets;
  if (auto why = open_targets(a, c, targets)) return why;
  run_steps(c, targets);
  os::remove_file(journal);
  return std::nullopt;
}

}  // namespace

// The trimmed CPF must match. With no field, every row of the CPF belongs; otherwise the trimmed
// field must equal a value with its trailing blanks removed. For example, values {"01 "} matches a
// TIPO of "01".
bool RowSet::holds(const dbf::RecordView& row) const {
  if (trimmed_field(row, "CPF") != cpf) return false;
  if (field.empty()) return true;
  const std::string v = trimmed_field(row, field);
  for (const std::string& want : values)
    if (text::rtrim(want) == v) return true;
  return false;
}

Step Step::replace(std::string folder, RowSet set, std::vector<std::string> rows) {
  return {Kind::rows, std::move(folder), std::move(set), std::move(rows)};
}
// The contents become the single element of rows, which run_steps writes as the file.
Step Step::put(std::string file, std::string contents) {
  return {Kind::put_file, std::move(file), {}, {std::move(contents)}};
}
// Set and rows stay empty; table 0 passes parse_journal because the table range is checked only
// for rows steps.
Step Step::remove(std::string file) { return {Kind::remove_file, std::move(file), {}, {}}; }

// Collects each matching row with its record number, converted from the file's schema to the
// declaration layout. It then sorts by record number so the result is in record order whatever the
// index walk gave.
std::vector<std::string> rows_of(dbf::Table& t, const RowSet& set) {
  std::vector<std::pair<uint32_t, std::string>> found;
  t.set_order(1);
  if (t.seek(set.cpf, dbf::SeekMode::prefix)) {
    for (; !t.eof() && trimmed_field(t.record(), "CPF") == set.cpf; t.skip())
      if (set.holds(t.record()))
        found.emplace_back(t.recno(), fitted(std::string(t.record().bytes()), t.schema(),
                                             store::declaration_layout(set.table)));
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (auto& [recno, row] : found) out.push_back(std::move(row));
  return out;
}

std::vector<std::string> rows_of(store::Access& a, const std::string& folder, const RowSet& set) {
  try {
    dbf::Table t =
        declaration::open_declaration_table(folder, set.table, dbf::OpenMode::read_only, a.clock);
    return rows_of(t, set);
  } catch (const dbf::TableError& e) {
    // Only a missing table reads as no rows; every other table error propagates.
    if (e.kind() == dbf::TableError::Kind::not_found) return {};
    throw;
  }
}

// Starts from a blank record of the target length and copies each target field from the source
// field with the same name and type, converting through the typed read and write. Fields missing
// in the source or differing in type stay blank.
std::string fitted(const std::string& record, const dbf::Schema& from, const dbf::Schema& to) {
  if (&from == &to) return record;
  const dbf::RecordView row(from, record);
  std::string out(static_cast<std::size_t>(to.record_length()), ' ');
  for (const dbf::Field& f : to.fields()) {
    const dbf::Field* src = from.find(f.name);
    if (!src || src->type != f.type) continue;
    switch (f.type) {
      case dbf::FieldType::numeric: dbf::put_number(out, f, row.number(*src)); break;
      case dbf::FieldType::date: dbf::put_date(out, f, row.date(*src)); break;
      case dbf::FieldType::logical: dbf::put_logical(out, f, row.logical(*src)); break;
      default: dbf::put_text(out, f, row.text(*src));
    }
  }
  return out;
}

std::string journal_path(const std::string& aux, const std::string& nusu) {
  // For example, terminal "03" gives TMP_MV03.JRN inside aux.
  return os::join_path(aux, "TMP_MV" + nusu + ".JRN");
}

// After the magic comes the what item, then for each step: kind, path, table, cpf, field, value
// count, values, row count and rows. For example, Step::remove("A.TXT") adds
// "1:25:A.TXT1:00:0:1:01:0".
std::string journal_text(const Change& c) {
  std::string out(kMagic);
  put(out, c.what);
  for (const Step& s : c.steps) {
    put(out, std::to_string(static_cast<int>(s.kind)));
    put(out, s.path);
    put(out, std::to_string(s.set.table));
    put(out, s.set.cpf);
    put(out, s.set.field);
    put(out, std::to_string(s.set.values.size()));
    for (const std::string& v : s.set.values) put(out, v);
    put(out, std::to_string(s.rows.size()));
    for (const std::string& r : s.rows) put(out, r);
  }
  return out;
}

// Reads items back in journal_text's order until the text is used up. Any malformed item, a kind
// outside 0..2, or a rows-step table outside 1..kDeclarationTables throws the same "damaged"
// error.
Change parse_journal(std::string_view text) {
  if (text.substr(0, kMagic.size()) != kMagic) throw std::runtime_error("change journal damaged");
  Reader r(text.substr(kMagic.size()));
  Change c;
  c.what = r.item();
  while (!r.done()) {
    Step s;
    const long kind = r.number();
    if (kind < 0 || kind > 2) throw std::runtime_error("change journal damaged");
    s.kind = static_cast<Step::Kind>(kind);
    s.path = r.item();
    s.set.table = static_cast<int>(r.number());
    s.set.cpf = r.item();
    s.set.field = r.item();
    for (long n = r.number(); n > 0; --n) s.set.values.push_back(r.item());
    for (long n = r.number(); n > 0; --n) s.rows.push_back(r.item());
    if (s.kind == Step::Kind::rows && (s.set.table < 1 || s.set.table > store::kDeclarationTables))
      throw std::runtime_error("change journal damaged");
    c.steps.push_back(std::move(s));
  }
  return c;
}

// The order matters: all locks are taken before the journal exists, so a refusal leaves nothing
// behind. The journal exists before any table changes, so an interruption can be replayed. It goes
// only after every step has run.
std::optional<std::string> commit(store::Access& a, const Change& c) {
  // `c` was read from the tables before an unfinished change was written: it is not written.
  if (roll_forward(a)) return cp("Uma alteração anterior deste terminal foi concluída antes.");
  const std::string journal = journal_of(a);
  std::map<TargetKey, Target> targets;
  if (auto why = open_targets(a, c, targets)) return why;
  std::filesystem::create_directories(std::filesystem::path(journal).parent_path());
  os::replace_file(journal, journal_text(c));
  step();
  run_steps(c, targets);
  step();
  os::remove_file(journal);
  return std::nullopt;
}

// Returns true whenever a journal was found, finished or not, and tells the operator either way.
// The default wording of what is used when the journal cannot be parsed.
bool roll_forward(store::Access& a) {
  const std::string journal = journal_of(a);
  const std::optional<std::string> text = read_journal(journal);
  if (!text) return false;
  std::string what = cp("uma alteração deste terminal");
  try {
    const Change c = parse_journal(*text);
    what = c.what;
    // A reason from finish, such as a table in use, leaves the journal for a later attempt.
    if (const auto why = finish(a, c, journal)) {
      a.op.message_box({cp("Não foi possível concluir ") + what + ":", *why});
      return true;
    }
  } catch (const std::exception& e) {
    // The journal stays: nothing else is changed until it can be finished.
    a.op.message_box({cp("Não foi possível concluir ") + what + ":", e.what()});
    return true;
  }
  a.op.message_box({cp("Foi concluída ") + what + ",", cp("interrompida antes do fim.")});
  return true;
}

// Reads table 9 (the registry). The found row's CPF is compared after the seek, so a seek landing
// on another CPF counts as not open. A missing table or row gives "".
std::string open_on_terminal(store::Access& a, const std::string& folder, const std::string& cpf) {
  try {
    dbf::Table t =
        declaration::open_declaration_table(folder, 9, dbf::OpenMode::read_only, a.clock);
    if (!t.seek(cpf) || trimmed_field(t.record(), "CPF") != cpf) return {};
    return std::string(text::trim(t.get_text("NUSUAT")));
  } catch (const dbf::TableError& e) {
    if (e.kind() == dbf::TableError::Kind::not_found) return {};
    throw;
  }
}

bool may_change(store::Access& a, const std::string& folder, const std::string& cpf,
                const std::string& name, const Ask& ask) {
  const std::string terminal = open_on_terminal(a, folder, cpf);
  // Nobody has it open, so no question is asked.
  if (terminal.empty()) return true;
  return ask({cp("A declaração de ") + std::string(text::rtrim(name)),
              cp("está aberta no terminal ") + terminal + cp(". Altera assim mesmo?")});
}

// Replacing the hook with an empty function turns every step() back into a no-op.
void set_change_step(std::function<void()> step_fn) { step_hook() = std::move(step_fn); }

}  // namespace kx::utility
