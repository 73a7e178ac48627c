/*
 * Runs the command-line import of declaration files into a work folder, with no screen. run_import
 * parses the arguments, then import_sources prepares the settings of the terminal, claims the
 * terminal by opening its folder list, finishes a save left interrupted and gives each source to
 * an Importer. The Importer imports a file directly, or every scanned file of a folder in name
 * order, writing one result line per file with its notices and keeping the totals printed at the
 * end. NoticeOperator receives the table layer's messages as notices and answers every question
 * No. Exit code 2 means bad arguments or a busy terminal, 1 a refused file.
 */
#include "utility/import_command.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "base/cp850.h"
#include "base/text.h"
#include "dbf/table.h"
#include "declaration/command_environment.h"
#include "declaration/open_declaration.h"
#include "os/drives.h"
#include "os/error.h"
#include "os/path.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/folder.h"
#include "store/workspace.h"
#include "ui/identifiers.h"
#include "utility/import_run.h"

namespace kx::utility {
namespace {

namespace fs = std::filesystem;
using exchange::dec::ImportMode;

// Catalogue numbers: 42 is the terminal's configuration table, 50 the folder list opened to claim
// the terminal.
constexpr int kConfigTable = 42, kFolderList = 50;

const char kUsage[] =
    "uso: kaprix import --folder PASTA [--mode whole|gains|receipts|rural|draft] [--retifica] "
    "ARQUIVO|PASTA...\n";

struct ImportArgs {
  std::string folder;
  ImportMode mode = ImportMode::whole;
  bool retifica = false;
  std::vector<std::string> sources;
};

struct ModeName {
  std::string_view name;
  ImportMode mode;
};
constexpr ModeName kModes[] = {{"whole", ImportMode::whole},       {"gains", ImportMode::gains},
                               {"receipts", ImportMode::receipts}, {"rural", ImportMode::rural},
                               {"draft", ImportMode::draft}};

// Arguments come in any order and the last --folder or --mode wins. --folder or --mode as the last
// argument has no value and falls to the final branch, refused as unexpected. Every argument not
// starting with "--" is a source; without a folder or any source only the usage is printed.
std::optional<ImportArgs> parse(const std::vector<std::string>& args, std::ostream& err) {
  ImportArgs a;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--folder" && i + 1 < args.size()) {
      a.folder = args[++i];
    } else if (arg == "--mode" && i + 1 < args.size()) {
      const std::string& name = args[++i];
      const auto m = std::find_if(std::begin(kModes), std::end(kModes),
                                  [&](const ModeName& x) { return x.name == name; });
      if (m == std::end(kModes)) {
        err << "modo desconhecido: " << name << "\n" << kUsage;
        return std::nullopt;
      }
      a.mode = m->mode;
    } else if (arg == "--retifica") {
      a.retifica = true;
    } else if (!arg.starts_with("--")) {
      a.sources.push_back(arg);
    } else {
      err << "argumento inesperado: " << arg << "\n" << kUsage;
      return std::nullopt;
    }
  }
  if (a.folder.empty() || a.sources.empty()) {
    err << kUsage;
    return std::nullopt;
  }
  return a;
}

std::string utf8(std::string_view cp850) { return cp850::to_utf8(cp850); }

// CP850 lines (or one text of lines split by '\n') as one UTF-8 line.
std::string one_line(const std::vector<std::string>& lines) { return declaration::output_line(lines); }
// A text is split at each '\n' and then joined like a list of lines.
std::string one_line(const std::string& text) {
  std::vector<std::string> lines;
  for (std::string_view l : text::split(text, '\n')) lines.emplace_back(l);
  return one_line(lines);
}

// One or two digits name a terminal; anything else counts as not given.
std::string terminal_number(std::string_view given) {
  const std::string_view t = text::trim(given);
  // Examples: "7" becomes "07", "12" stays "12", and "123", "a" or a blank value give "00".
  if (t.empty() || t.size() > 2 || !text::all_digits(t)) return "00";
  return t.size() == 1 ? "0" + std::string(t) : std::string(t);
}

// The table layer's operator of a command: messages become notices, questions are answered No.
class NoticeOperator : public store::Operator {
 public:
  std::vector<std::string> notices;  // UTF-8, of the file being imported

  void show_message(std::string_view) override {}
  void clear_message() override {}
  void show_waiting(std::string_view) override {}
  void clear_waiting() override {}
  // Every box is kept as one UTF-8 notice of the file being imported.
  void message_box(const std::vector<std::string>& lines) override {
    notices.push_back(one_line(lines));
  }
  bool ask(const std::vector<std::string>& lines) override {
    // The question is recorded with " N" and declined, so no import step ever gets a Yes.
    notices.push_back(one_line(lines) + " N");
    return false;
  }
  // Esc is never reported, so no loop of the table layer stops early.
  bool escape_pressed() override { return false; }
};

// The folder of the terminal's configuration record the program keeps its working copies and
// journal in: DIRTRAB, else the work folder ROTADOANO, else the program folder.
std::string auxiliary_folder(const std::string& program, const std::string& terminal,
                             Clock& clock) {
  // The first non-deleted record whose NRO_TERM matches ends the scan; DIRTRAB is tried before
  // ROTADOANO, each non-blank one mapped to a Linux path through the drive map of the environment.
  // A missing table counts as no record, other table errors propagate; the first candidate VERDIR
  // accepts wins, else the program folder.
  const auto entry = store::table_entry(kConfigTable, terminal);
  std::vector<std::string> candidates;
  try {
    dbf::Table t = dbf::Table::open(os::join_path(program, entry->data_file_name()),
                                    {dbf::OpenMode::read_only, false}, clock);
    const dbf::Field& number = t.field("NRO_TERM");
    t.scan([&](uint32_t, const dbf::RecordView& row) {
      if (row.deleted() || text::trim(row.text(number)) != terminal) return true;
      for (const char* name : {"DIRTRAB", "ROTADOANO"}) {
        const std::string_view stored = text::trim(row.text(t.field(name)));
        if (!stored.empty())
          candidates.push_back(os::linux_path(stored, os::DriveMap::from_environment()));
      }
      return false;
    });
  } catch (const dbf::TableError& e) {
    if (e.kind() != dbf::TableError::Kind::not_found) throw;
  }
  for (const std::string& c : candidates)
    if (store::VERDIR(c)) return c;
  return program;
}

struct Totals {
  int files = 0, converted = 0, existing = 0, not_converted = 0, refused = 0;
};

class Importer {
 public:
  // The options are built once: the mode, questions routed to the operator that declines them, and
  // lookups read once and shared by every file.
  Importer(const ImportArgs& args, store::Access& a, NoticeOperator& op, std::ostream& out)
      : args_(args), a_(a), op_(op), out_(out) {
    options_.mode = args.mode;
    options_.ask = [this](const std::vector<std::string>& lines) { return op_.ask(lines); };
    options_.lookups = std::make_shared<const ImportLookups>(read_lookups(a));
  }

  void source(const std::string& path) {
    std::error_code ec;
    // A path that is not a directory, or cannot be checked, is imported as one file, its header
    // scanned first for its origin.
    if (!fs::is_directory(path, ec)) return file(path, found_file(path));
    const FolderScan scan = scan_folder(path, args_.mode);
    // A folder the scan refuses counts as one refused file, and none of its files is imported.
    if (!scan.message.empty()) {
      ++totals_.files;
      ++totals_.refused;
      out_ << path << ": recusado - " << one_line(scan.message) << '\n';
      return;
    }
    std::vector<FoundFile> files = scan.files;
    // Files are imported by name, not in directory order; equal names keep the scan's order.
    std::stable_sort(files.begin(), files.end(),
                     [](const FoundFile& x, const FoundFile& y) { return x.name < y.name; });
    for (const FoundFile& f : files) file(os::join_path(path, f.file), f);
  }

  const Totals& totals() const { return totals_; }

 private:
  // The header of a file given by itself, for its origin; nullopt when it does not read (the
  // import says why).
  std::optional<FoundFile> found_file(const std::string& path) {
    try {
      // A header that cannot be read gives nullopt, and import_file then reports the file itself.
      return scan_file(path, fs::path(path).filename().string(), args_.mode);
    } catch (const os::Error&) {
      return std::nullopt;
    }
  }

  void file(const std::string& path, const std::optional<FoundFile>& found) {
    ++totals_.files;
    // The notices are cleared per file so each result line lists only its own.
    op_.notices.clear();
    ImportResult r;
    // Only a header with a CPF gives the first five characters of its origin; "Final" or "Saida"
    // are not imported at all without --retifica.
    const std::string word = found && !found->cpf.empty() ? found->origem.substr(0, 5) : "";
    if ((word == "Final" || word == "Saida") && !args_.retifica) {
      r.outcome = ImportOutcome::not_converted;
      r.cpf = found->cpf;
      r.name = found->name;
      r.reason = "Essa foi uma declaracao " + word + cp850::from_utf8(", só convertida com --retifica");
    } else {
      try {
        r = import_file(a_, args_.folder, path, options_);
      } catch (const std::runtime_error& e) {  // a table or folder that cannot be read or written
        r.outcome = ImportOutcome::refused;
        r.reason = cp850::from_utf8(e.what());
      }
    }
    line(path, r);
  }

  void line(const std::string& path, const ImportResult& r) {
    const std::string who = ui::CONTAPONTO(r.cpf);
    const std::string person = std::string(text::trim(who)) + " " + utf8(text::trim(r.name));
    out_ << path << ": ";
    switch (r.outcome) {
      case ImportOutcome::converted:
        ++totals_.converted;
        out_ << "convertido " << person;
        break;
      case ImportOutcome::existing:
        ++totals_.existing;
        out_ << "já existente " << person;
        break;
      case ImportOutcome::not_converted:
        ++totals_.not_converted;
        out_ << "não convertido " << person << " - " << one_line(r.reason);
        break;
      case ImportOutcome::refused:
        ++totals_.refused;
        out_ << "recusado - " << one_line(r.reason);
        break;
    }
    out_ << '\n';
    // The operator's notices are written before the import result's own, each on an indented line.
    for (const std::string& n : op_.notices) out_ << "    aviso: " << n << '\n';
    for (const std::string& n : r.notices) out_ << "    aviso: " << one_line(n) << '\n';
  }

  const ImportArgs& args_;
  store::Access& a_;
  NoticeOperator& op_;
  std::ostream& out_;
  ImportOptions options_;
  Totals totals_;
};

int import_sources(const ImportArgs& args, std::ostream& out, std::ostream& err,
                   const declaration::CommandEnvironment& env, const std::string& terminal) {
  // The program folder comes from the environment, else the current directory.
  const std::string program =
      env.program_folder.empty() ? fs::current_path().string() : env.program_folder;
  store::Workspace workspace;
  store::Settings settings;
  settings.NUSU = terminal_number(terminal);
  settings.ARQDEF = store::BAR_DIR(program);
  settings.LOCARQ = store::BAR_DIR(args.folder);
  // LOCTRAB is the folder auxiliary_folder chooses, which reads the configuration table, so NUSU
  // and ARQDEF are set first.
  settings.LOCTRAB = store::BAR_DIR(auxiliary_folder(program, settings.NUSU, env.clock));
  NoticeOperator op;
  store::Access a{workspace, settings, op, env.clock, {}};
  // The terminal is claimed as the program claims it, by its folder list held exclusively.
  if (!store::ABERTURA(a, kFolderList)) {
    err << "O programa KAPRIX no terminal " << settings.NUSU << " está em uso\n";
    return 2;
  }
  std::string reason;
  // An interrupted save is finished before importing; a failure is reported but the import goes
  // on.
  if (declaration::finish_interrupted_save(a, &reason) == declaration::Redo::failed)
    err << utf8(reason) << '\n';
  Importer importer(args, a, op, out);
  for (const std::string& source : args.sources) importer.source(source);
  // Every table is closed before the totals are printed.
  workspace.close_all();
  const Totals& t = importer.totals();
  out << "Total: " << t.files << " arquivos, " << t.converted << " convertidos, " << t.existing
      << " já existentes, " << t.not_converted << " não convertidos, " << t.refused
      << " recusados\n";
  // Only refused files change the exit code; existing and unconverted ones still give 0.
  return t.refused ? 1 : 0;
}

}  // namespace

int run_import(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const declaration::CommandEnvironment& env, const std::string& terminal) {
  const std::optional<ImportArgs> a = parse(args, err);
  if (!a) return 2;
  return import_sources(*a, out, err, env, terminal);
}

int run_import(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The terminal comes from TERMINAL; unset, it becomes "", which terminal_number turns into "00".
  const char* terminal = std::getenv("TERMINAL");
  return run_import(args, out, err, declaration::process_environment(), terminal ? terminal : "");
}

}  // namespace kx::utility
