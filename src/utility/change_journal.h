// The one way a change spanning declaration tables or folders is written (a move, a copy, a part
// copy, a CPF change, a deletion, a recovery): every table it writes is opened and locked first,
// then the rows each table will hold afterwards are written whole into the terminal's journal in
// the auxiliary folder ("TMP_MV" + terminal + ".JRN", replaced in one step), then each table in
// turn takes them (the rows of a CPF replaced in place, as a save does), the registry last, and
// the journal is removed. A process killed at any instant leaves the journal, and the next
// start of that terminal, or its next such change, writes the steps again: writing a step twice
// gives the same rows, so every taxpayer ends whole.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dbf/table.h"
#include "store/access.h"

namespace kx::utility {

// The rows of one CPF in one declaration table that a change replaces: every row of the CPF, or
// only those whose `field` holds one of `values` (trailing blanks ignored).
struct RowSet {
  int table = 0;
  std::string cpf;
  std::string field;
  std::vector<std::string> values;

  bool holds(const dbf::RecordView& row) const;
};

// One step of a change.
struct Step {
  enum class Kind {
    rows,         // `set` in the tables of `path` (a work folder) becomes `rows`
    put_file,     // the file `path` gets `rows[0]` (replaced in one step)
    remove_file,  // the file `path` goes
  };
  Kind kind = Kind::rows;
  std::string path;  // file-system path
  RowSet set;
  std::vector<std::string> rows;  // records of the table's layout (store::declaration_layout)

  static Step replace(std::string folder, RowSet set, std::vector<std::string> rows);
  static Step put(std::string file, std::string contents);
  static Step remove(std::string file);
};

struct Change {
  std::string what;  // what it does, told when an interrupted one is finished (CP850)
  std::vector<Step> steps;
};

// The live rows of `set` in `t` (a declaration table with its CPF index first), in record order,
// as records of the table's current layout.
std::vector<std::string> rows_of(dbf::Table& t, const RowSet& set);
// The same read from table `set.table` of `folder` (file-system path), opened read-only; a
// missing table holds no rows.
std::vector<std::string> rows_of(store::Access& a, const std::string& folder, const RowSet& set);
// `record` of the layout `from` as a record of the layout `to`, field by field by name.
std::string fitted(const std::string& record, const dbf::Schema& from, const dbf::Schema& to);

// The journal of terminal `nusu` in the auxiliary folder `aux` (file-system paths).
std::string journal_path(const std::string& aux, const std::string& nusu);
std::string journal_text(const Change& c);
Change parse_journal(std::string_view text);

// Writes `c`: opens and locks every table it writes (a table in use that the operator does not
// wait for, or a lock not obtained, writes nothing and returns why, CP850), writes the journal,
// runs the steps in order and removes the journal. An unfinished journal of the terminal is
// finished first. nullopt when written.
std::optional<std::string> commit(store::Access& a, const Change& c);

// Finishes the terminal's unfinished change, telling the operator; false when there was none.
// A change that still cannot be finished keeps its journal and is told.
bool roll_forward(store::Access& a);

// The terminal that has the declaration of `cpf` open (the registry's NUSUAT, trimmed), "" when
// none; `folder` a file-system path.
std::string open_on_terminal(store::Access& a, const std::string& folder, const std::string& cpf);
// Whether a change may go on for the declaration of `cpf` (`name`): yes when no terminal has it
// open, otherwise `ask` of a question naming the terminal (No skips it).
using Ask = std::function<bool(const std::vector<std::string>& lines)>;
bool may_change(store::Access& a, const std::string& folder, const std::string& cpf,
                const std::string& name, const Ask& ask);

// Where a change may be stopped: after its journal is written, after every row written and
// before the journal goes. Tests kill the process there; nothing otherwise.
void set_change_step(std::function<void()> step);

}  // namespace kx::utility
