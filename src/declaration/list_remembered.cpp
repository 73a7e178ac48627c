// Remembered entries: paying sources (table 74, list 46), payees (53, list 30) and asset and debt
// descriptions (52, list 31). Ctrl-Enter remembers the current row's entry; Alt-F1, Alt-F4 and
// Alt-F5 open the remembered entries, where Ctrl-Enter takes one back into the calling list.
#include <array>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/copy_change.h"
#include "declaration/list_checks.h"
#include "declaration/list_codes.h"
#include "declaration/list_editing.h"
#include "declaration/taxpayer_screens.h"
#include "store/access.h"
#include "store/access_lock.h"
#include "ui/identifiers.h"
#include "ui/keys.h"

namespace kx::declaration {
namespace {

using entry::CellRule;

constexpr int kSources = 74, kPayees = 53, kDescriptions = 52;
constexpr int kRegistry = 9;

// The fields of a remembered entry and the row fields they come from and go back to; the first
// is the name an entry is known by.
struct Memory {
  std::array<int, 8> lists;  // the lists whose rows it remembers (0: none)
  int table;
  int list;                  // the list that shows the remembered entries
  std::array<std::pair<std::string_view, std::string_view>, 3> fields;  // entry field, row field
};

constexpr Memory kMemories[] = {
    {{1, 2}, kSources, 46, {{{"NOME", "I1_2"}, {"CGCCPF", "I1_3"}}}},
    {{4}, kPayees, 30, {{{"NOME", "I6_1"}, {"CGCCPF", "I6_2"}, {"CODIGO", "I6_3"}}}},
    {{5, 8, 22}, kDescriptions, 31, {{{"DESCRICAO", "I7_2"}, {"CODIGO", "I7_5"}}}},
    {{6, 9, 23}, kDescriptions, 31, {{{"DESCRICAO", "I8_2"}, {"CODIGO", "I8_5"}}}},
    {{35}, kDescriptions, 31, {{{"DESCRICAO", "I8R_1"}, {"CODIGO", "CODIGO"}}}},
    {{36}, kDescriptions, 31, {{{"DESCRICAO", "I9R_1"}, {"CODIGO", "CODIGO"}}}},
};

const Memory* memory_of(int list) {
  for (const Memory& m : kMemories)
    for (int l : m.lists)
      if (l == list) return &m;
  return nullptr;
}

// A value of `from`'s field put into `to`'s field of the same kind.
void copy_field(dbf::Table& from, std::string_view source, dbf::Table& to,
                std::string_view target) {
  if (!from.schema().find(source) || !to.schema().find(target)) return;
  if (from.field(source).type == dbf::FieldType::numeric)
    to.set_number(target, from.get_number(source));
  else
    to.set_text(target, from.get_text(source));
}

}  // namespace

bool DeclarationLists::remembered_rule(Editing&, CellPhase p, Cell& c) {
  if (p != CellPhase::valid) return true;
  if (c.column.rule == CellRule::remembered_id) {
    std::string typed = std::get<std::string>(c.value);
    if (!company_or_person_id(s_.messages, typed)) return false;
    c.value = typed;
    return true;
  }
  Lookup lookup(s_, v());
  const std::optional<ui::Value> code = checked_code(lookup, kRememberedPaymentCodes, c.value);
  if (!code) return false;
  c.value = *code;
  return true;
}

void DeclarationLists::remember(Editing& e) {
  if (e.def.keys & entry::kTakeBack) {
    if (!on_row(e)) return;
    picked_ = static_cast<uint32_t>(e.browser.row_bookmark());
    e.ended = ui::key::kCtrlEnter;
    return;
  }
  if (!(e.def.keys & (entry::kRememberSource | entry::kRememberPayee |
                      entry::kRememberDescription)))
    return;
  const Memory* m = memory_of(e.number());
  if (!m || !on_row(e)) return;
  const std::string name(text::trim(e.table.get_text(m->fields[0].second)));
  if (name.empty()) return;
  const int previous = s_.workspace.current();
  store::Access a = s_.access();
  if (!store::ABERTURA(a, m->table)) return;
  dbf::Table& entries = s_.workspace.table(m->table);
  bool there = false;
  entries.scan([&](uint32_t, const dbf::RecordView& r) {
    there = text::trim(r.text(*r.schema().find(m->fields[0].first))) == name;
    return !there;
  });
  s_.workspace.select(m->table);
  if (!there && store::ADD_REC(a, 0)) {
    on_row(e);
    for (const auto& [entry, row] : m->fields)
      if (!entry.empty()) copy_field(e.table, row, entries, entry);
    entries.commit();
    entries.unlock_all();
  }
  s_.workspace.select(previous);
}

void DeclarationLists::pick(Editing& e, int list) {
  if (list == 13) {  // the losses on sales, then their total
    EDITA(13, ListArea{});
    losses_total(e);
  } else if (list == 46 && e.column().field == "I1_3") {
    pick_taxpayer(e);
  } else if (const Memory* m = memory_of(e.number())) {
    picked_ = 0;
    if (EDITA(m->list, ListArea{}) == ui::key::kCtrlEnter && picked_) {
      // A picked source is a new row; a payee or description goes into the current row.
      const bool stored = list != 46 && on_row(e);
      CopyChange change(d(), {e.def.table});  // a new row comes with its values or not at all
      const uint32_t recno =
          stored ? static_cast<uint32_t>(e.browser.row_bookmark()) : ADIC_REG(e);
      dbf::Table& entries = s_.workspace.table(m->table);
      entries.go_to(picked_);
      e.table.go_to(recno);
      for (const auto& [entry, row] : m->fields)
        if (!entry.empty()) copy_field(entries, entry, e.table, row);
      e.table.commit();
      change.commit();
      changed(e, recno);
    }
  }
  legend(e);
  e.browser.refresh();
}

void DeclarationLists::pick_taxpayer(Editing& e) {
  Lookup lookup(s_, v());
  LookupRequest request;
  request.field = "M->CPF";
  request.value = std::string(11, ' ');
  const std::optional<LookupChoice> choice = taxpayer_lookup(lookup, "M->CPF", request, 0);
  if (!choice) return;
  store::Access a = s_.access();
  const int previous = s_.workspace.current();
  if (!store::ABERTURA(a, kRegistry)) return;
  dbf::Table& registry = s_.workspace.table(kRegistry);
  registry.go_to(static_cast<uint32_t>(choice->record));
  const std::string name(registry.get_text("NOMECONTR"));
  const std::string cpf(text::trim(registry.get_text("CPF")));
  s_.workspace.select(previous);
  CopyChange change(d(), {e.def.table});
  const uint32_t recno = ADIC_REG(e);
  e.table.go_to(recno);
  e.table.set_text("I1_2", name);
  e.table.set_text("I1_3", ui::CONTAPONTO(cpf));
  e.table.commit();
  change.commit();
  changed(e, recno);
}

}  // namespace kx::declaration
