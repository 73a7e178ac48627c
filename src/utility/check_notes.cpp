/*
 * Keeps a taxpayer's notes in the notes table: it reads them by CPF, turns check findings into
 * notes, and writes them back either to the shared table or to an exclusively opened working copy.
 * Both write paths build the new list with notes_after_check. For the shared table, replace_notes
 * takes the file lock before building that list, so the notes read and the rows written come from
 * the same locked state. Each row is built from the table's blank record with four fields set.
 */
#include "utility/check_notes.h"

#include <functional>

#include "base/text.h"
#include "declaration/working_copies.h"

namespace kx::utility {

namespace {

constexpr int kOperatorNote = 0, kSeparator = 99;

// Reads CODERR, OBSERV (right-trimmed) and PAGINA; each field is expected in the schema, since the
// result of find is dereferenced directly.
Note note_of(const dbf::RecordView& r) {
  const dbf::Schema& s = r.schema();
  return {static_cast<int>(r.number(*s.find("CODERR")).to_int()),
          std::string(text::rtrim(r.text(*s.find("OBSERV")))),
          static_cast<int>(r.number(*s.find("PAGINA")).to_int())};
}

std::string record_of(const dbf::Table& t, const std::string& cpf, const Note& n) {
  // Starting from the blank record leaves every field other than the four set here at its blank
  // value.
  std::string bytes = t.blank_record();
  const dbf::Schema& s = t.schema();
  dbf::put_text(bytes, *s.find("CPF"), cpf);
  dbf::put_text(bytes, *s.find("OBSERV"), n.text);
  dbf::put_number(bytes, *s.find("CODERR"), n.code);
  dbf::put_number(bytes, *s.find("PAGINA"), n.page);
  return bytes;
}

// The notes of `cpf` replaced by those `wanted` gives, read and written under the file lock.
bool replace_notes(dbf::Table& notes, const std::string& cpf,
                   const std::function<std::vector<Note>()>& wanted, const dbf::LockWait& wait) {
  // The lock is taken first and wanted() runs inside it, so store_check_notes reads the current
  // notes under the same lock it writes under; when locking fails nothing is read or written.
  if (!notes.lock_file(wait)) return false;
  std::vector<std::string> rows;
  for (const Note& n : wanted()) rows.push_back(record_of(notes, cpf, n));
  declaration::replace_rows(notes, kNotesTable, cpf, "", rows, {});
  notes.unlock_all();
  return true;
}

}  // namespace

Note separator_note() { return {kSeparator, "+" + std::string(58, '-') + "+", 10}; }

std::vector<Note> notes_after_check(const std::vector<Note>& current,
                                    const std::vector<Finding>& findings) {
  std::vector<Note> out;
  // Only operator notes (code 0) survive; earlier findings and earlier separators (code 99) are
  // dropped, so repeated checks never pile up separators.
  for (const Note& n : current)
    if (n.code == kOperatorNote) out.push_back(n);
  // The separator is added only when there are both kept operator notes and new findings; e.g. no
  // operator notes and two findings gives just the two findings, while operator notes and no
  // findings give the notes alone.
  if (!out.empty() && !findings.empty()) out.push_back(separator_note());
  for (const Finding& f : findings) out.push_back({f.code, f.text, f.page});
  return out;
}

std::vector<Note> notes_of(dbf::Table& notes, const std::string& cpf) {
  std::vector<std::pair<uint32_t, Note>> found;
  // Order 1 is the CPF index, so seek lands on the first row of the CPF and the loop stops at the
  // first row of another CPF.
  notes.set_order(1);
  if (notes.seek(cpf))
    for (; !notes.eof() && text::rtrim(notes.get_text("CPF")) == cpf; notes.skip())
      found.emplace_back(notes.recno(), note_of(notes.record()));
  // The index yields the rows grouped by CPF; sorting by record number puts them back in record
  // order.
  std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<Note> out;
  for (auto& [recno, n] : found) out.push_back(std::move(n));
  return out;
}

bool store_notes(dbf::Table& notes, const std::string& cpf, const std::vector<Note>& wanted,
                 const dbf::LockWait& wait) {
  return replace_notes(notes, cpf, [&] { return wanted; }, wait);
}

bool store_check_notes(dbf::Table& notes, const std::string& cpf,
                       const std::vector<Finding>& findings, const dbf::LockWait& wait) {
  return replace_notes(
      notes, cpf, [&] { return notes_after_check(notes_of(notes, cpf), findings); }, wait);
}

std::vector<Note> notes_in_copy(dbf::Table& copy) {
  std::vector<Note> out;
  copy.set_order(0);
  for (copy.go_top(); !copy.eof(); copy.skip()) out.push_back(note_of(copy.record()));
  return out;
}

void store_check_notes_in_copy(dbf::Table& copy, const std::string& cpf,
                               const std::vector<Finding>& findings) {
  // The notes are read before the deletions below, because that loop marks every record of the
  // copy as deleted.
  const std::vector<Note> current = notes_in_copy(copy);
  for (copy.go_top(); !copy.eof(); copy.skip()) copy.delete_record();
  std::vector<std::string> rows;
  for (const Note& n : notes_after_check(current, findings)) rows.push_back(record_of(copy, cpf, n));
  // append_all is skipped when there is nothing to write, e.g. no operator notes and no findings.
  if (!rows.empty()) copy.append_all(std::move(rows));
  // Leaves the cursor on the first record.
  copy.go_top();
}

}  // namespace kx::utility
