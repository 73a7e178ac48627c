/*
 * Copies the terminal's configuration and colour records and the shared settings record into the
 * session's settings and back. Each record kind has a list binding field names to members, and
 * load_record and store_record walk that list. Per-terminal records are found by the terminal
 * number NUSU through terminal_record, which can append one. The shared record is always the
 * table's first record. The writers open a table only when the workspace does not already hold it,
 * and they store under a record lock that they release afterwards.
 */
#include "shell/configuration.h"

#include "base/cp850.h"
#include "os/path.h"
#include "shell/record_binding.h"
#include "store/access.h"
#include "store/access_lock.h"
#include "store/folder.h"

namespace kx::shell {
namespace {

using store::Globals;
using ui::ColourSettings;

// Each configuration field name is bound to the member it fills. store_configuration selects
// entries from this list by name, including the names given by exit_fields.
const std::vector<Binding<Globals>>& config_bindings() {
  static const std::vector<Binding<Globals>> b = {
      {"ROTAANTER", &Globals::ROTAANTER}, {"ROTADOANO", &Globals::ROTADOANO},
      {"ROTAREANT", &Globals::ROTAREANT}, {"ROTARECEI", &Globals::ROTARECEI},
      {"ROTAJAVA", &Globals::ROTAJAVA},   {"ROTABACK", &Globals::ROTABACK},
      {"DIRTRAB", &Globals::DIRTRAB},     {"DIRPROV", &Globals::DIRPROV},
      {"DIRINST", &Globals::DIRINST},     {"QUEIMP", &Globals::QUEIMP},
      {"QUEMOD", &Globals::QUEMOD},       {"QUEPAG", &Globals::QUEPAG},
      {"QUECON", &Globals::QUECON},       {"ENV_STAT", &Globals::ENV_STAT},
      {"MARESQ", &Globals::MARESQ},       {"INIFOL", &Globals::INIFOL},
      {"LINETI", &Globals::LINETI},       {"NRO_LIN", &Globals::NRO_LIN},
      {"OPC_TRAN", &Globals::OPC_TRAN},   {"COMPAGA", &Globals::COMPAGA},
      {"IMPBEM", &Globals::IMPBEM},       {"IMPBAL", &Globals::IMPBAL},
      {"MOSIMP", &Globals::MOSIMP},       {"MOSTEL", &Globals::MOSTEL},
      {"MOSCPF", &Globals::MOSCPF},       {"QUERSEN", &Globals::QUERSEN},
      {"ULT_TER", &Globals::ULT_TER},     {"ULT_MOD", &Globals::ULT_MOD},
      {"ULT_CPF", &Globals::ULT_CPF},     {"XDRIVE", &Globals::XDRIVE},
      {"SOESTE", &Globals::SOESTE},       {"OPTTRAN", &Globals::OPTTRAN},
      {"ULTBACK", &Globals::ULTBACK},     {"OPCIRPF", &Globals::OPCIRPF},
      {"NOMEAG", &Globals::NOMEAG},       {"OPCFIM", &Globals::OPCFIM},
  };
  return b;
}

// The folders of the configuration record: a value stored in Windows form is mapped on load.
constexpr std::string Globals::*kConfigFolders[] = {
    &Globals::ROTAANTER, &Globals::ROTADOANO, &Globals::ROTAREANT, &Globals::ROTARECEI,
    &Globals::ROTAJAVA,  &Globals::ROTABACK,  &Globals::DIRTRAB,   &Globals::DIRPROV,
    &Globals::DIRINST,
};

// The colour record's fields, read by CRIACOR and written by GRAVACOR.
const std::vector<Binding<ColourSettings>>& colour_bindings() {
  static const std::vector<Binding<ColourSettings>> b = {
      {"COR_TEL1", &ColourSettings::COR_TEL1},     {"COR_TEL2", &ColourSettings::COR_TEL2},
      {"COR_TEL3", &ColourSettings::COR_TEL3},     {"COR_MENS", &ColourSettings::COR_MENS},
      {"COR_PEGA", &ColourSettings::COR_PEGA},     {"COR_HELP", &ColourSettings::COR_HELP},
      {"COR_ESCOL", &ColourSettings::COR_ESCOL},   {"COR_FERID", &ColourSettings::COR_FERID},
      {"COR_ENCHE", &ColourSettings::COR_ENCHE},   {"COR_1_CLI", &ColourSettings::COR_1_CLI},
      {"COR_2_CLI", &ColourSettings::COR_2_CLI},   {"COR_INI", &ColourSettings::COR_INI},
      {"COR_SAY", &ColourSettings::COR_SAY},       {"COR_GET", &ColourSettings::COR_GET},
      {"COR_CLI_HE", &ColourSettings::COR_CLI_HE}, {"COR_ESC_CL", &ColourSettings::COR_ESC_CL},
      {"COR_ENCH_C", &ColourSettings::COR_ENCH_C},
  };
  return b;
}

// The shared settings' fields. The field VAL_DOLAR fills NVALDOLAR; every other field's name
// matches its member.
const std::vector<Binding<Globals>>& shared_bindings() {
  static const std::vector<Binding<Globals>> b = {
      {"VAL_SEG", &Globals::VAL_SEG},       {"VAL_BYTE", &Globals::VAL_BYTE},
      {"VAL_MIN", &Globals::VAL_MIN},       {"COMO_SAL", &Globals::COMO_SAL},
      {"TEMP_SAL", &Globals::TEMP_SAL},     {"TEMP_DES", &Globals::TEMP_DES},
      {"VAL_CPMF", &Globals::VAL_CPMF},     {"VAL_DOLAR", &Globals::NVALDOLAR},
      {"BOL_NOSNRO", &Globals::BOL_NOSNRO}, {"SER_SMTP", &Globals::SER_SMTP},
      {"NOM_USUA", &Globals::NOM_USUA},     {"EMA_USUA", &Globals::EMA_USUA},
      {"SEN_USUA", &Globals::SEN_USUA},     {"MEMORIZ", &Globals::MEMORIZ},
      {"VER_ATUAL", &Globals::VER_ATUAL},   {"PROCESSA", &Globals::PROCESSA},
      {"PROGCOMP", &Globals::PROGCOMP},     {"STATRAVA", &Globals::STATRAVA},
  };
  return b;
}

// Never appends a record, because create is false: a terminal without a record gets nothing stored
// and false. The table is left open, and callers close it themselves where needed.
template <class S>
bool store_terminal_record(entry::Session& s, int slot, const std::vector<Binding<S>>& bindings,
                           const S& values) {
  store::Access a = s.access();
  // A table the workspace already holds is reused rather than opened again.
  if (!s.workspace.held(slot) && !store::ABERTURA(a, slot)) return false;
  bool appended = false;
  if (!terminal_record(s, a, slot, false, appended)) return false;
  // Without the lock, nothing is written and the result is false.
  if (!store::REC_LOCK(a)) return false;
  dbf::Table& t = s.workspace.table(slot);
  store_record(t, bindings, values);
  t.unlock_all();
  return true;
}

}  // namespace

// Selects the slot before seeking, so the calls that follow work on this table. An appended record
// gets NRO_TERM at once, so a later seek on NUSU finds it.
bool terminal_record(entry::Session& s, store::Access& a, int slot, bool create, bool& appended) {
  dbf::Table& t = s.workspace.table(slot);
  s.workspace.select(slot);
  appended = false;
  if (t.seek(s.globals.NUSU)) return true;
  // Without `create`, or when the append fails, the record is not current and the result is false.
  if (!create || !store::ADD_REC(a, 5)) return false;
  t.set_text("NRO_TERM", s.globals.NUSU);
  appended = true;
  return true;
}

bool CRIACOR(entry::Session& s) {
  store::Access a = s.access();
  if (!store::ABERTURA(a, kColourTable)) return false;
  dbf::Table& t = s.workspace.table(kColourTable);
  bool appended = false;
  const bool ok = terminal_record(s, a, kColourTable, true, appended);
  // Only a newly appended record is filled with the default colours. It is unlocked here because
  // the append left it locked.
  if (ok && appended) {
    store_record(t, colour_bindings(), ui::ColourSettings{});
    t.unlock_all();
  }
  if (ok) load_record(t, colour_bindings(), s.colours);
  // The composites are rebuilt even when the record could not be read, so they always match the
  // colour settings held.
  s.colours.rebuild_composites();
  // The colour table is closed on every path once it has been opened.
  s.workspace.close(kColourTable);
  return ok;
}

bool GRAVACOR(entry::Session& s) {
  const bool ok = store_terminal_record(s, kColourTable, colour_bindings(), s.colours);
  // The table is closed even when the store failed.
  s.workspace.close(kColourTable);
  return ok;
}

bool CONFIGURA(entry::Session& s, const DriveMap& drives) {
  store::Access a = s.access();
  Globals& g = s.globals;
  // Unlike CRIACOR, this leaves the configuration table open.
  if (!store::ABERTURA(a, kConfigTable)) return false;
  dbf::Table& t = s.workspace.table(kConfigTable);
  bool appended = false;
  if (!terminal_record(s, a, kConfigTable, true, appended)) return false;
  // A new terminal's folders are placed under drives.home, with the work and temporary folders
  // taken from ROTADEF and DIRDEF and ULTBACK set to today. Every other member keeps the default
  // of Globals.
  if (appended) {
    Globals fresh;
    const std::string official = drives.home + "/ProgramasRFB/IRPF2015/aplicacao/dados";
    fresh.ROTAANTER = fresh.DIRINST = drives.home + "/KAPRIX14";
    fresh.ROTADOANO = fresh.DIRTRAB = g.ROTADEF;
    fresh.ROTARECEI = fresh.ROTAJAVA = official;
    fresh.ROTAREANT = drives.home + "/ProgramasRFB/IRPF2014/transmitidas";
    fresh.DIRPROV = g.DIRDEF;
    fresh.ULTBACK = s.clock.today();
    store_record(t, config_bindings(), fresh);
    t.unlock_all();
  }
  // The record overwrites the settings, and only then are the folders mapped, so a stored
  // Windows-form path is converted on every load.
  load_record(t, config_bindings(), g);
  for (auto member : kConfigFolders) g.*member = linux_path(g.*member, drives);
  // A blank ROTAJAVA leaves LOCIRPF empty rather than deriving a folder from it.
  g.LOCIRPF = text::is_blank(g.ROTAJAVA) ? "" : store::BAR_DIR(g.ROTAJAVA);
  // With NUSU "07", a blank name becomes "USUARIO DO TERMINAL 07".
  if (text::is_blank(g.NOMEAG)) g.NOMEAG = "USUARIO DO TERMINAL " + g.NUSU;
  g.CPF = g.ULT_CPF;
  return true;
}

// Only the named fields are written, and the record must already exist, since no append happens
// here.
bool store_configuration(entry::Session& s, const std::vector<std::string_view>& fields) {
  return store_terminal_record(s, kConfigTable, select_bindings(config_bindings(), fields),
                               s.globals);
}

bool load_shared_settings(entry::Session& s) {
  store::Access a = s.access();
  if (!store::ABERTURA(a, kSharedSettingsTable)) return false;
  dbf::Table& t = s.workspace.table(kSharedSettingsTable);
  t.go_top();
  // A table without records loads nothing and gives false.
  if (t.eof()) return false;
  load_record(t, shared_bindings(), s.globals);
  // The due dates VCTO1..VCTO8 fill DAT_VENC[0]..DAT_VENC[7].
  for (int i = 0; i < 8; ++i) s.globals.DAT_VENC[i] = t.get_date("VCTO" + std::to_string(i + 1));
  // BOL_BANCO is set after the load, whatever the record holds.
  s.globals.BOL_BANCO = 341;
  return true;
}

bool store_shared_settings(entry::Session& s, const std::vector<std::string_view>& fields) {
  store::Access a = s.access();
  if (!s.workspace.held(kSharedSettingsTable) && !store::ABERTURA(a, kSharedSettingsTable))
    return false;
  dbf::Table& t = s.workspace.table(kSharedSettingsTable);
  s.workspace.select(kSharedSettingsTable);
  t.go_top();
  // The shared record is always the first one, and nothing is written without its lock.
  if (t.eof() || !store::REC_LOCK(a)) return false;
  store_record(t, select_bindings(shared_bindings(), fields), s.globals);
  t.unlock_all();
  return true;
}

// These names must be entries of config_bindings, since they are used to select from that list.
const std::vector<std::string_view>& exit_fields() {
  static const std::vector<std::string_view> f = {
      "NOMEAG",  "ROTADOANO", "ROTARECEI", "ROTAJAVA", "ULT_CPF", "QUERSEN", "DIRTRAB",
      "OPTTRAN", "SOESTE",    "ULTBACK",   "OPCIRPF",  "OPCFIM",  "ENV_STAT", "MARESQ",
      "INIFOL",  "LINETI",    "NRO_LIN",   "OPC_TRAN", "XDRIVE",
  };
  return f;
}

}  // namespace kx::shell
