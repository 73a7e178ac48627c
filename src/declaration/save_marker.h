// The per-terminal marker of the declaration being edited: which folder and CPF the working
// copies hold and what was being done with them. With the working copies it is a redo log: a
// save records "saving" before it touches a shared table, so a save interrupted at any instant
// can be finished from the copies. A load that does not edit (print, hand-over) leaves no marker
// once its copies are built: they are scratch. The file is replaced in one step
// (os::AtomicReplace).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "os/file.h"

namespace kx::declaration {

enum class MarkerState {
  loading,  // the copies are being built: they are incomplete
  editing,  // the copies hold the declaration as edited so far
  saving,   // the copies are being written back into the folder's tables
  written,  // a final save wrote every table: only NUSUAT and the copies are left to clear
};

struct SaveMarker {
  std::string folder;  // work folder of the declaration (CP850, as LOCARQ holds it)
  std::string cpf;
  MarkerState state = MarkerState::editing;
  bool final_save = false;  // saving: the declaration is closed once written back
  bool rural = false;       // the rural tables 15..19 belong to the declaration
  std::string country;      // ATV_BRASIL: the rural activity the copies of 15..19 hold
  // saving: the tables written back, whose copies were put on the disk first; the other copies
  // mirror the folder's rows and may be cut short by a machine stop. Empty: every table.
  std::vector<int> tables;
  // editing, saving: the start of the machine (current_boot) during which the copies were
  // written without waiting for the disk (all of them while editing, those not in `tables`
  // while saving); after another start they may be incomplete. write_marker stamps the current
  // one when empty; read as empty from markers that do not say.
  std::string boot;
};

// The identity of the machine's current start (empty when the system does not tell).
std::string current_boot();
// The marker says "editing" of copies written during an earlier start of the machine: a stop of
// the machine may have left them incomplete, so they are never restored.
bool copies_from_earlier_boot(const SaveMarker& m);
// The marker says "saving" of some tables only, during an earlier start of the machine: the
// copies of the other tables may be cut short, so the copies can be written back but never
// restored.
bool partial_copies_from_earlier_boot(const SaveMarker& m);

// The marker file of terminal `nusu` in the auxiliary folder `aux`.
std::string marker_path(const std::string& aux, const std::string& nusu);

// The marker of the terminal; nullopt when there is none or it cannot be read.
std::optional<SaveMarker> read_marker(const std::string& aux, const std::string& nusu);
// Flush::system for the markers of a load, whose copies a machine stop loses anyway.
void write_marker(const std::string& aux, const std::string& nusu, const SaveMarker& marker,
                  os::Flush flush = os::Flush::disk);
void clear_marker(const std::string& aux, const std::string& nusu,
                  os::Flush flush = os::Flush::disk);

}  // namespace kx::declaration
