/*
 * Carries declarations from one work folder to another. Each taxpayer is read from the origin
 * registry and optionally filtered to rural ones. In a partial transfer the operator marks
 * taxpayers in the origin first. The transfer then walks the remaining taxpayers one by one, with
 * progress and Esc. mark_in_origin temporarily points s.globals.LOCARQ and workspace slot
 * kRegistry at the origin and puts both back afterwards. transfer_declarations leaves
 * s.globals.ULT_CPF on the last taxpayer reached, so that taxpayer can be selected if the operator
 * switches to the destination.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/cpf_prompt.h"
#include "declaration/folder_search.h"
#include "declaration/taxpayer_screens.h"
#include "declaration/work_folder.h"
#include "store/access.h"
#include "store/folder.h"
#include "store/layout.h"
#include "utility/change_screens.h"
#include "utility/transfer.h"
#include "utility/transfer_screens.h"

namespace kx::utility {
namespace {

// Both the declaration table number passed to open_declaration_table and the workspace slot closed
// and reopened through ABERTURA.
constexpr int kRegistry = 9;

// The literals here are UTF-8, while screens and messages take CP850, so accented text goes
// through this first.
std::string cp(std::string_view utf8) { return cp850::from_utf8(utf8); }

// One registry record with every field trimmed on the right: marked is IMPRE equal to "S", rural
// is TEMRURAL equal to "S".
struct OriginRow {
  std::string cpf, name;
  bool marked = false, rural = false;
};

// The origin registry's rows in CPF order.
std::vector<OriginRow> origin_rows(store::Access& a, const std::string& folder) {
  std::vector<OriginRow> out;
  dbf::Table t = declaration::open_declaration_table(folder, kRegistry, dbf::OpenMode::read_only,
                                                     a.clock);
  for (t.go_top(); !t.eof(); t.skip())
    out.push_back({std::string(text::rtrim(t.get_text("CPF"))),
                   std::string(text::rtrim(t.get_text("NOMECONTR"))),
                   text::rtrim(t.get_text("IMPRE")) == "S",
                   text::rtrim(t.get_text("TEMRURAL")) == "S"});
  return out;
}

// The mark of `cpf` in the origin registry set to "N" under its record lock.
void unmark(store::Access& a, const std::string& folder, const std::string& cpf) {
  dbf::Table t =
      declaration::open_declaration_table(folder, kRegistry, dbf::OpenMode::shared, a.clock);
  // A CPF the registry lacks leaves nothing to change, and the caller is not told.
  if (!t.seek(cpf)) return;
  const uint32_t recno = t.recno();
  // When the lock cannot be had, the mark stays as it was and the row is still skipped by the
  // caller.
  if (!t.lock_record(recno, {5000, 250, {}})) return;
  t.set_text("IMPRE", "N");
  // Committed while the lock is still held, so no other user sees the record half written.
  t.commit();
  t.unlock_record(recno);
}

// The marking list over the origin registry (slot 9 meanwhile); the current folder's registry
// is open there again afterwards.
void mark_in_origin(entry::Session& s, const std::string& origin) {
  store::Access a = s.access();
  const std::string current = s.globals.LOCARQ;
  // The slot is closed before LOCARQ changes, so ABERTURA opens the origin's registry and not the
  // one already open.
  s.workspace.close(kRegistry);
  s.globals.LOCARQ = origin;
  // When the origin registry cannot be opened, no list is shown, but the current folder is still
  // put back below.
  if (store::ABERTURA(a, kRegistry)) {
    s.frame.LDLGSHOW(2, 3, 23, 75, cp("Transfere Declaração"));
    declaration::marking_list(s, 51, "Trans");
    s.frame.LDLGCLOSE();
  }
  // Close, restore LOCARQ, then reopen: the same order as above, in reverse; the reopen's result
  // is not checked.
  s.workspace.close(kRegistry);
  s.globals.LOCARQ = current;
  store::ABERTURA(a, kRegistry);
}

}  // namespace

bool transfer_declarations(entry::Session& s, const std::string& origin,
                           const std::string& destination, const SwitchFolder& switch_folder) {
  finish_unfinished_change(s);
  // Only refused folders return false; a cancelled choice, an empty selection or an abandoned walk
  // all return true.
  if (!folders_usable(s.op, {origin, destination}, true)) return false;
  const std::optional<TransferChoices> choices = transfer_choices(s);
  if (!choices) return true;
  const bool partial = choices->partial, moving = choices->move;
  const TransferScope scope = choices->scope;

  // Trimmed file-system paths are used for tables, while the untrimmed names go to mark_in_origin
  // and switch_folder.
  const std::string from = store::fs_path(text::rtrim(origin));
  const std::string to = store::fs_path(text::rtrim(destination));
  store::Access a = s.access();
  std::vector<OriginRow> rows = origin_rows(a, from);
  // Filtering before the empty check means a rural-only transfer with no rural taxpayers is told
  // "Sem contribuintes".
  if (scope == TransferScope::rural_only)
    std::erase_if(rows, [](const OriginRow& r) { return !r.rural; });
  if (partial) {
    if (rows.empty()) {
      s.op.message_box({"Sem contribuintes para transferencia"});
      return true;
    }
    mark_in_origin(s, origin);
    // Reread because marking changed IMPRE on disk; the reread drops the rural filter, so the
    // lambda applies it again. For example, with two rural rows marked and one non-rural row
    // marked, two rows remain.
    rows = origin_rows(a, from);
    std::erase_if(rows, [&](const OriginRow& r) {
      return !r.marked || (scope == TransferScope::rural_only && !r.rural);
    });
    if (rows.empty()) {
      s.op.message_box({"Nenhum contribuinte foi marcado para a transferencia.",
                        "Marque com S (sim) nos que deseja transferir.    "});
      return true;
    }
  }
  // Asked once for the whole walk.
  const bool overwrite = overwrite_equal_cpfs(s);
  bool shown = false;
  for (const OriginRow& r : rows) {
    // A CPF the destination already has is unmarked in the origin and skipped silently when
    // overwriting was refused, before any message or Esc check.
    if (!registry_row(a, to, r.cpf).empty() && !overwrite) {
      unmark(a, from, r.cpf);
      continue;
    }
    // The Esc hint appears once, at the first taxpayer actually handled.
    if (!shown) s.op.show_message(cp("ESC - Interrompe a transferência"));
    shown = true;
    // Esc is checked only between taxpayers; answering no carries on with this one.
    if (s.op.escape_pressed() && s.op.ask({cp("Abandona a transferência dos dados?")})) break;
    // Set before the permission checks, so a taxpayer skipped by them can still be the one
    // selected after switching.
    s.globals.ULT_CPF = r.cpf;
    declaration::MOSTR_PAG(s, r.cpf, r.name);
    s.screen.write(22, 2, std::string(moving ? "Movendo" : "Copiando") + " os dados...",
                   ui::standard_colour(s.colours.COR_SAY));
    if (!may_change_here(s, from, r.cpf, r.name) || !may_change_here(s, to, r.cpf, r.name))
      continue;
    draw_progress(s, 0);
    // Progress is drawn only when commit_told reports success: 3 per table of the scope, capped at
    // 45 (10 tables give 30, 20 give 45).
    if (commit_told(s, transfer_change(a, from, to, r.cpf, scope, moving), r.name))
      draw_progress(s, std::min(45, 3 * static_cast<int>(scope_tables(scope).size())));
  }
  s.op.clear_message();
  // switch_folder may be empty; it is only called after a yes.
  if (s.op.ask({"Muda para a nova Pasta?"}) && switch_folder && switch_folder(destination)) {
    dbf::Table& registry = s.workspace.table(kRegistry);
    registry.set_order(1);
    // An empty ULT_CPF, or a CPF not found under order 1, falls back to the first record.
    if (s.globals.ULT_CPF.empty() || !registry.seek(s.globals.ULT_CPF)) registry.go_top();
    // An empty registry leaves CPF and NOMECONTR as they were.
    if (!registry.eof()) {
      s.globals.CPF = std::string(text::rtrim(registry.get_text("CPF")));
      s.globals.NOMECONTR = std::string(text::rtrim(registry.get_text("NOMECONTR")));
    }
  }
  return true;
}

}  // namespace kx::utility
