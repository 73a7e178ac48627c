/*
 * Drives the hand-over of declarations to the official program from the screen: the questions, the
 * messages and the registry status change around the exchange layer's writing of files. A Reading
 * opens the work folder, reference tables and tax context once per command; prepared turns one CPF
 * into an in-memory HandOver, confirming each caution and telling each failure. PREPARA prepares
 * and writes one declaration; hand_over_many prepares every chosen taxpayer first, writes them in
 * one exchange::hand_over call and reports each. Registry rows in slot 9 are reached through
 * at_registry_row. RECUP_INDICE rebuilds the official program's index by looking CPFs up in the
 * registries of the listed folders.
 */
#include "utility/hand_over_screens.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/command_environment.h"
#include "declaration/cpf_prompt.h"
#include "declaration/folder_search.h"
#include "declaration/taxpayer_screens.h"
#include "declaration/work_folder.h"
#include "exchange/handover.h"
#include "store/access.h"
#include "store/access_lock.h"
#include "store/folder.h"
#include "ui/picture.h"

namespace kx::utility {
namespace {

constexpr int kRegistry = 9;

// Literals are written in UTF-8 and converted to the CP850 the screen and messages use.
std::string cp(std::string_view utf8) { return cp850::from_utf8(utf8); }

const std::string kNotHandedOver = cp("A declaração NÃO foi transferida para o programa da receita!");
const std::string kDataNotHandedOver = cp("Os dados não foram transferidos para o programa da receita!");

// What one command reads once: the work folder's tables, the reference tables and the
// computation's context.
struct Reading {
  declaration::WorkFolder folder;
  exchange::References references;
  tax::Context context;

  // The work folder comes from LOCARQ, opened for reading; the reference tables and the tax
  // context come from the program folder, ARQDEF unless a caller gives another.
  Reading(entry::Session& s, const std::string& program_folder)
      : folder(store::fs_path(text::rtrim(s.globals.LOCARQ)), declaration::WorkFolder::Use::read,
               s.clock),
        references(exchange::References::load(program_folder, s.clock)),
        context(declaration::tax_context({s.clock, program_folder})) {}
  explicit Reading(entry::Session& s) : Reading(s, store::fs_path(text::rtrim(s.globals.ARQDEF))) {}
};

std::string data_folder(const entry::Session& s) { return store::fs_path(text::rtrim(s.globals.LOCIRPF)); }

// The checks of PREPARA and the declaration's files in memory, its warnings shown; nullopt when
// the operator stopped or the declaration cannot be written (told).
std::optional<exchange::HandOver> prepared(entry::Session& s, Reading& r, const std::string& cpf) {
  // `out` stays empty on every early return; the warnings are told only after the try, once the
  // hand-over was built.
  std::optional<exchange::HandOver> out;
  try {
    declaration::FolderRows rows(r.folder, cpf);
    const std::optional<exchange::ExportInput> in =
        exchange::read_export_input(rows, r.context, r.references, s.clock.now());
    if (!in) {
      s.messages.tell({cp("Contribuinte ") + cpf + cp(" não cadastrado na pasta."), kDataNotHandedOver});
      return std::nullopt;
    }
    // Each caution must be confirmed; an alarm caution beeps first, and a No stops this taxpayer
    // without any further message.
    for (const exchange::Caution& c : exchange::cautions(*in)) {
      if (c.alarm) s.messages.BEEP_ERRO();
      if (!s.messages.ask(c.lines)) return std::nullopt;
    }
    s.messages.MENS(0, "Pasta " + s.globals.LOCIRPF);
    out = exchange::prepare_hand_over(*in);
  } catch (const exchange::ExportError& e) {
    s.messages.tell({e.what(), kDataNotHandedOver});
    return std::nullopt;
  } catch (const declaration::StoreError& e) {
    s.messages.tell({e.what(), kDataNotHandedOver});
    return std::nullopt;
  } catch (const DecimalOverflow&) {
    s.messages.tell({cp("Valor fora do limite na declaração."), kDataNotHandedOver});
    return std::nullopt;
  }
  for (const exchange::Warning& w : out->warnings) s.messages.tell(w);
  return out;
}

// Calls `work` on the registry row of `cpf` (slot 9), when the registry is open and has it; its
// order and current row are as they were afterwards.
void at_registry_row(entry::Session& s, const std::string& cpf,
                     const std::function<void(dbf::Table&)>& work) {
  // Nothing happens when the registry is not held, and `work` is not called when the CPF is
  // absent.
  if (!s.workspace.held(kRegistry)) return;
  dbf::Table& t = s.workspace.table(kRegistry);
  const int order = t.order();
  // A table at its end records 0, and then the old row is not gone back to.
  const uint32_t at = t.eof() ? 0 : t.recno();
  // Order 1 is the one the CPF is sought in; the caller's order is put back afterwards.
  t.set_order(1);
  if (t.seek(cpf)) work(t);
  t.set_order(order);
  if (at) t.go_to(at);
}

// ENV_STAT 1: the taxpayer's status becomes OPC_TRAN, under the registry row's lock.
void change_status(entry::Session& s, const std::string& cpf) {
  if (s.globals.ENV_STAT != 1) return;
  at_registry_row(s, cpf, [&](dbf::Table& t) {
    // REC_LOCK is given only the access, so slot 9 is selected first; when the lock fails the
    // status is left unchanged without a message.
    store::Access a = s.access();
    s.workspace.select(kRegistry);
    if (!store::REC_LOCK(a)) return;
    t.set_number("ESTATUS", Decimal(s.globals.OPC_TRAN));
    t.commit();
    t.unlock_all();
  });
}

std::string name_of(entry::Session& s, const std::string& cpf) {
  std::string name;
  // The name is empty when the registry is not held or has no row for the CPF.
  at_registry_row(s, cpf, [&](dbf::Table& t) { name = text::rtrim(t.get_text("NOMECONTR")); });
  return name;
}

bool folder_set(entry::Session& s) {
  if (!text::trim(s.globals.LOCIRPF).empty()) return true;
  // With LOCIRPF blank the hand-over always fails, but the reason is told only for OPCAO_1 above
  // 60.
  if (s.globals.OPCAO_1 > 60)
    s.messages.tell({cp("Preencha em Env Receita o Local onde está o programa da receita")});
  return false;
}

// The CPFs of the registry in its order: for 62 those marked "S".
std::vector<std::string> taxpayers(entry::Session& s, bool marked_only) {
  std::vector<std::string> out;
  dbf::Table& t = s.workspace.table(kRegistry);
  // Walks from the top in the table's current order; the position is left at the end.
  for (t.go_top(); !t.eof(); t.skip())
    if (!marked_only || text::trim(t.get_text("IMPRE")) == "S")
      out.emplace_back(text::rtrim(t.get_text("CPF")));
  return out;
}

}  // namespace

bool PREPARA(entry::Session& s, const std::string& cpf) {
  if (!folder_set(s)) return false;
  std::optional<exchange::HandOver> h;
  try {
    // Opening the Reading can fail on the folder or a table; the error is told and `h` stays
    // empty, so nothing is written.
    Reading r(s);
    h = prepared(s, r, cpf);
  } catch (const declaration::FolderError& e) {
    s.messages.tell({e.what(), kDataNotHandedOver});
  } catch (const dbf::TableError& e) {
    s.messages.tell({e.what(), kDataNotHandedOver});
  }
  if (!h) return false;
  try {
    // Writes the one declaration into the official program's data folder, LOCIRPF.
    exchange::hand_over_one(data_folder(s), *h, s.clock.now());
  } catch (const exchange::HandoverError& e) {
    std::vector<std::string> lines = e.lines();
    lines.push_back(kNotHandedOver);
    s.messages.tell(lines);
    return false;
  }
  // Options 64 and 65 report on the message line instead of a message box.
  if (s.globals.OPCAO_1 == 64 || s.globals.OPCAO_1 == 65)
    s.messages.MENS(0, cp("Declaração de ") + name_of(s, cpf) + cp(" foi transferida !"),
                    {.col = 'C'});
  else
    s.messages.tell({cp("A declaração foi transferida para o programa da receita!")});
  // The status changes only after the files were written.
  change_status(s, cpf);
  return true;
}

void hand_over_many(entry::Session& s, int code) {
  // The registry must reopen, since taxpayers, name_of and change_status all read slot 9.
  if (!folder_set(s) || !declaration::reopen_registry(s)) return;
  if (code == 62) {
    s.frame.LDLGSHOW(4, 4, 24, 70, cp("Selecione os contribuintes para enviar para a receita."));
    // For 62 the operator marks the taxpayers on list 51 before the CPFs are gathered.
    declaration::marking_list(s, 51, "Trans");
    s.frame.LDLGCLOSE();
  }
  s.messages.tell({cp("Evite enviar várias declarações com o IRPF da Receita aberto"),
                   cp("O programa aceita, mas podem causar problemas")});
  std::vector<exchange::HandOver> ready;
  try {
    Reading r(s);
    // The CPFs are gathered once before the loop; Esc is checked between taxpayers, and the stop
    // is asked, not assumed.
    for (const std::string& cpf : taxpayers(s, code == 62)) {
      if (s.op.escape_pressed() && s.messages.ask({cp("Abandona a transferência para a receita? ")}))
        break;
      declaration::MOSTR_PAG(s, cpf, name_of(s, cpf));
      // A taxpayer whose preparation failed or was declined is left out, already told; the rest
      // wait for one write.
      if (auto h = prepared(s, r, cpf)) ready.push_back(std::move(*h));
    }
  } catch (const declaration::FolderError& e) {
    s.messages.tell({e.what(), kDataNotHandedOver});
    return;
  } catch (const dbf::TableError& e) {
    s.messages.tell({e.what(), kDataNotHandedOver});
    return;
  }
  // Nothing is written and no count told when none was prepared.
  if (ready.empty()) return;
  std::vector<std::vector<std::string>> outcomes;
  try {
    // One call writes every prepared declaration; a HandoverError stops them all and none is
    // counted.
    outcomes = exchange::hand_over(data_folder(s), ready, s.clock.now());
  } catch (const exchange::HandoverError& e) {
    std::vector<std::string> lines = e.lines();
    lines.push_back(kDataNotHandedOver);
    s.messages.tell(lines);
    return;
  }
  int done = 0;
  for (std::size_t i = 0; i < ready.size(); ++i) {
    // outcomes holds one entry per prepared declaration in the same order; an empty entry means
    // handed over. A failure is told under the formatted CPF, e.g. 12345678901 as 123.456.789-01,
    // and its name.
    if (!outcomes[i].empty()) {
      std::vector<std::string> lines = {ui::transform(ready[i].cpf, "@R 999.999.999-99") + " " +
                                        name_of(s, ready[i].cpf)};
      lines.insert(lines.end(), outcomes[i].begin(), outcomes[i].end());
      lines.push_back(kNotHandedOver);
      s.messages.tell(lines);
      continue;
    }
    ++done;
    // Only declarations handed over get the status change and count.
    change_status(s, ready[i].cpf);
  }
  s.messages.tell({cp("Declarações transferidas para o programa da receita: ") + std::to_string(done)});
}

void RECUP_INDICE(entry::Session& s) {
  if (!s.messages.ask({cp("Essa opção deve ser usada para recuperar a lista dos CPFs"),
                       cp("perdidas no programa da Receita. Continua?")}))
    return;
  store::Access a = s.access();
  // The work folder first, then the other listed folders.
  std::vector<std::string> folders = {store::fs_path(text::rtrim(s.globals.LOCARQ))};
  for (const std::string& f : declaration::listed_folders(a))
    if (!store::same_folder(f, s.globals.LOCARQ)) folders.push_back(store::fs_path(text::rtrim(f)));
  // Each folder's registry is opened read-only on first use and kept; a folder whose registry
  // fails to open is stored empty and not tried again.
  std::map<std::string, std::optional<dbf::Table>> registries;
  const auto registry_of = [&](const std::string& folder) -> dbf::Table* {
    auto [it, fresh] = registries.try_emplace(folder);
    if (fresh) {
      try {
        it->second.emplace(declaration::open_declaration_table(folder, kRegistry,
                                                               dbf::OpenMode::read_only, s.clock));
      } catch (const dbf::TableError&) {
      }
    }
    return it->second ? &*it->second : nullptr;
  };
  const auto lookup = [&](std::string_view cpf) -> std::optional<exchange::Row> {
    for (const std::string& folder : folders) {
      dbf::Table* t = registry_of(folder);
      if (t && t->seek(std::string(cpf)))
        return exchange::Row(t->schema(), std::string(t->record().bytes()));
    }
    return std::nullopt;
  };
  try {
    // Progress lines go to the operator's message line, which is cleared afterwards both on
    // success and on a HandoverError.
    const exchange::Recovery r = exchange::recover_index(
        data_folder(s), lookup, s.clock.now(),
        [&](const std::string& line) { s.op.show_message(line); });
    s.op.clear_message();
    for (const std::string& m : r.messages) s.messages.tell({m});
    const std::vector<std::string> summary = r.summary();
    // An empty summary tells kNothingToRecover instead of showing an empty box.
    if (summary.empty()) s.messages.tell({std::string(exchange::kNothingToRecover)});
    else s.messages.AVISOSN(summary, 0, {}, exchange::kRecoveryTitle);
  } catch (const exchange::HandoverError& e) {
    s.op.clear_message();
    s.messages.tell(e.lines());
  }
}

}  // namespace kx::utility
