// Saving the open declaration (SALVATUDO): everything prepared in the working copies first, then
// the marker's "saving", the write-back table by table (SALVA_PARC), "written", and NUSUAT and
// the marker last.
#include <algorithm>
#include <cstdio>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/darf_counts.h"
#include "declaration/open_declaration.h"
#include "declaration/row_values.h"
#include "declaration/work_folder.h"
#include "declaration/working_copies.h"
#include "declaration/write_back.h"
#include "store/access_lock.h"
#include "store/layout.h"

namespace kx::declaration {

namespace {

// Every row of the working copies, for the DARF counts.
class CopiesRows : public DeclarationRows {
 public:
  explicit CopiesRows(OpenDeclaration& d) : d_(d) {}
  const dbf::Schema* schema(int n) override { return &store::declaration_layout(n); }
  void visit(int n, const std::function<void(const dbf::RecordView&)>& visit) override {
    d_.copy(n).scan([&](uint32_t, const dbf::RecordView& row) {
      visit(row);
      return true;
    });
  }
  bool store(const std::vector<RowUpdate>&) override { return false; }

 private:
  OpenDeclaration& d_;
};

// The mode-0 box of a save.
const std::string kSavingBox =
    std::string("      Salvando as informaçoes               "_cp) + std::string(49, ' ');

}  // namespace

// The copy's single row of the declaration (the first visible one), put there when missing (and
// then flushed: an exclusive open counts an appended row only at its flush).
void OpenDeclaration::write_copy_row(int n, const DeclarationValues& values) {
  dbf::Table& c = copy(n);
  uint32_t recno = 0;
  c.scan([&](uint32_t r, const dbf::RecordView& row) {
    if (!belongs(n, row, cpf_, country_)) return true;
    recno = r;
    return false;
  });
  std::string bytes = c.blank_record();
  if (recno) {
    c.go_to(recno);
    bytes = std::string(c.record().bytes());
  }
  bytes = values.write(c.schema(), bytes);
  // The row belongs to the activity of the copies, whatever ATV_BRASIL says meanwhile (blank
  // while TEMRURAL went "N" and back): otherwise the save would file it under no activity.
  if (by_activity(n)) dbf::put_text(bytes, c.field("ATV_BRASIL"), country_);
  if (recno) {
    overwrite(c, bytes);
  } else {
    c.append(bytes);
    c.flush();
  }
}

void OpenDeclaration::store_grid_values() {
  bool any = false;
  copy(kMonthlyTable).scan([&](uint32_t, const dbf::RecordView& row) {
    any = belongs(kMonthlyTable, row, cpf_, country_);
    return !any;
  });
  for (const dbf::Field& f : store::declaration_layout(kMonthlyTable).fields())
    if (!any && f.type == dbf::FieldType::numeric) any = values_.number(f.name) != Decimal();
  if (any) write_copy_row(kMonthlyTable, values_);
}

bool OpenDeclaration::SALVATUDO(SaveMode mode) {
  reason_.clear();
  if (!open_) return fail(cp850::from_utf8("Nenhuma declaração aberta."));
  const std::string aux = detail::aux_folder(a_.settings);
  const std::string& nusu = a_.settings.NUSU;
  const bool final_save = mode == SaveMode::final;
  // An automatic save of a declaration unchanged since its last save writes nothing.
  if (!final_save && !saved_image_.empty() && image() == saved_image_) return true;
  const bool rural = text::trim(values_.text("TEMRURAL")) == "S";
  int begun = started_;  // when the editing clock last started: the usage log's start
  std::vector<int> changed;
  struct Feedback {  // the mode-0 box, or the progress bar, until the save ends
    OpenDeclaration& d;
    bool box;
    ~Feedback() {
      if (box) d.a_.op.clear_waiting();
    }
  } feedback{*this, !final_save};
  if (final_save) progress(0);
  else a_.op.show_waiting(kSavingBox);
  // 1. Everything into the working copies; nothing shared is touched yet. The copies hold every
  // edit in the files before they change, so that a killed process here restores the edit.
  try {
    for (int n : copied_tables()) copy(n).flush();
    values_.set("TAM_USO", Decimal(data_size()));
    store_grid_values();
    recompute();
    CopiesRows rows(*this);
    const DarfCounts counts = darf_counts(
        rows, static_cast<int>(values_.number("QTD_QUOTA").to_int()), values_.number("I13_37"));
    for (const NamedValue& v : darf_values(counts))
      values_.set(v.name, std::holds_alternative<int>(v.value)
                              ? ui::Value(Decimal(std::get<int>(v.value)))
                              : ui::Value(std::get<Decimal>(v.value)));
    values_.set("TEM_USO", Decimal(elapsed_seconds()));
    begun = started_;
    restart_clock();
    values_.set("NUSUAT", nusu);
    values_.set("NOMEAG", operator_name_);

    store_registry();
    step();
    write_copy_row(kSummaryTable, values_);
    if (rural) write_copy_row(kRuralResultTable, values_);
    for (int n : saved_tables(rural)) {
      prepare_copy(copy(n), n, hook_);
      step();
    }
    // The copies written back must survive a machine stop once the marker says "saving"; the
    // others hold what the folder holds.
    changed = changed_tables(rural);
    for (int n : changed) copy(n).sync();
  } catch (const dbf::FieldOverflow& e) {
    return fail(cp850::from_utf8("Valor não cabe no campo: ") + e.what() +
                cp850::from_utf8(". Os dados não foram salvos."));
  } catch (const std::exception& e) {
    return fail(cp850::from_utf8("Erro ao preparar a gravação: ") + e.what() +
                cp850::from_utf8(". Os dados não foram salvos."));
  }

  // 2. The redo log says "saving"; from here an interruption is finished from the copies. Tables
  // it may have left half written never count as holding what the copies hold.
  SaveMarker marker{folder_, cpf_, MarkerState::saving, final_save, rural, country_, changed};
  write_marker(aux, nusu, marker);
  for (int n : changed) mirrored_.erase(n);
  int tables = 0;
  try {
    step();
    if (auto error = detail::write_back(
            a_, marker, [&](int n) -> dbf::Table& { return copy(n); }, hook_,
            [&] {
              if (final_save) progress(++tables);
            }))
      return fail(*error);
    if (final_save) progress(static_cast<int>(saved_tables(rural).size()));  // the rest unchanged
  } catch (const std::exception& e) {
    // The marker still says "saving": the next save or opening finishes the write-back.
    return fail(cp850::from_utf8("Erro ao gravar: ") + e.what() +
                cp850::from_utf8(". Os dados não foram salvos."));
  }

  // 3. Only now the declaration is no longer open on this terminal.
  if (!final_save) {
    marker.state = MarkerState::editing;
    marker.tables.clear();
    write_marker(aux, nusu, marker);
    for (int n : changed) mirrored_[n] = written_rows(n);
    editing_ = true;  // saved once, its copies are what a restore brings back
    saved_image_ = image();
    return true;
  }
  marker.state = MarkerState::written;
  write_marker(aux, nusu, marker);
  step();
  if (!detail::set_nusuat(a_, detail::folder_path(folder_), cpf_, "", nusu))
    return fail(std::string(store::kRecordNotSaved));
  step();
  clear_marker(aux, nusu);
  close_copies();
  remove_copies(aux, nusu);
  open_ = false;
  log_usage(begun, started_);
  return true;
}

void OpenDeclaration::log_usage(int begun, int ended) {
  constexpr int kUsageLog = 73;
  const auto hms = [](int seconds) {
    char out[16];
    std::snprintf(out, sizeof out, "%02d:%02d:%02d", seconds / 3600 % 24, seconds / 60 % 60,
                  seconds % 60);
    return std::string(out);
  };
  int spent = ended - begun;
  if (spent < 0) spent += 86399;
  // The declaration is saved already: a usage row that cannot be written is only missing.
  try {
    if (!store::ABERTURA(a_, kUsageLog)) return;
    a_.workspace.select(kUsageLog);
    if (!store::ADD_REC(a_, 5)) return;
    dbf::Table& log = a_.workspace.table(kUsageLog);
    log.set_text("NOMEAG", operator_name_);
    log.set_text("CPF", cpf_);
    log.set_text("NOMECONTR", values_.text("NOMECONTR"));
    log.set_date("DATAUSO", a_.clock.today());
    log.set_text("INIUSO", hms(begun));
    log.set_text("FIMUSO", hms(ended));
    log.set_text("TEMUSO", hms(spent));
    log.unlock_all();
    a_.workspace.close(kUsageLog);
  } catch (const std::exception&) {
  }
}

std::string OpenDeclaration::copy_rows(int n) {
  std::string out;
  copy(n).scan([&](uint32_t, const dbf::RecordView& row) {
    out += row.bytes();
    return true;
  });
  return out;
}

std::string OpenDeclaration::written_rows(int n) {
  std::string out;
  for (const std::string& row : rows_to_write(copy(n), n, copy(n).schema())) out += row;
  return out;
}

std::string OpenDeclaration::image() {
  std::string out;
  for (int n : {kRegistryTable, kSummaryTable, kMonthlyTable, kRuralResultTable}) {
    const dbf::Schema& s = store::declaration_layout(n);
    out += values_.write(s, std::string(s.record_length(), ' '));
  }
  for (int n : copied_tables()) out += '\n' + copy_rows(n);
  return out;
}

std::vector<int> OpenDeclaration::changed_tables(bool rural) {
  std::vector<int> out;
  for (int n : saved_tables(rural)) {
    const auto mirror = mirrored_.find(n);
    if (n == kRegistryTable || mirror == mirrored_.end() || mirror->second != written_rows(n))
      out.push_back(n);
  }
  return out;
}

void OpenDeclaration::store_summary() { write_copy_row(kSummaryTable, values_); }

void OpenDeclaration::store_rural() { write_copy_row(kRuralResultTable, values_); }

void OpenDeclaration::store_registry() {
  // The registry row keeps the tax withheld in total and the tax paid less the tax on
  // accumulated income taxed on its own.
  DeclarationValues registry = values_;
  registry.set("I13_27", values_.number("I13_27") + values_.number("I13_28"));
  registry.set("I13_35", values_.number("I13_35") - values_.number("I13_34"));
  write_copy_row(kRegistryTable, registry);
}

}  // namespace kx::declaration
