// Changes of the working copies that a process killed at any instant leaves whole or not at all.
//
// A single row written, appended or deleted in an exclusively open copy is made to survive the
// process by checkpoint(). A change of several rows (an insertion that moves rows, a person
// deleted with the rows that name them, a renumbering) is a CopyChange: the rows of the copies it
// touches are first kept in the terminal's change journal beside the copies (written whole, then
// named), then changed, checkpointed, and the journal removed. A process killed before the
// journal is removed leaves it for the next opening of the copies, which puts the kept rows back
// (undo_unfinished_change): the copies are then exactly as before the change.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/clock.h"
#include "dbf/table.h"

namespace kx::declaration {

class OpenDeclaration;

// What the open writes of `copy` (an exclusive open) survive a killed process from now on: its
// batched record count and index state are written out.
void checkpoint(dbf::Table& copy);

// Record `recno` of `copy` takes `bytes` (a record of its layout, deleted flag included).
void write_record(dbf::Table& copy, uint32_t recno, std::string_view bytes);

// The journal of terminal `nusu` in the auxiliary folder `aux`.
std::string change_journal_of(const std::string& aux, const std::string& nusu);

class CopyChange {
 public:
  // Keeps the rows of the copies of `tables` (declaration table numbers) of the open declaration.
  CopyChange(OpenDeclaration& d, std::initializer_list<int> tables);
  // Not committed (an exception left the change half done): the copies get their rows back.
  ~CopyChange();
  CopyChange(const CopyChange&) = delete;
  CopyChange& operator=(const CopyChange&) = delete;

  // The change is complete: the copies are checkpointed and the journal removed.
  void commit();

 private:
  struct Kept {
    int table;
    std::vector<std::string> records;  // record bytes, deleted flag included, in record order
  };
  OpenDeclaration& d_;
  std::vector<Kept> kept_;
  std::string journal_;
  bool committed_ = false;
};

// Where a change may be stopped: after its journal is written, after every record it writes and
// before it is committed. Tests kill the process there (set_change_step); nothing otherwise.
void change_step();
void set_change_step(std::function<void()> step);

// Puts back the rows kept by a change that a killed process left unfinished in the copies of
// terminal `nusu` (the copies are closed), and removes the journal. Nothing when there is none.
void undo_unfinished_change(const std::string& aux, const std::string& nusu, Clock& clock);

}  // namespace kx::declaration
