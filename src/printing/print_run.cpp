/*
 * Runs the screen print of one selection of taxpayers. SELECIONA reopens the registry and sets it
 * to CPF order. QUECON 1 goes to print_chosen, which builds a separate Run for each taxpayer
 * picked in the list; the other QUECON values go to print_selection, which feeds every chosen row
 * to one Run. Within a Run, ask comes first, then IMPRESSAO for each row, then finish. IMPRESSAO
 * loads the declaration, and the first page opens the output. finish closes that output and may
 * hand it off. A Run stops taking rows once CAN_IMP_ (abandoned) or failed_ is set. BUSGRUPO and
 * mark_group set the registry's IMPRE marks that the marked-only walks read.
 */
#include "printing/print_run.h"

#include <exception>
#include <initializer_list>
#include <set>
#include <vector>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/folder_search.h"
#include "declaration/taxpayer_screens.h"
#include "declaration/work_folder.h"
#include "os/error.h"
#include "os/file.h"
#include "os/path.h"
#include "os/replace.h"
#include "print/group_file.h"
#include "print/output.h"
#include "print/page_layout.h"
#include "print/typed_name.h"
#include "store/access_lock.h"
#include "store/folder.h"
#include "store/layout.h"
#include "ui/colour.h"
#include "ui/picture.h"
#include "ui/keys.h"
#include "printing/darf_dialog.h"
#include "printing/gain_choice.h"
#include "printing/item_questions.h"
#include "print/darf_slip.h"

namespace kx::printing {
namespace {

// kRegistry is the workspace slot of the taxpayer registry. kLockSeconds is FIL_LOCK's wait when a
// group is marked.
constexpr int kRegistry = 9, kLockSeconds = 10;
// Maximum group name length, used both by the name prompt and by name_refusal.
constexpr std::size_t kGroupWidth = 20;
// Command number handed to OpenDeclaration::settle before every declaration is read.
constexpr int kPrintCommand = 51;
// Title passed to services_.open_output for every output a run opens.
constexpr std::string_view kJobTitle = "KAPRIX";

// The progress window of a run of several taxpayers.
constexpr int kProgressTop = 8, kProgressLeft = 14, kProgressBottom = 13, kProgressRight = 66;

// Copies the views into owned strings for the message calls, which take vectors of std::string.
std::vector<std::string> lines(std::initializer_list<std::string_view> texts) {
  return {texts.begin(), texts.end()};
}

// Shows one line through the session's message box.
void tell(entry::Session& s, std::string_view text) { s.messages.tell({std::string(text)}); }

// A registry row as the run walks it.
struct Taxpayer {
  std::string cpf, name;  // name CP850 without trailing blanks
  // Compared with item 9's status range in print_rows.
  int ESTATUS = 0;
  bool marked = false;    // IMPRE "S"
  // The raw record, which INIVAR turns into a registry Row for items that do not read the
  // declaration.
  std::string bytes;      // the row
};

// Reads the registry's current record, so the caller must position the table first. The CPF is
// trimmed on both sides and the name only on the right.
Taxpayer taxpayer_of(const dbf::Table& t) {
  Taxpayer p;
  p.cpf = std::string(text::trim(t.get_text("CPF")));
  p.name = std::string(text::rtrim(t.get_text("NOMECONTR")));
  p.ESTATUS = static_cast<int>(t.get_number("ESTATUS").to_int());
  p.marked = text::trim(t.get_text("IMPRE")) == "S";
  p.bytes = std::string(t.record().bytes());
  return p;
}

// The registry's live rows in `order` (1 CPF, 2 name); the registry is back in CPF order.
std::vector<Taxpayer> registry_rows(entry::Session& s, int order) {
  // The filter is cleared so that every live row is walked. Rows with a blank CPF are skipped.
  dbf::Table& t = s.workspace.table(kRegistry);
  t.set_filter({});
  t.set_order(order);
  std::vector<Taxpayer> rows;
  for (t.go_top(); !t.eof(); t.skip())
    if (!text::is_blank(t.get_text("CPF"))) rows.push_back(taxpayer_of(t));
  // CPF order is restored because SELECIONA and the seek on ULT_CPF expect that order.
  t.set_order(1);
  return rows;
}

// The items whose report reads the declaration's tables (INIVAR).
bool loads_declaration(int QUEIMP) { return QUEIMP <= 7 || QUEIMP == 9 || QUEIMP == 10; }

// Owns one output at a time. PREP_IMP creates sink_, device_ and page_ together, and close_output
// destroys them page first, because each one refers to the next. The destructor only closes the
// progress window, so the output is closed and handed off only by finish, or by close_output in
// item 5's dialog.
class Run {
 public:
  // Copies the terminal's print choices from the globals. NRO_VIAS is at least 1, so a stored 0 or
  // a negative value prints one copy.
  Run(entry::Session& s, const RunServices& services) : s_(s), services_(services) {
    const store::Globals& g = s.globals;
    RunChoices& c = answers_.choices;
    c.QUEIMP = g.QUEIMP;
    c.QUEMOD = g.QUEMOD;
    c.QUEPAG = g.QUEPAG;
    c.QUECON = g.QUECON;
    c.NRO_VIAS = std::max(1, g.NRO_VIAS);
  }
  ~Run() { close_progress(); }

  // FAZIMP's questions; false when the run ends before its first taxpayer.
  bool ask(std::optional<Individual> individual) {
    return ask_item_questions(s_, answers_, individual);
  }
  // IMPRESSAO for one registry row.
  void IMPRESSAO(const Taxpayer& p);
  // The row walks check this before each taxpayer. Once it is true, the remaining taxpayers are
  // skipped, but the output already written is still closed by finish.
  bool stopped() const { return CAN_IMP_ || failed_; }
  // The output closed (a queue's job sent), then handed off (IMP_TXT(1)) unless abandoned.
  RunOutcome finish(const std::string& copy_cpf);
  void open_progress();
  const RunAnswers& answers() const { return answers_; }

 private:
  bool PREP_IMP();
  // The taxpayer's value read by `read` once this terminal's declaration is written back.
  template <class T>
  using Reader = std::function<std::optional<T>(entry::Session&, const std::string&)>;
  template <class T>
  std::optional<T> load(const Taxpayer& p, const Reader<T>& read);
  std::optional<print::DeclarationPrint> INIVAR(const Taxpayer& p);
  // Item 5: the first taxpayer opens the DARF dialog, the others get its choice's slips.
  void PREP_DARF(const Taxpayer& p);
  // The slips into the run's output; false when there were none or the output failed.
  bool FAZ_DARF(const std::vector<darf::Slip>& slips);
  // The output closed (a queue's job sent), then handed off unless abandoned.
  void close_output(const std::string& copy_cpf);
  void show_progress(const Taxpayer& p);
  void progress(int cells);
  void close_progress() {
    if (progress_open_) s_.frame.LDLGCLOSE();
    progress_open_ = false;
  }

  entry::Session& s_;
  const RunServices& services_;
  RunAnswers answers_;
  std::unique_ptr<print::ByteSink> sink_;
  std::optional<print::Device> device_;
  std::optional<print::Page> page_;
  std::optional<print::OutputTarget> target_;
  // CAN_IMP_ is set when the operator abandons. failed_ is set when the output cannot be opened or
  // closed. handed_off_ is set once IMP_TXT has run.
  bool CAN_IMP_ = false, failed_ = false, progress_open_ = false, handed_off_ = false;
  // Counts taxpayers whose pages or slips printed. It is increased once per taxpayer even when
  // item 6 prints several statements.
  int printed_ = 0;
  // True until the first taxpayer of item 5 has opened the DARF dialog.
  bool PRIM_DARF_ = true;
  std::optional<DarfRequest> darf_request_;  // the first taxpayer's, for the others
};

// Only print_selection calls this. print_chosen never opens the window, so show_progress and
// progress do nothing there.
void Run::open_progress() {
  s_.frame.LDLGSHOW(kProgressTop, kProgressLeft, kProgressBottom, kProgressRight, "Impressão"_cp)
      .sbDraw({});
  progress_open_ = true;
}

void Run::show_progress(const Taxpayer& p) {
  if (!progress_open_) return;
  const unsigned char attr = ui::standard_colour(s_.colours.CORNORM);
  // The text width is 66 - 14 - 3 = 49 columns, starting at column 16.
  const int width = kProgressRight - kProgressLeft - 3;
  s_.screen.write(kProgressTop + 1, kProgressLeft + 2, text::pad_right("Processando...", width),
                  attr);
  // The line is padded and then cut to the width, so it fully overwrites a longer name shown for
  // the previous taxpayer.
  const std::string who = ui::transform(p.cpf, "@R 999.999.999-99") + " " + p.name;
  s_.screen.write(kProgressTop + 2, kProgressLeft + 2,
                  text::pad_right(who, static_cast<std::size_t>(width)).substr(0, width), attr);
  progress(0);
}

// Cells with an index below `cells` get the fill byte and the rest get blanks. progress(0) clears
// the bar and progress(kProgressCells) fills it.
void Run::progress(int cells) {
  if (!progress_open_) return;
  const unsigned char attr = ui::standard_colour(s_.colours.CORNORM);
  for (int i = 0; i < declaration::OpenDeclaration::kProgressCells; ++i)
    s_.screen.put(kProgressTop + 3, kProgressLeft + 2 + i,
                  {i < cells ? static_cast<unsigned char>(0xB0) : static_cast<unsigned char>(' '),
                   attr});
  s_.screen.flush();
}

template <class T>
std::optional<T> Run::load(const Taxpayer& p, const Reader<T>& read) {
  // This terminal's unfinished declaration is written back first, so that the folder holds what
  // the operator last worked on; the pages print the results stored with the declaration.
  declaration::OpenDeclaration open(s_.access(), s_.globals.NOMEAG);
  // If settle fails, the taxpayer is skipped: its reason is shown when it has one, and nullopt is
  // returned without stopping the run.
  if (!open.settle(kPrintCommand)) {
    if (!open.reason().empty()) tell(s_, open.reason());
    return std::nullopt;
  }
  try {
    // The bar is filled even when `read` finds no declaration and returns nullopt.
    std::optional<T> d = read(s_, p.cpf);
    progress(declaration::OpenDeclaration::kProgressCells);
    return d;
  } catch (const declaration::FolderError& e) {
    tell(s_, e.what());
  } catch (const std::exception& e) {
    tell(s_, cp850::from_utf8(e.what()));
  }
  return std::nullopt;
}

std::optional<print::DeclarationPrint> Run::INIVAR(const Taxpayer& p) {
  show_progress(p);
  // For items that do not read the declaration's tables, the print value is built from the
  // registry row alone, with a blank layout-1 declaration row and an empty country name for every
  // code.
  if (!loads_declaration(answers_.choices.QUEIMP)) {
    print::DeclarationPrint d{p.cpf, store::Row(store::declaration_layout(kRegistry), p.bytes),
                              store::Row::blank(store::declaration_layout(1))};
    d.country_name = [](std::string_view) { return std::string(); };
    return d;
  }
  return load(p, services_.read);
}

// The first taxpayer opens the DARF dialog, and each request the operator makes prints its slips
// at once. For a one-taxpayer audience, the output is closed and handed off after every request,
// so the next request opens a new output. Later taxpayers reuse the last request with `several`
// set to true. They print nothing if the dialog never produced a request.
void Run::PREP_DARF(const Taxpayer& p) {
  show_progress(p);
  const std::optional<darf::Sources> sources = load(p, services_.read_darf);
  if (!sources) return;
  const DarfAudience audience{answers_.choices.QUECON};
  bool printed = false;
  if (!PRIM_DARF_) {
    printed = darf_request_ && FAZ_DARF(darf_slips(*sources, *darf_request_, true));
  } else {
    PRIM_DARF_ = false;
    const Esper ESPER = DARF(s_, *sources, audience, [&](const DarfRequest& request) {
      darf_request_ = request;
      // The `|| printed` keeps the flag true once any earlier request printed slips.
      printed = FAZ_DARF(darf_slips(*sources, request, audience.several())) || printed;
      // Returning false ends the dialog's request loop for several taxpayers, or after an output
      // failure.
      if (audience.several() || failed_) return false;
      close_output(p.cpf);
      return s_.messages.ask({"Outro tipo de DARF? "});
    });
    // Abandoning the dialog stops the whole run, not only this taxpayer.
    if (ESPER == Esper::abandoned) CAN_IMP_ = true;
  }
  if (printed) ++printed_;
}

bool Run::FAZ_DARF(const std::vector<darf::Slip>& slips) {
  // With no slips, no output is opened, so a taxpayer without DARFs leaves no empty print file.
  if (slips.empty()) return false;
  if (!page_ && !PREP_IMP()) {
    failed_ = true;
    return false;
  }
  const RunChoices& c = answers_.choices;
  print::FAZ_DARF(*page_, slips, {c.QUEMOD, c.NRO_VIAS, answers_.NDESLOC});
  return true;
}

// The target comes from the printer settings in the globals, and a refused target is shown to the
// operator. A false return leads the callers to set failed_. Members are built in dependency
// order: the sink, then the device on it, then the page on the device, styled from STRING, the
// printer's separators and TEM_LASER.
bool Run::PREP_IMP() {
  const store::Globals& g = s_.globals;
  const print::OutputChoice choice = print::output_target(
      {g.NOMEIMP, g.LOCIMPR, g.NROLPT, g.NROCOM, g.SAIDAPR, g.NOMEREDE}, store::fs_path(g.LOCTRAB));
  if (!choice.target) {
    tell(s_, choice.refusal);
    return false;
  }
  const print::OutputTarget& t = *choice.target;
  // Readiness is asked only for a local port whose name starts with LPT and only when `ready` is
  // set. For example, LPT1 with LOCIMPR "L" is checked, while COM1 or LOCIMPR "R" is not.
  if (t.kind == print::OutputTarget::Kind::port && g.LOCIMPR != "R" && t.name.rfind("LPT", 0) == 0 &&
      services_.ready && !services_.ready(s_, t.name))
    return false;
  try {
    sink_ = services_.open_output(t, store::fs_path(g.LOCTRAB), kJobTitle);
  } catch (const print::OutputError& e) {
    tell(s_, e.what());
    return false;
  } catch (const os::Error& e) {
    tell(s_, cp850::from_utf8(e.what()));
    return false;
  }
  target_ = t;
  device_.emplace(*sink_);
  print::PageStyle style{g.STRING, print::page_separators(g.NOMEIMP), g.TEM_LASER};
  page_.emplace(*device_, std::move(style));
  return true;
}

// CPF and NOMECONTR in the globals are set before anything else for the taxpayer being printed.
// Item 5 goes to the DARF path. Item 13 asks for the responsible person only after the declaration
// has loaded, and declining that question abandons the whole run.
void Run::IMPRESSAO(const Taxpayer& p) {
  s_.globals.CPF = p.cpf;
  s_.globals.NOMECONTR = p.name;
  const int item = answers_.choices.QUEIMP;
  if (item == 5) return PREP_DARF(p);
  std::optional<print::DeclarationPrint> d = INIVAR(p);
  if (!d) return;
  if (item == 13 && !ask_responsible(s_, answers_.CNOMERES)) {
    CAN_IMP_ = true;
    return;
  }
  const ReportStatus status = [this](std::string_view line) { s_.messages.MENS(0, line); };
  const auto pages = [&](const print::DeclarationPrint& chosen) {
    // The output is opened on the first page that is actually printed, so taxpayers skipped before
    // this point open nothing.
    if (!page_ && !PREP_IMP()) {
      failed_ = true;
      return false;
    }
    if (services_.print_taxpayer(*page_, chosen, answers_.choices, [this] { return PAREIMP(s_); },
                                 status))
      return true;
    // A false result from print_taxpayer means the operator abandoned, so the run stops.
    CAN_IMP_ = true;
    return false;
  };
  // Item 6 for one taxpayer: the statements the operator chooses.
  if (item == 6 && answers_.choices.QUECON == 1 ? IMPGANHO(s_, *d, pages) : pages(*d)) ++printed_;
}

// The progress window is closed before the output, so any close or hand-off message appears
// without the window.
RunOutcome Run::finish(const std::string& copy_cpf) {
  close_progress();
  close_output(copy_cpf);
  return {printed_, CAN_IMP_, handed_off_};
}

// Does nothing when no output is open. Page and device are released before the sink closes,
// because they refer to it. The output is handed on only when the run was neither abandoned nor
// failed, the printer is NAO DOS and the target is a file. The CPF copy is passed only for QUECON
// 1 with MOSCPF "S".
void Run::close_output(const std::string& copy_cpf) {
  if (!sink_) return;
  page_.reset();
  device_.reset();
  try {
    sink_->close();
  } catch (const print::OutputError& e) {
    tell(s_, e.what());
    failed_ = true;
  } catch (const os::Error& e) {
    tell(s_, cp850::from_utf8(e.what()));
    failed_ = true;
  }
  sink_.reset();
  const store::Globals& g = s_.globals;
  if (CAN_IMP_ || failed_ || !print::is_nao_dos(g.NOMEIMP) ||
      target_->kind != print::OutputTarget::Kind::file)
    return;
  const bool copy = g.QUECON == 1 && g.MOSCPF == "S";
  IMP_TXT(s_, services_.hand_off, {1, target_->name, copy ? copy_cpf : std::string()});
  handed_off_ = true;
}

// The order question of QUECON 3 and 4: 1 CPF, 2 name.
int ask_order(entry::Session& s) {
  const ui::Value answer =
      s.messages.AVISOSN({"Informe a ordem de impressao"}, 6,
                         {"1 - Ordenado pelo CPF       ", "2 - Ordenado pelo Nome      "});
  return std::get<Decimal>(answer) == Decimal(2) ? 2 : 1;
}

// FAZIMP's walk over `rows`: the marked ones only for QUECON 2 and 5, the status range of item 9.
void print_rows(Run& run, const std::vector<Taxpayer>& rows, bool marked_only) {
  const RunAnswers& a = run.answers();
  for (const Taxpayer& p : rows) {
    if (run.stopped()) return;
    if (marked_only && !p.marked) continue;
    if (a.choices.QUEIMP == 9 && a.status_range &&
        (p.ESTATUS < a.STAT_INIC || p.ESTATUS > a.STAT_FINAL))
      continue;
    run.IMPRESSAO(p);
  }
}

// QUECON 1: the taxpayer list, opened on the last taxpayer printed. Every choice is a run of its
// own, its output handed on before the list opens again.
RunOutcome print_chosen(entry::Session& s, const RunServices& services) {
  dbf::Table& t = s.workspace.table(kRegistry);
  if (s.globals.ULT_CPF.empty() || !t.seek(s.globals.ULT_CPF)) t.go_top();
  RunOutcome total;
  const auto print = [&](const declaration::ListChoice& choice) {
    s.globals.ULT_CPF = choice.cpf;
    const Taxpayer p = taxpayer_of(s.workspace.table(kRegistry));
    Run run(s, services);
    // The rural flag comes from the registry's current record. Declining the questions prints
    // nothing for this choice, and the list stays open.
    if (!run.ask(Individual{text::trim(s.workspace.table(kRegistry).get_text("TEMRURAL")) == "S"}))
      return;
    run.IMPRESSAO(p);
    const RunOutcome one = run.finish(p.cpf);
    // Clears the status line left by the taxpayer's report.
    s.messages.MENS(0, "");
    total.printed += one.printed;
    total.abandoned = total.abandoned || one.abandoned;
    total.handed_off = total.handed_off || one.handed_off;
  };
  declaration::pick_taxpayers(s, print, services.choose_folder);
  return total;
}

// QUECON 4: every folder of the folder list that exists, then the program's folder.
void print_folders(entry::Session& s, Run& run, int order) {
  store::Access a = s.access();
  for (const std::string& folder : declaration::listed_folders(a)) {
    if (run.stopped()) break;
    if (store::folder_presence(folder) != os::Presence::present) continue;
    if (!declaration::make_folder_current(s, folder)) continue;
    print_rows(run, registry_rows(s, order), false);
  }
  declaration::make_folder_current(s, s.globals.ROTADEF);
}

// Builds <name>.grp in ARQDEF. find_nocase supplies an existing file whatever its letter case;
// otherwise the built path is kept for a new file.
std::string group_path(entry::Session& s, const std::string& name) {
  const std::string path = store::fs_path(store::in_folder(s.globals.ARQDEF, name + ".grp"));
  return os::find_nocase(path).value_or(path);
}

// Every registry row marked "S" when the group has its CPF, "N" otherwise, under the table's
// lock; false when the lock was not obtained (told).
bool mark_group(entry::Session& s, const std::vector<std::string>& cpfs) {
  const std::set<std::string> group(cpfs.begin(), cpfs.end());
  store::Access a = s.access();
  s.workspace.select(kRegistry);
  if (!store::FIL_LOCK(a, kLockSeconds)) return false;
  dbf::Table& t = s.workspace.table(kRegistry);
  t.set_filter({});
  for (t.go_top(); !t.eof(); t.skip()) {
    const std::string mark = group.count(std::string(text::trim(t.get_text("CPF")))) ? "S" : "N";
    if (text::trim(t.get_text("IMPRE")) == mark) continue;
    t.set_text("IMPRE", mark);
    t.commit();
  }
  t.unlock_file();
  return true;
}

// QUECON 2-5: the chosen taxpayers, in one output.
RunOutcome print_selection(entry::Session& s, const RunServices& services) {
  Run run(s, services);
  switch (s.globals.QUECON) {
    case 2:
      // Item 5 uses marking list 54; every other item uses 53.
      declaration::marking_list(s, s.globals.QUEIMP == 5 ? 54 : 53);
      if (!run.ask(std::nullopt)) break;
      run.open_progress();
      print_rows(run, registry_rows(s, 1), true);
      break;
    case 3:
    case 4: {
      const int order = ask_order(s);
      if (!run.ask(std::nullopt)) break;
      run.open_progress();
      if (s.globals.QUECON == 3)
        print_rows(run, registry_rows(s, order), false);
      else
        print_folders(s, run, order);
      break;
    }
    case 5: {
      const std::string choice = std::get<std::string>(s.messages.AVISOSN(
          lines({"Sim = Criar um novo grupo ", "Não = Usar um Grupo criado"_cp,
                 "Ignore = Sair dessa opção "_cp}),
          3));
      // "I" leaves, "S" creates a new group (mode 1), and any other answer uses an existing group
      // (mode 2).
      if (choice == "I" || !BUSGRUPO(s, choice == "S" ? 1 : 2)) break;
      if (!run.ask(std::nullopt)) break;
      run.open_progress();
      print_rows(run, registry_rows(s, 1), true);
      break;
    }
    default:
      break;
  }
  return run.finish({});
}

}  // namespace

// Drains events without waiting: ticks run their handler and keys other than Esc are discarded.
// The first Esc stops the draining and asks for confirmation. A true result requires both an Esc
// and a yes.
bool PAREIMP(entry::Session& s) {
  bool escape = false;
  while (auto e = s.screen.next_event(0)) {
    if (e->kind == ui::EventKind::kTick) {
      s.screen.run_tick_handler();
    } else if (e->kind == ui::EventKind::kKey && e->code == ui::key::kEsc) {
      escape = true;
      break;
    }
  }
  return escape && s.messages.ask(lines({"Abandona a impressão ?"_cp}));
}

// Loops until it can return. Esc on the name returns false, while an empty or refused name is
// asked again. Mode 1 re-asks when the operator declines to recreate an existing group; otherwise
// it writes the CPFs of the rows marked in the list, in CPF order. Mode 2 re-asks when the file is
// missing; otherwise it marks the registry from the file. A file error is shown and returns false.
bool BUSGRUPO(entry::Session& s, int mode) {
  for (;;) {
    const std::optional<std::string> name = ask_file_name(
        s, {"Informe nome do Grupo: ", kGroupWidth, false, s.globals.ARQDEF, "*.grp", ".grp", 12, 45});
    if (!name) return false;
    if (name->empty()) continue;
    if (const auto refusal = print::name_refusal(*name, kGroupWidth)) {
      tell(s, *refusal);
      continue;
    }
    const std::string path = group_path(s, *name);
    const bool exists = os::file_exists(path);
    try {
      if (mode == 1) {
        if (exists && !s.messages.ask(lines({"Grupo já existente! Recriar?"_cp}))) continue;
        declaration::marking_list(s, 53);
        std::vector<std::string> cpfs;
        for (const Taxpayer& p : registry_rows(s, 1))
          if (p.marked) cpfs.push_back(p.cpf);
        // The group text is written through os::AtomicReplace and then committed.
        os::AtomicReplace file(path);
        file.write(print::format_group_file(cpfs));
        file.commit();
        return true;
      }
      if (!exists) {
        tell(s, "Grupo não encontrado!"_cp);
        continue;
      }
      return mark_group(s, print::parse_group_file(os::read_file(path)));
    } catch (const os::Error& e) {
      tell(s, cp850::from_utf8(e.what()));
      return false;
    }
  }
}

// CPF and NOMECONTR are cleared so that no taxpayer from an earlier run stays in the globals. If
// the registry cannot be reopened, the result is an empty outcome.
RunOutcome SELECIONA(entry::Session& s, const RunServices& services) {
  store::Globals& g = s.globals;
  g.CPF.clear();
  g.NOMECONTR.clear();
  if (!declaration::reopen_registry(s)) return {};
  s.workspace.table(kRegistry).set_filter({});
  s.workspace.table(kRegistry).set_order(1);
  const RunOutcome out = g.QUECON == 1 ? print_chosen(s, services) : print_selection(s, services);
  s.messages.MENS(0, "");
  // Filter and CPF order are restored only if the registry is still held after the run, since
  // QUECON 4 switches folders.
  if (s.workspace.held(kRegistry)) {
    dbf::Table& t = s.workspace.table(kRegistry);
    t.set_filter({});
    t.set_order(1);
  }
  return out;
}

}  // namespace kx::printing
