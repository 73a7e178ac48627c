/*
 * Makes changes of several rows of the working copies all or nothing. A CopyChange saves every
 * record of the tables it names into a journal before the change. It then either commits, which
 * checkpoints the copies and then removes the journal, or, when it is destroyed uncommitted,
 * writes the saved records back. A journal left by a killed process is replayed by
 * undo_unfinished_change at the next opening, and change_step marks each point where tests may
 * stop the process.
 */
#include "declaration/copy_change.h"

#include <charconv>
#include <stdexcept>

#include "declaration/open_declaration.h"
#include "declaration/working_copies.h"
#include "os/file.h"
#include "os/folder.h"
#include "os/path.h"
#include "os/replace.h"

namespace kx::declaration {
namespace {

constexpr std::string_view kMagic = "KXJ1\n";

// The journal: the magic, then for each table "n count length\n" and its records.
std::string journal_text(const std::vector<std::pair<int, std::vector<std::string>>>& tables) {
  std::string out(kMagic);
  for (const auto& [n, records] : tables) {
    // Every record of a table has the same length, so the first one's size stands for all, and an
    // empty table writes length 0. For example, two 10-byte records of table 5 give "5 2 10\n"
    // followed by 20 bytes.
    const std::size_t length = records.empty() ? 0 : records.front().size();
    out += std::to_string(n) + " " + std::to_string(records.size()) + " " +
           std::to_string(length) + "\n";
    for (const std::string& r : records) out += r;
  }
  return out;
}

std::vector<std::pair<int, std::vector<std::string>>> parse_journal(std::string_view text) {
  // Any departure from the format throws the same error: a wrong magic, a header without an end of
  // line, a negative number or a body shorter than count × length.
  if (text.substr(0, kMagic.size()) != kMagic) throw std::runtime_error("change journal damaged");
  text.remove_prefix(kMagic.size());
  std::vector<std::pair<int, std::vector<std::string>>> out;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    if (eol == std::string_view::npos) throw std::runtime_error("change journal damaged");
    long v[3] = {};
    const char* p = text.data();
    const char* end = text.data() + eol;
    for (long& x : v) {
      while (p < end && *p == ' ') ++p;
      // Spaces before each of the three numbers are skipped; from_chars stops at the next space or
      // at the end of the line.
      auto r = std::from_chars(p, end, x);
      if (r.ec != std::errc()) throw std::runtime_error("change journal damaged");
      p = r.ptr;
    }
    text.remove_prefix(eol + 1);
    const auto count = static_cast<std::size_t>(v[1]), length = static_cast<std::size_t>(v[2]);
    if (v[1] < 0 || v[2] < 0 || text.size() < count * length)
      throw std::runtime_error("change journal damaged");
    std::vector<std::string> records;
    for (std::size_t i = 0; i < count; ++i) records.emplace_back(text.substr(i * length, length));
    text.remove_prefix(count * length);
    out.emplace_back(static_cast<int>(v[0]), std::move(records));
  }
  return out;
}

std::vector<std::string> all_records(dbf::Table& t) {
  // Committing first makes the record count include any batched appends.
  t.commit();
  std::vector<std::string> out;
  const uint32_t count = t.record_count();
  for (uint32_t r = 1; r <= count; ++r) {
    t.go_to(r);
    out.emplace_back(t.record().bytes());
  }
  return out;
}

// The copy's records as they were kept: changed records written back, records added since
// deleted.
void put_back(dbf::Table& t, const std::vector<std::string>& records) {
  t.commit();
  const uint32_t count = t.record_count();
  for (uint32_t r = 1; r <= count; ++r) {
    t.go_to(r);
    // Records past the kept count were appended during the change, so they are deleted.
    if (r > records.size()) {
      if (!t.deleted()) t.delete_record();
      continue;
    }
    // write_record restores the deleted flag too, and it skips records already equal to the kept
    // bytes.
    write_record(t, r, records[r - 1]);
  }
  checkpoint(t);
}

std::function<void()>& step_hook() {
  // The hook stays empty unless tests install one, so change_step does nothing in normal runs.
  static std::function<void()> hook;
  return hook;
}

}  // namespace

void change_step() {
  if (step_hook()) step_hook()();
}

void set_change_step(std::function<void()> step) { step_hook() = std::move(step); }

void write_record(dbf::Table& t, uint32_t recno, std::string_view bytes) {
  t.go_to(recno);
  // An unchanged record is neither rewritten nor counted as a step.
  if (t.record().bytes() == bytes) return;
  overwrite(t, bytes);
  const bool deleted = dbf::RecordView(t.schema(), bytes).deleted();
  // The table's deleted state is made to follow the flag in the new bytes, through delete_record
  // or recall.
  if (deleted && !t.deleted()) t.delete_record();
  if (!deleted && t.deleted()) t.recall();
  change_step();
}

void checkpoint(dbf::Table& copy) {
  copy.commit();
  copy.flush();
}

std::string change_journal_of(const std::string& aux, const std::string& nusu) {
  return os::join_path(aux, "TMP_CH" + nusu + ".JRN");
}

CopyChange::CopyChange(OpenDeclaration& d, std::initializer_list<int> tables) : d_(d) {
  std::vector<std::pair<int, std::vector<std::string>>> kept;
  for (int n : tables) {
    kept_.push_back({n, all_records(d.copy(n))});
    kept.emplace_back(n, kept_.back().records);
  }
  journal_ = d.change_journal();
  // Like the copies, the journal needs to outlive the process, not the machine.
  os::replace_file(journal_, journal_text(kept), os::Flush::system);
  change_step();
}

CopyChange::~CopyChange() {
  if (committed_) return;
  try {
    // Nothing may escape the destructor. On a failure the journal is left for
    // undo_unfinished_change.
    for (const Kept& k : kept_) put_back(d_.copy(k.table), k.records);
    os::remove_file(journal_, os::Flush::system);
  } catch (...) {
    // The journal stays: the next opening of the copies puts the rows back.
  }
}

void CopyChange::commit() {
  change_step();
  // The copies are checkpointed before the journal goes. If the journal were removed first, a kill
  // between the two steps would leave a half-written change with nothing to undo it.
  for (const Kept& k : kept_) checkpoint(d_.copy(k.table));
  os::remove_file(journal_, os::Flush::system);
  committed_ = true;
}

void undo_unfinished_change(const std::string& aux, const std::string& nusu, Clock& clock) {
  const std::string journal = change_journal_of(aux, nusu);
  const auto found = os::find_nocase(journal);
  if (!found) return;
  for (const auto& [n, records] : parse_journal(os::read_file(*found))) {
    dbf::Table copy = open_copy(copy_stem(aux, n, nusu), n, clock);
    put_back(copy, records);
    copy.close();
  }
  // The journal is removed only after every table is put back, so a kill during the undo repeats
  // it at the next opening.
  os::remove_file(*found);
}

}  // namespace kx::declaration
