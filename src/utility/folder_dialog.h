// The folder dialog of the transfer and of the backups (TRANOME): an origin and a destination
// folder read in one dialog and checked together, and the three choices of the transfer.
//
// The folder fields follow the program's folder prompts: a Windows form is mapped through the
// drive table, the folder is kept as typed (never upper-cased), and a relative folder or one
// longer than its field is refused with a message.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/session.h"
#include "store/operator.h"

namespace kx::utility {

// The modes of TRANOME.
enum class FolderDialogMode {
  transfer = 1,          // "Transfere Declaração": the current folder to the last destination
  backup = 2,            // "Faz o Backup": the current folder to ROTABACK
  restore = 3,           // "Recupera o Backup": ROTABACK to the current folder
  backup_official = 4,   // the official program's transmitted files to ROTABACK
  restore_official = 5,  // ROTABACK to the official program's transmitted files
};

// The two folders chosen, mapped, without a final "/".
struct FolderPair {
  std::string origin, destination;
};

// The official program's folder of transmitted declarations, in the Windows form the office
// knows; mapped through the drive table where it is used.
inline constexpr std::string_view kTransmittedFolder =
    "C:\\arquivos de programas RFB\\IRPF2015\\transmitidas";

// The checks of the dialog's folders, in order, each told to the operator: the same folder on
// both sides (however spelt, through a link or the case-blind lookup), a missing origin, a destination that cannot be looked at, a missing declaration
// table 1..11 of the origin (`with_tables`), a missing destination the operator does not let
// create. True when every check passed.
bool folders_usable(store::Operator& op, const FolderPair& folders, bool with_tables);

// TRANOME(mode): the dialog with its proposed folders, F1 the folder list, the checks above
// (back to the dialog when one fails). nullopt after Esc. The transfer keeps its destination in
// DESTINO; the backups keep the backup folder in ROTABACK (the destination of a backup, the
// origin of a restore).
std::optional<FolderPair> TRANOME(entry::Session& s, FolderDialogMode mode);

// What a transfer copies of each taxpayer ("Tudo", "Só Ir", "Só MVN").
enum class TransferScope { everything, tax_only, rural_only };

// The declaration tables a scope copies table by table (the registry, table 9, never: its row is
// copied on its own).
std::vector<int> scope_tables(TransferScope scope);

struct TransferChoices {
  bool partial = false;  // only the taxpayers marked ("Parcial"), else all ("Total")
  bool move = false;     // "Mover": the origin's rows go; "Copiar": they stay
  TransferScope scope = TransferScope::everything;
};

// The three choice boxes of the transfer; nullopt when one is closed without a button.
std::optional<TransferChoices> transfer_choices(entry::Session& s);

// "Encontrando CPF iguais": true when a taxpayer the destination already has is overwritten,
// false when it is passed over.
bool overwrite_equal_cpfs(entry::Session& s);

}  // namespace kx::utility
