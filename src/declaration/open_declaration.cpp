#include "declaration/open_declaration.h"

#include <algorithm>
#include <map>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/command_environment.h"
#include "declaration/copy_change.h"
#include "declaration/gains_rows.h"
#include "declaration/tax_adapter.h"
#include "declaration/variable_income_rows.h"
#include "declaration/work_folder.h"
#include "declaration/working_copies.h"
#include "declaration/write_back.h"
#include "entry/editing_values.h"
#include "store/access_lock.h"
#include "store/folder.h"
#include "store/layout.h"
#include "tax/compute.h"
#include "tax/fields.h"
#include "ui/number_text.h"
#include "ui/picture.h"
#include "ui/text_helpers.h"

namespace kx::declaration {

using detail::aux_folder;
using detail::folder_path;

namespace {

constexpr int kMaxSize = 999999;
constexpr int kLastSizedTable = 14;
const Decimal kLowestIndex = "-99.99"_dec, kHighestIndex = "999"_dec;
const Decimal kLowestBalance = "-99999999.99"_dec;

// The spending index and the balance kept inside what their registry fields hold.
void keep_in_range(DeclarationValues& v) {
  v.set("INDGAS", std::clamp(v.number("INDGAS"), kLowestIndex, kHighestIndex));
  v.set("SALDO", std::max(v.number("SALDO"), kLowestBalance));
}

ui::Value to_value(const FieldValue& v) {
  return std::visit(
      [](const auto& x) -> ui::Value {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, int>) return Decimal(x);
        else return x;
      },
      v);
}

int second_of_day(const Clock& clock) {
  const DateTime t = clock.now();
  return t.hour * 3600 + t.minute * 60 + t.second;
}

// The rows of the open declaration for the computation: the single rows from the values, the
// others from the working copies.
class CopyRows : public DeclarationRows {
 public:
  CopyRows(OpenDeclaration& d, DeclarationValues& values) : d_(d), values_(values) {}
  const dbf::Schema* schema(int n) override { return &store::declaration_layout(n); }
  void visit(int n, const std::function<void(const dbf::RecordView&)>& visit) override {
    if (n == kRegistryTable || n == kSummaryTable) {
      const dbf::Schema& s = store::declaration_layout(n);
      const std::string row = values_.write(s, std::string(s.record_length(), ' '));
      visit(dbf::RecordView(s, row));
      return;
    }
    if (n == kCashBookTable) return;
    if (by_activity(n)) return visit_activity(n, visit);
    d_.copy(n).scan([&](uint32_t, const dbf::RecordView& row) {
      visit(row);
      return true;
    });
  }
  bool store(const std::vector<RowUpdate>& updates) override {
    for (const RowUpdate& u : updates)
      for (const NamedValue& v : u.values)
        if (values_.has(v.name)) values_.set(v.name, to_value(v.value));
    return true;
  }

 private:
  // The rows of the open activity, filed under it as a save files them; its result row from the
  // values.
  void visit_activity(int n, const std::function<void(const dbf::RecordView&)>& visit) {
    const dbf::Schema& s = store::declaration_layout(n);
    const dbf::Field& country = *s.find("ATV_BRASIL");
    auto filed = [&](std::string row) {
      dbf::put_text(row, country, d_.country());
      visit(dbf::RecordView(s, row));
    };
    if (n == kRuralResultTable) return filed(values_.write(s, std::string(s.record_length(), ' ')));
    d_.copy(n).scan([&](uint32_t, const dbf::RecordView& row) {
      filed(std::string(row.bytes()));
      return true;
    });
  }

  OpenDeclaration& d_;
  DeclarationValues& values_;
};

// LIMPVAR: the defaults of a new declaration (the values are blank already).
void LIMPVAR(DeclarationValues& v) {
  const std::pair<const char*, ui::Value> defaults[] = {
      {"EBRASIL", std::string("S")},  {"EXTERIOR", std::string("N")},
      {"TEMRURAL", std::string("N")}, {"I9_4", std::string("N")},
      {"I9_5", std::string("N")},     {"I9_6", std::string("S")},
      {"CAL_AUTO", Decimal(1)},       {"E_INVALIDO", std::string("N")},
      {"ESTATUS", Decimal(2)},        {"SO_REC", true},
      {"SO_SIMPLES", std::string("S")}, {"INDALERTA", Decimal(10)},
      {"USAPADRAO", std::string("S")}};
  for (const auto& [name, value] : defaults) v.set(name, value);
}

// The first row of `copy` (at its top in record order) into the values.
void read_first_row(dbf::Table& copy, DeclarationValues& v) {
  copy.scan([&](uint32_t, const dbf::RecordView& row) {
    v.read(row);
    return false;
  });
}

const std::string kLost{store::kRecordNotSaved};
const std::string kKept{"Declaração interrompida mantida para recuperação."_cp};

std::string masked(const std::string& cpf) { return ui::transform(cpf, "@R 999.999.999-99"); }

// Whether the registry row of the marker's declaration is no longer marked open on this
// terminal: another terminal opened it (and may have saved it) since. A folder without a row of
// the CPF (a first entry) is not; a registry the operator gave up waiting for is.
bool opened_elsewhere(store::Access& a, const SaveMarker& m) {
  const detail::RegistryMark mark = detail::registry_mark(a, folder_path(m.folder), m.cpf);
  return !mark.read || (mark.found && mark.terminal != a.settings.NUSU);
}

// The end of a final save once every table is written: NUSUAT cleared where it still names this
// terminal, the marker and the copies removed.
bool close_written(store::Access& a, const SaveMarker& m, std::string* reason) {
  const std::string aux = aux_folder(a.settings);
  const std::string& nusu = a.settings.NUSU;
  if (!detail::set_nusuat(a, folder_path(m.folder), m.cpf, "", nusu)) {
    if (reason) *reason = kLost;
    return false;
  }
  clear_marker(aux, nusu);
  remove_copies(aux, nusu);
  return true;
}

// Forgets this terminal's unfinished declaration `m` (none: only stray copies): NUSUAT cleared
// where it names this terminal, the copies and the marker removed. Nothing is written back.
bool forget(store::Access& a, const std::optional<SaveMarker>& m, std::string* reason) {
  const std::string aux = aux_folder(a.settings);
  const std::string& nusu = a.settings.NUSU;
  // Dropping copies that only this terminal's running program had (loading, editing) need not
  // wait for the disk: after a machine stop their marker is dropped again.
  const os::Flush flush = m && (m->state == MarkerState::saving || m->state == MarkerState::written)
                              ? os::Flush::disk
                              : os::Flush::system;
  if (m && m->state != MarkerState::loading &&
      !detail::set_nusuat(a, folder_path(m->folder), m->cpf, "", nusu, flush)) {
    if (reason) *reason = kLost;
    return false;
  }
  remove_copies(aux, nusu);
  clear_marker(aux, nusu, flush);
  return true;
}

// Copies left "editing" by an earlier start of the machine may have been cut short by its stop:
// they are dropped, never restored, and the operator is told that the folder's rows are loaded.
void drop_lost_copies(store::Access& a, const SaveMarker& m) {
  const std::string aux = aux_folder(a.settings);
  const std::string& nusu = a.settings.NUSU;
  a.op.message_box(
      {std::string("Há uma declaração interrompida neste terminal (CPF "_cp) + masked(m.cpf) + ").",
       std::string("O computador parou antes que as cópias de trabalho dela fossem gravadas:"_cp),
       std::string("as informações não salvas foram perdidas e ela é carregada da pasta."_cp)});
  detail::set_nusuat(a, folder_path(m.folder), m.cpf, "", nusu);
  remove_copies(aux, nusu);
  clear_marker(aux, nusu);
}

// The computed carnê-leão grid into the grid's copy: each person's row (by CPFDEPEN) changed
// where it differs; a person without a row gets one when its grid holds an amount.
void store_grid(dbf::Table& copy, const std::vector<tax::MonthlyRow>& grid,
                const std::string& cpf) {
  std::map<std::string, uint32_t> rows;
  const dbf::Field& dependant = copy.field("CPFDEPEN");
  copy.scan([&](uint32_t recno, const dbf::RecordView& row) {
    if (belongs(kMonthlyTable, row, cpf, ""))
      rows.emplace(std::string(text::trim(row.text(dependant))), recno);
    return true;
  });
  for (const tax::MonthlyRow& person : grid) {
    if (const auto found = rows.find(person.CPFDEPEN); found != rows.end()) {
      copy.go_to(found->second);
    } else {
      bool any = false;
      for (const auto& column : person.I2)
        for (const Decimal& amount : column) any = any || amount != Decimal();
      if (!any) continue;
      copy.append_blank();
      copy.set_text("CPF", cpf);
      copy.set_text("CPFDEPEN", person.CPFDEPEN);
    }
    for (int x = 1; x <= 7; ++x) {
      for (int mm = 1; mm <= 13; ++mm) {
        const std::string name = "I2_" + std::to_string(x) + text::strzero(mm, 2);
        if (copy.get_number(name) != person.at(x, mm)) copy.set_number(name, person.at(x, mm));
      }
    }
    copy.commit();
  }
}

// The values the computation gives each row (an accumulated income's own tax, a dated entry's
// month, a payment's non-deductible part) into the rows of the copies, in the computation's
// order, where they differ.
void store_row_results(dbf::Table& income, dbf::Table& payments, const tax::Result& r) {
  auto each_row = [](dbf::Table& t, const auto& outs, const auto& store) {
    std::vector<uint32_t> recnos;
    t.scan([&](uint32_t recno, const dbf::RecordView&) {
      recnos.push_back(recno);
      return true;
    });
    bool changed = false;
    for (std::size_t i = 0; i < recnos.size() && i < outs.size(); ++i) {
      t.go_to(recnos[i]);
      changed = store(t, outs[i]) || changed;
    }
    if (changed) t.commit();
  };
  auto set = [](dbf::Table& t, const std::string& name, const Decimal& value) {
    if (t.get_number(name) == value) return false;
    t.set_number(name, value);
    return true;
  };
  each_row(income, r.income, [&](dbf::Table& t, const tax::IncomeOut& out) {
    bool changed = set(t, "I1_20", out.I1_20);
    for (int m = 1; m <= 12; ++m)
      changed = set(t, "I1_4" + text::strzero(m, 2), out.I1_4m[m - 1]) || changed;
    return changed;
  });
  each_row(payments, r.payments,
           [&](dbf::Table& t, const tax::PaymentOut& out) { return set(t, "I6_5", out.I6_5); });
}

// The copies of the marker that are whole unless damaged: all of them, but only those written
// back for a save of some tables during an earlier start of the machine.
std::vector<int> whole_copies(const SaveMarker& m) {
  return partial_copies_from_earlier_boot(m) ? detail::written_tables(m) : copied_tables();
}

// A "saving" marker whose copies are all whole back to "editing" of this start of the machine.
void back_to_editing(const std::string& aux, const std::string& nusu, SaveMarker& m) {
  m.state = MarkerState::editing;
  m.tables.clear();
  m.boot.clear();
  write_marker(aux, nusu, m);
}

// Writes the copies of the marker back (the marker says "saving") and ends as the save would
// have.
Redo redo(store::Access& a, SaveMarker m, std::string* reason) {
  const std::string aux = aux_folder(a.settings);
  const std::string& nusu = a.settings.NUSU;
  auto failed = [&](const std::string& why) {
    if (reason) *reason = why;
    return Redo::failed;
  };
  if (auto wrong = check_copies(aux, nusu, m.cpf, a.clock, whole_copies(m))) return failed(*wrong);
  {
    std::map<int, dbf::Table> copies;
    for (int n : detail::written_tables(m))
      copies.emplace(n, open_copy(copy_stem(aux, n, nusu), n, a.clock));
    const auto error =
        detail::write_back(a, m, [&](int n) -> dbf::Table& { return copies.at(n); }, {});
    if (error) return failed(*error);
  }
  // The folder holds the declaration whole now; copies a machine stop may have cut short are
  // not kept for a restore: the declaration is closed as a final save closes it.
  if (m.final_save || partial_copies_from_earlier_boot(m)) {
    m.state = MarkerState::written;
    write_marker(aux, nusu, m);
    if (!close_written(a, m, reason)) return Redo::failed;
  } else {
    back_to_editing(aux, nusu, m);
  }
  return Redo::finished;
}

}  // namespace

MonthlyDisplay monthly_display(const DeclarationValues& values) {
  MonthlyDisplay out;
  for (int mm = 1; mm <= 13; ++mm) {
    std::array<std::string, 9>& row = out[mm - 1];
    row[0] = mm == 13 ? "Totais" : text::strzero(mm, 2) + "-" + ui::TRAZ_MES(mm).substr(0, 3);
    for (int x = 1; x <= 7; ++x) {
      const std::string name = "I2_" + std::to_string(x) + text::strzero(mm, 2);
      const Decimal amount = values.has(name) ? values.number(name) : Decimal();
      row[x] = ui::transform(amount, "@Ez 9999,999.99");
    }
  }
  return out;
}

void FX_RT(MonthlyDisplay& list, int column) {
  Decimal total;
  for (int mm = 1; mm <= 12; ++mm) total += ui::CAR_TO_VAL(list[mm - 1][column]);
  list[12][column] = ui::transform(total, "@Ez 9999,999.99");
}

OpenDeclaration::OpenDeclaration(store::Access access, std::string operator_name)
    : a_(std::move(access)), operator_name_(std::move(operator_name)) {
  for (int n : {kRegistryTable, kSummaryTable, kMonthlyTable, kRuralResultTable})
    values_.add_fields(store::declaration_layout(n));
  values_.add_fields(entry::editing_layout());
}

OpenDeclaration::~OpenDeclaration() {
  try {
    close();
  } catch (...) {
    // the copies stay on disk with the marker: nothing is lost
  }
}

bool OpenDeclaration::fail(std::string reason) {
  reason_ = std::move(reason);
  return false;
}

dbf::Table& OpenDeclaration::copy(int n) {
  return a_.workspace.table(n + store::kFirstWorkingCopy - 1);
}

std::string OpenDeclaration::change_journal() const {
  return change_journal_of(aux_folder(a_.settings), a_.settings.NUSU);
}

void OpenDeclaration::close_copies() {
  a_.workspace.close_range(store::kFirstWorkingCopy, store::kLastWorkingCopy);
}

void OpenDeclaration::close() {
  close_copies();
  saved_image_.clear();
  mirrored_.clear();
  if (open_ && !editing_) remove_copies(aux_folder(a_.settings), a_.settings.NUSU);
  open_ = false;
}

void OpenDeclaration::progress(int cells) {
  progress_cells_ = std::min(cells, kProgressCells);
  if (progress_) progress_(progress_cells_);
}

bool OpenDeclaration::open_copies() {
  const std::string aux = aux_folder(a_.settings);
  for (int n : copied_tables())
    a_.workspace.put(n + store::kFirstWorkingCopy - 1,
                     {open_copy(copy_stem(aux, n, a_.settings.NUSU), n, a_.clock),
                      store::working_copy_name(n, a_.settings.NUSU)});
  return true;
}

void OpenDeclaration::read_values(Origin origin) {
  values_.clear();
  read_first_row(copy(kRegistryTable), values_);
  if (origin == Origin::new_taxpayer) {
    const std::string name = values_.text("NOMECONTR");
    values_.clear();
    LIMPVAR(values_);
    values_.set("NOMECONTR", text::is_blank(name) ? a_.settings.NOMECONTR : name);
  } else {
    read_first_row(copy(kSummaryTable), values_);
    read_first_row(copy(kMonthlyTable), values_);
    copy(kRuralResultTable).scan([&](uint32_t, const dbf::RecordView& row) {
      if (!belongs(kRuralResultTable, row, cpf_, country_)) return true;
      values_.read(row);
      return false;
    });
  }
  values_.set("CPF", cpf_);
  if (!values_.has("ATV_BRASIL") || text::is_blank(values_.text("ATV_BRASIL")))
    values_.set("ATV_BRASIL", country_.empty() ? std::string("S") : country_);
}

bool OpenDeclaration::mark_registry(const std::string& terminal) {
  // Copies being edited are not waited for on the disk, nor is the mark that names them.
  if (!detail::set_nusuat(a_, folder_path(folder_), cpf_, terminal, {}, os::Flush::system))
    return fail(kLost);
  values_.set("NUSUAT", terminal);
  return true;
}

OpenDeclaration::Settled OpenDeclaration::settle_unfinished(const std::string& cpf, int command) {
  const std::string aux = aux_folder(a_.settings);
  const std::string& nusu = a_.settings.NUSU;
  for (;;) {
    std::optional<SaveMarker> m = read_marker(aux, nusu);
    if (!m) return Settled::clear;
    if (m->state == MarkerState::loading) {  // copies left half built: nothing of them is needed
      // A rural switch killed while it built them again left the registry marked open here.
      detail::set_nusuat(a_, folder_path(m->folder), m->cpf, "", nusu);
      remove_copies(aux, nusu);
      clear_marker(aux, nusu);
      return Settled::clear;
    }
    if (m->state == MarkerState::written) {
      if (!close_written(a_, *m, &reason_)) return Settled::refused;
      continue;
    }
    if (copies_from_earlier_boot(*m)) {
      drop_lost_copies(a_, *m);
      continue;
    }
    const std::string intro =
        std::string("Há uma declaração interrompida neste terminal (CPF "_cp) + masked(m->cpf) +
        ").";
    if (auto wrong = check_copies(aux, nusu, m->cpf, a_.clock, whole_copies(*m))) {
      // Nothing can be restored or written back from these copies: only dropping them is left.
      if (!a_.op.ask({intro, std::string("As cópias de trabalho dela não servem: "_cp) + *wrong,
                      std::string("Abandona essas informações?"_cp)})) {
        fail(kKept);
        return Settled::refused;
      }
      if (!forget(a_, m, &reason_)) return Settled::refused;
      continue;
    }
    const bool elsewhere = opened_elsewhere(a_, *m);
    if (m->state == MarkerState::saving) {
      if (!elsewhere) {
        if (redo(a_, *m, &reason_) == Redo::failed) return Settled::refused;
        continue;
      }
      if (partial_copies_from_earlier_boot(*m)) {
        drop_lost_copies(a_, *m);
        continue;
      }
      // The copies are whole; the operator decides what becomes of them.
      back_to_editing(aux, nusu, *m);
    }
    const bool here = command == kEditCommand && m->cpf == cpf &&
                      store::same_folder(m->folder, a_.settings.LOCARQ);
    std::vector<std::string> lines = {intro};
    if (elsewhere)
      lines.emplace_back("Depois disso ela foi aberta ou gravada em outro terminal."_cp);
    lines.emplace_back(here ? "Deseja recuperar as últimas informações trabalhadas?"_cp
                            : "Deseja salvar agora as últimas informações trabalhadas dela?"_cp);
    if (a_.op.ask(lines)) {
      if (here) return reopen(*m, command) ? Settled::restored : Settled::refused;
      if (!save_unfinished(*m)) return Settled::refused;
      continue;
    }
    if (!a_.op.ask(
            {std::string("As informações trabalhadas dela e não salvas serão perdidas."_cp),
             std::string("Abandona essas informações?"_cp)})) {
      fail(kKept);
      return Settled::refused;
    }
    if (!drop_unfinished(a_, &reason_)) return Settled::refused;
  }
}

bool OpenDeclaration::abandon_load(std::string reason) {
  close_copies();
  const std::string aux = aux_folder(a_.settings);
  remove_copies(aux, a_.settings.NUSU);
  clear_marker(aux, a_.settings.NUSU);
  a_.op.clear_message();
  open_ = false;
  return fail(std::move(reason));
}

bool OpenDeclaration::build_copies() {
  const std::string aux = aux_folder(a_.settings);
  const std::string folder = folder_path(folder_);
  const std::string given_up{"Carga da declaração abandonada."_cp};
  int built = 0;
  for (int n : copied_tables()) {
    std::optional<dbf::Table> t = detail::open_table(
        a_, folder, n, n == kSummaryTable ? detail::Wait::retry : detail::Wait::ask);
    if (!t || !detail::lock_whole_table(a_, *t)) return fail(given_up);
    if (n == kRegistryTable) {
      t->set_order(1);
      if (t->seek(cpf_) && text::rtrim(t->get_text("CPF")) == cpf_ &&
          !text::is_blank(t->get_text("ATV_BRASIL")))
        country_ = std::string(text::trim(t->get_text("ATV_BRASIL")));
    }
    build_copy(*t, copy_stem(aux, n, a_.settings.NUSU), n, cpf_, country_);
    t->unlock_all();
    t->close();
    progress(++built);
    step();
  }
  return true;
}

bool OpenDeclaration::settle(int command) {
  reason_.clear();
  close();
  restored_ = false;
  const bool settled = settle_unfinished({}, command) != Settled::refused;
  close();
  return settled;
}

bool OpenDeclaration::INIC_VAR(const std::string& cpf, Origin origin, int command) {
  reason_.clear();
  close();
  restored_ = false;
  switch (settle_unfinished(cpf, command)) {
    case Settled::refused: return false;
    case Settled::restored: return true;
    case Settled::clear: break;
  }
  const std::string aux = aux_folder(a_.settings);
  const std::string& nusu = a_.settings.NUSU;
  cpf_ = cpf;
  folder_ = a_.settings.LOCARQ;
  editing_ = command == kEditCommand;
  country_.assign(1, 'S');  // not = "S": a false -Wrestrict of GCC 12
  a_.op.show_message(origin == Origin::new_taxpayer ? "Criando os dados." : "Reprocessando...");
  progress(0);
  remove_copies(aux, nusu);
  // Nothing of a load waits for the disk: its copies only mirror the folder, and after a machine
  // stop its marker says "loading", or "editing" of an earlier start: dropped either way.
  SaveMarker marker{folder_, cpf_, MarkerState::loading};
  write_marker(aux, nusu, marker, os::Flush::system);
  try {
    if (!build_copies()) return abandon_load(reason_);
    open_copies();
    for (int n : copied_tables()) mirrored_[n] = copy_rows(n);  // as the folder holds them
    read_values(origin);
    // A first entry has no rows yet: its copies get them now, so that it can be restored.
    for (int n : {kRegistryTable, kSummaryTable}) {
      bool has_row = false;
      copy(n).scan([&](uint32_t, const dbf::RecordView&) { return !(has_row = true); });
      if (!has_row) write_copy_row(n, values_);
    }
    prepare_values(command);
    for (int n : copied_tables()) copy(n).flush();
  } catch (const std::exception& e) {
    return abandon_load(std::string("Erro ao carregar a declaração: "_cp) + e.what());
  }
  a_.op.clear_message();
  if (editing_) {
    marker.state = MarkerState::editing;
    marker.country = country_;
    write_marker(aux, nusu, marker, os::Flush::system);
    if (!mark_registry(nusu)) return abandon_load(reason_);
    saved_image_ = image();  // as loaded: an automatic save has nothing to write until an edit
  } else {
    clear_marker(aux, nusu, os::Flush::system);  // the copies are scratch: close() removes them
  }
  restart_clock();
  open_ = true;
  return true;
}

void OpenDeclaration::prepare_values(int command) {
  if (command > 0 && command < kFirstOutputCommand && values_.has("I9_4") &&
      text::trim(values_.text("I9_4")) == "S")
    INFO_CONJU();
  load_other_activity();
  recompute();
  rec_mensal_ = monthly_display(values_);
  const int mode = static_cast<int>(values_.number("CAL_AUTO").to_int());
  if (mode == 2 || mode == 4)
    for (int column = 2; column <= 6; ++column) FX_RT(rec_mensal_, column);
}

bool OpenDeclaration::reopen(const SaveMarker& m, int command) {
  const std::string aux = aux_folder(a_.settings);
  const std::string& nusu = a_.settings.NUSU;
  try {
    undo_unfinished_change(aux, nusu, a_.clock);
  } catch (const std::exception& e) {
    return fail(std::string("Erro ao carregar a declaração: "_cp) + e.what());
  }
  if (auto wrong = check_copies(aux, nusu, m.cpf, a_.clock)) return fail(*wrong);
  cpf_ = m.cpf;
  folder_ = m.folder;
  country_ = m.country.empty() ? "S" : m.country;
  editing_ = true;  // the copies are the declaration's only edited data, whatever the command
  open_copies();
  try {
    read_values(Origin::existing);
    prepare_values(command);
  } catch (const std::exception& e) {
    close_copies();
    return fail(std::string("Erro ao carregar a declaração: "_cp) + e.what());
  }
  if (command == kEditCommand && !mark_registry(nusu)) {
    close_copies();
    return false;
  }
  restart_clock();
  open_ = restored_ = true;
  return true;
}

bool OpenDeclaration::save_unfinished(const SaveMarker& m) {
  if (!reopen(m, 0)) return false;
  restored_ = false;  // it was not restored for the caller
  if (SALVATUDO(SaveMode::final)) return true;
  close_copies();
  open_ = false;
  return false;
}

bool OpenDeclaration::restore(const std::string& cpf, int command) {
  reason_.clear();
  close();
  restored_ = false;
  const std::string aux = aux_folder(a_.settings);
  const std::string& nusu = a_.settings.NUSU;
  const std::string none{"Não há declaração interrompida deste contribuinte."_cp};
  std::optional<SaveMarker> m = read_marker(aux, nusu);
  if (m && m->state == MarkerState::written)  // saved: only its end is left to do
    return close_written(a_, *m, &reason_) && fail(none);
  if (!m || m->state == MarkerState::loading || m->cpf != cpf) return fail(none);
  if (copies_from_earlier_boot(*m)) {
    drop_lost_copies(a_, *m);
    return fail(none);
  }
  if (!store::same_folder(m->folder, a_.settings.LOCARQ))
    return fail(std::string("A declaração interrompida é da pasta "_cp) + m->folder + ".");
  const bool elsewhere = opened_elsewhere(a_, *m);
  if (m->state == MarkerState::saving && !elsewhere) {
    if (redo(a_, *m, &reason_) == Redo::failed) return false;
    m = read_marker(aux, nusu);
    if (!m) return fail(none);
  }
  if (partial_copies_from_earlier_boot(*m)) {
    drop_lost_copies(a_, *m);
    return fail(none);
  }
  if (elsewhere &&
      !a_.op.ask({std::string("A declaração interrompida deste contribuinte foi aberta ou"_cp),
                  std::string("gravada depois em outro terminal. Recupera assim mesmo"_cp),
                  std::string("as informações trabalhadas neste terminal?"_cp)}))
    return fail(kKept);
  if (m->state == MarkerState::saving) back_to_editing(aux, nusu, *m);
  return reopen(*m, command);
}

bool OpenDeclaration::discard() {
  reason_.clear();
  if (!open_) return true;
  close_copies();
  if (!drop_unfinished(a_, &reason_)) {
    open_copies();
    return false;
  }
  open_ = false;
  return true;
}

const OpenDeclaration::Computation& OpenDeclaration::recompute() {
  keep_in_range(values_);
  CopyRows rows(*this, values_);
  last_.input = *read_declaration(rows);
  for (const tax::RuralActivity& a : other_activity_) last_.input.rural.push_back(a);
  last_.result = tax::compute(last_.input, tax_context({a_.clock, folder_path(a_.settings.ARQDEF)}));
  tax::Result& r = last_.result;
  rows.store({{kSummaryTable, summary_values(r)}});
  // The registry's own results; the summary lines it copies are stored with the row.
  const dbf::Schema& summary = store::declaration_layout(kSummaryTable);
  std::vector<NamedValue> own;
  for (NamedValue& v : registry_values(r))
    if (!summary.find(v.name)) own.push_back(std::move(v));
  rows.store({{kRegistryTable, own}});
  keep_in_range(values_);
  // The carnê-leão grid as computed, so that table 12 and the DARF counts agree with it.
  for (const dbf::Field& f : entry::editing_layout().fields())
    if (const auto ref = tax::field(r, f.name))
      std::visit([&](auto* member) { values_.set(f.name, to_value(FieldValue(*member))); }, *ref);
  store_row_results(copy(kIncomeTable), copy(kPaymentsTable), r);
  store_variable_income(copy(kVariableIncomeTable), cpf_, r.variable_income.persons,
                        EmptyRows::keep);
  store_gains_rows(rows, copy(kGainSalesTable), copy(kGainCostsTable), r);
  store_rural_results(r);
  dbf::Table& grid = copy(kMonthlyTable);
  store_grid(grid, r.monthly, cpf_);
  read_first_row(grid, values_);
  return last_;
}

int OpenDeclaration::elapsed_seconds() {
  const int now = second_of_day(a_.clock);
  if (stopped_) started_ = now;
  int spent = now - started_;
  if (spent < 0) spent += 86399;
  const int before = static_cast<int>(values_.number("TEM_USO").to_int());
  return std::min(before + spent, kMaxSize);
}

void OpenDeclaration::stop_clock(bool stopped) {
  if (stopped == stopped_) return;
  if (stopped) values_.set("TEM_USO", Decimal(elapsed_seconds()));  // the time so far is kept
  restart_clock();
  stopped_ = stopped;
}

void OpenDeclaration::restart_clock() { started_ = second_of_day(a_.clock); }

int OpenDeclaration::data_size() {
  int64_t size = 0;
  for (int n = 1; n <= kLastSizedTable; ++n) {
    store::OpenTable* t = a_.workspace.held(n + store::kFirstWorkingCopy - 1);
    if (!t) continue;
    const dbf::TableInfo info = t->table.info();
    size += int64_t{info.record_length} * info.record_count + info.header_length + 1;
  }
  return static_cast<int>(std::min<int64_t>(size, kMaxSize));
}

std::optional<SaveMarker> unfinished_declaration(const store::Settings& settings) {
  auto m = read_marker(aux_folder(settings), settings.NUSU);
  if (m && (m->state == MarkerState::loading || m->state == MarkerState::written ||
            copies_from_earlier_boot(*m)))
    return std::nullopt;
  return m;
}

Redo finish_interrupted_save(store::Access& a, std::string* reason) {
  const std::optional<SaveMarker> m = read_marker(aux_folder(a.settings), a.settings.NUSU);
  if (!m) return Redo::nothing;
  if (m->state == MarkerState::written)
    return close_written(a, *m, reason) ? Redo::finished : Redo::failed;
  if (m->state != MarkerState::saving) return Redo::nothing;
  if (opened_elsewhere(a, *m)) {
    const std::vector<std::string> lines = {
        std::string("A gravação da declaração do CPF "_cp) + masked(m->cpf) +
            std::string(" foi interrompida"_cp),
        std::string("e ela foi aberta ou gravada depois em outro terminal."_cp),
        std::string("As informações deste terminal ficam guardadas: o que fazer"_cp),
        std::string("com elas será perguntado na próxima abertura."_cp)};
    if (reason) *reason = lines[0] + " " + lines[1];
    a.op.message_box(lines);
    return Redo::held;
  }
  return redo(a, *m, reason);
}

bool drop_unfinished(store::Access& a, std::string* reason) {
  const std::string aux = aux_folder(a.settings);
  const std::string& nusu = a.settings.NUSU;
  std::optional<SaveMarker> m = read_marker(aux, nusu);
  if (m && m->state == MarkerState::saving && !opened_elsewhere(a, *m)) {
    // Half the tables may hold the new rows already: the save is finished, not dropped.
    if (redo(a, *m, reason) == Redo::failed) return false;
    m = read_marker(aux, nusu);
  }
  return forget(a, m, reason);
}

void end_of_declaration(store::Access& a, const std::string& cpf) {
  if (text::is_blank(cpf)) return;
  if (!detail::clear_order(a, folder_path(a.settings.LOCARQ), cpf)) a.op.message_box({kLost});
}

}  // namespace kx::declaration
