/*
 * Implements the check verb. parse turns arguments into CheckArgs. check_folder loads the check
 * messages, opens the folder through a Checker, confirms every CPF is present, checks each one
 * into Totals, and prints the totals line and exit status. With --write, Checker also opens the
 * notes table and stores each declaration's findings while holding its registry row.
 */
#include "utility/check_command.h"

#include <algorithm>
#include <optional>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/work_folder.h"
#include "ui/identifiers.h"
#include "utility/check_notes.h"
#include "utility/check_reading.h"
#include "utility/check_rules.h"

namespace kx::utility {

namespace {

using declaration::FolderRows;
using declaration::WorkFolder;

struct CheckArgs {
  std::string folder;
  bool write = false;
  std::vector<std::string> cpfs;
};

const char kUsage[] = "uso: kaprix check --folder PASTA [--write] [CPF...]\n";

// --folder takes the next argument, and a repeated one keeps the last. --folder as the final
// argument falls through to the error branch because it starts with "--". Other non-flag arguments
// are CPFs passed through ui::TIRA_PONTO.
std::optional<CheckArgs> parse(const std::vector<std::string>& args, std::ostream& err) {
  CheckArgs a;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--folder" && i + 1 < args.size()) a.folder = args[++i];
    else if (arg == "--write") a.write = true;
    else if (!arg.starts_with("--")) a.cpfs.push_back(ui::TIRA_PONTO(arg));
    else {
      err << "argumento inesperado: " << arg << "\n" << kUsage;
      return std::nullopt;
    }
  }
  if (a.folder.empty()) {
    err << kUsage;
    return std::nullopt;
  }
  return a;
}

struct Totals {
  int declarations = 0, ready = 0, errors = 0, dangers = 0, attentions = 0, skipped = 0;
};

// Each declaration counts once, under its worst grade: error, then danger, then attention, and
// ready when there is no finding. For example, grades {3,2} count as one danger.
void count(const std::vector<CheckFinding>& findings, Totals& t) {
  const auto has = [&](Grade g) {
    return std::any_of(findings.begin(), findings.end(), [g](const Finding& f) { return f.grade == g; });
  };
  if (findings.empty()) ++t.ready;
  else if (has(Grade::error)) ++t.errors;
  else if (has(Grade::danger)) ++t.dangers;
  else ++t.attentions;
}

class Checker {
 public:
  Checker(const CheckArgs& a, const declaration::CommandEnvironment& env,
          const CheckMessages& messages, std::ostream& out)
      : folder_(a.folder, a.write ? WorkFolder::Use::write : WorkFolder::Use::read, env.clock),
        context_(declaration::tax_context(env)),
        messages_(messages),
        out_(out) {
    // Opening the notes table is what switches on writing: check() stores notes and holds registry
    // rows only when it is present.
    if (a.write)
      notes_ = declaration::open_declaration_table(a.folder, kNotesTable, dbf::OpenMode::shared,
                                                   env.clock);
  }

  WorkFolder& folder() { return folder_; }

  // One declaration: its lines, and the notes stored with --write.
  void check(const std::string& cpf, Totals& totals) {
    // Counted before anything can fail, so skipped and failed declarations still appear in the
    // declarations total.
    ++totals.declarations;
    FolderRows rows(folder_, cpf);
    try {
      if (notes_) {
        // A non-empty result names a terminal that has the declaration open; it is then skipped
        // without reading, storing or grading.
        const std::string terminal = rows.hold_registry();
        if (!terminal.empty()) {
          out_ << cpf << " ignorada, aberta no terminal " << terminal << '\n';
          ++totals.skipped;
          return;
        }
      }
      const std::vector<CheckFinding> findings =
          check_declaration(*read_check_declaration(rows, context_), messages_);
      // Notes are stored before any finding is printed, so a storing failure prints only the error
      // line for that CPF.
      if (notes_) store(cpf, findings);
      for (const CheckFinding& f : findings)
        out_ << cpf << ' ' << f.code << ' ' << static_cast<int>(f.grade) << ' '
             << cp850::to_utf8(f.text) << '\n';
      if (findings.empty()) out_ << cpf << " OK " << cp850::to_utf8(check_message({}, 1)[0]) << '\n';
      count(findings, totals);
    } catch (const declaration::StoreError& e) {
      fail(cpf, cp850::to_utf8(e.what()));
    } catch (const DecimalOverflow& e) {
      fail(cpf, std::string("valor fora do limite (") + e.what() + ")");
    } catch (const dbf::TableError& e) {
      fail(cpf, e.what());
    }
  }

  bool failed() const { return failed_; }

 private:
  void store(const std::string& cpf, const std::vector<CheckFinding>& findings) {
    // Findings are reduced to plain Finding values for storing, with the lock wait taken from
    // kRecordWaitSeconds in milliseconds. A lock not obtained throws, and check() reports it as a
    // failure.
    const std::vector<Finding> plain(findings.begin(), findings.end());
    const dbf::LockWait wait{declaration::kRecordWaitSeconds * 1000};
    if (!store_check_notes(*notes_, cpf, plain, wait))
      throw declaration::StoreError(declaration::StoreError::Kind::not_locked,
                                    "tabela de notas em uso");
  }

  void fail(const std::string& cpf, const std::string& why) {
    out_ << cpf << " erro: " << why << '\n';
    failed_ = true;
  }

  WorkFolder folder_;
  tax::Context context_;
  const CheckMessages& messages_;
  std::ostream& out_;
  std::optional<dbf::Table> notes_;
  bool failed_ = false;
};

int check_folder(const CheckArgs& a, std::ostream& out, std::ostream& err,
                 const declaration::CommandEnvironment& env) {
  // Without a program folder the messages are read from the current folder.
  const std::string program = env.program_folder.empty() ? "." : env.program_folder;
  CheckMessages messages;
  try {
    messages = read_check_messages(program, env.clock);
  } catch (const MessagesMissing&) {
    err << "LisErro não encontrado em " << program << '\n';
    return 2;
  }
  Checker checker(a, env, messages, out);
  std::vector<std::string> cpfs = a.cpfs;
  if (cpfs.empty()) cpfs = checker.folder().cpfs();
  // Every CPF is confirmed before any is checked, so an unknown one exits with 2 having checked
  // and written nothing.
  for (const std::string& cpf : cpfs)
    if (!checker.folder().seek_registry(cpf)) {
      err << cpf << " CPF não encontrado\n";
      return 2;
    }
  Totals t;
  for (const std::string& cpf : cpfs) checker.check(cpf, t);
  out << "Total: " << t.declarations << " declarações, " << t.ready << " prontas, " << t.errors
      << " com erro, " << t.dangers << " com perigo, " << t.attentions << " com atenção, "
      << t.skipped << " ignoradas\n";
  // Exit 1 when any declaration has an error-grade finding or any CPF failed; otherwise 0.
  return t.errors || checker.failed() ? 1 : 0;
}

}  // namespace

int run_check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const declaration::CommandEnvironment& env) {
  const std::optional<CheckArgs> a = parse(args, err);
  if (!a) return 2;
  try {
    return check_folder(*a, out, err, env);
  } catch (const declaration::FolderError& e) {
    err << cp850::to_utf8(e.what()) << '\n';
    return 2;
  } catch (const dbf::TableError& e) {
    err << e.what() << '\n';
  }
  return 1;
}

int run_check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Uses the process's own environment.
  return run_check(args, out, err, declaration::process_environment());
}

}  // namespace kx::utility
