/*
 * Runs the export verb. It parses the arguments and picks the data folder: --to first, else the
 * terminal's configured folder, else a folder under HOME. Each requested CPF is read into an
 * export input, held back when it has a caution and --force is absent, or otherwise prepared.
 * Every prepared declaration is then handed over in one call, and its per-declaration outcome or
 * shared error becomes each line's reason. Errors for a single CPF are caught onto its line so the
 * rest continue, while folder or table errors outside that loop end the run with status 1.
 */
#include "exchange/export_command.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "base/cp850.h"
#include "base/decimal.h"
#include "base/text.h"
#include "dbf/table.h"
#include "declaration/command_environment.h"
#include "declaration/work_folder.h"
#include "exchange/handover.h"
#include "exchange/value_forms.h"
#include "os/drives.h"
#include "store/catalogue.h"
#include "ui/identifiers.h"

namespace kx::exchange {

namespace {

constexpr int kConfigTable = 42;

constexpr std::string_view kNotRegistered = "não cadastrado na pasta";
constexpr std::string_view kNoDataFolder =
    "Preencha em Env Receita o Local onde está o programa da receita";

const char kUsage[] =
    "uso: kaprix export --folder PASTA [--to PASTA_DADOS] [--force] CPF...\n"
    "     kaprix export --folder PASTA [--to PASTA_DADOS] [--force] --all\n";

struct ExportArgs {
  std::string folder, to;
  std::vector<std::string> cpfs;
  bool all = false, force = false;
};

// When --folder or --to is the last argument, it has no value and falls through to the
// unexpected-argument error. Other non-option words are taken as CPFs after passing through
// ui::TIRA_PONTO.
std::optional<ExportArgs> parse(const std::vector<std::string>& args, std::ostream& err) {
  ExportArgs a;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool has_value = i + 1 < args.size();
    if (arg == "--folder" && has_value) a.folder = args[++i];
    else if (arg == "--to" && has_value) a.to = args[++i];
    else if (arg == "--all") a.all = true;
    else if (arg == "--force") a.force = true;
    else if (!arg.starts_with("--")) a.cpfs.push_back(ui::TIRA_PONTO(arg));
    else {
      err << "argumento inesperado: " << arg << "\n" << kUsage;
      return std::nullopt;
    }
  }
  // A folder is required, and exactly one of --all or a CPF list must be given. For example,
  // "--all 123" makes both sides true, which prints usage.
  if (a.folder.empty() || a.all == !a.cpfs.empty()) {
    err << kUsage;
    return std::nullopt;
  }
  return a;
}

std::string utf8(std::string_view cp850) { return cp850::to_utf8(cp850); }

// The message's lines as one line.
std::string one_line(const std::vector<std::string>& lines) { return declaration::output_line(lines); }

// ROTAJAVA of the terminal's configuration record in the program folder: nullopt when there is
// no program folder, table or record; "" when the record leaves it blank.
std::optional<std::string> configured_data_folder(const declaration::CommandEnvironment& env) {
  if (env.program_folder.empty()) return std::nullopt;
  // The terminal is padded to two characters: unset or blank becomes "00", and "5" becomes "05".
  // Longer values are kept as they are.
  const char* terminal_env = std::getenv("TERMINAL");
  std::string terminal(text::trim(terminal_env ? terminal_env : ""));
  if (terminal.empty()) terminal = "00";
  if (terminal.size() == 1) terminal = "0" + terminal;
  const auto entry = store::table_entry(kConfigTable, terminal);
  const std::string path =
      (std::filesystem::path(env.program_folder) / entry->data_file_name()).string();
  std::optional<std::string> found;
  // A missing table leaves `found` as nullopt, so the default folder is used. Any other table
  // error propagates to run_export.
  try {
    dbf::Table t = dbf::Table::open(path, {dbf::OpenMode::read_only, false}, env.clock);
    const dbf::Field& number = t.field("NRO_TERM");
    const dbf::Field& folder = t.field("ROTAJAVA");
    // The scan stops at the first non-deleted row whose NRO_TERM matches, by returning false.
    t.scan([&](uint32_t, const dbf::RecordView& row) {
      if (row.deleted() || text::trim(row.text(number)) != terminal) return true;
      found = std::string(text::trim(row.text(folder)));
      return false;
    });
  } catch (const dbf::TableError& e) {
    if (e.kind() != dbf::TableError::Kind::not_found) throw;
  }
  // Only a non-blank path is mapped through the drive map. A blank path stays "" so the caller can
  // report kNoDataFolder.
  if (found && !found->empty()) *found = os::linux_path(*found, os::DriveMap::from_environment());
  return found;
}

std::string default_data_folder() {
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/ProgramasRFB/IRPF2015/aplicacao/dados";
}

struct Line {
  std::string cpf, name, reason;  // reason "" once handed over
  std::vector<Warning> warnings;
};

}  // namespace

int run_export(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const declaration::CommandEnvironment& env) {
  const std::optional<ExportArgs> a = parse(args, err);
  if (!a) return 2;
  try {
    std::string data_folder = a->to;
    if (data_folder.empty()) {
      const std::optional<std::string> configured = configured_data_folder(env);
      // A record that exists but is blank is an error. A missing record falls back to the default
      // folder.
      if (configured && configured->empty()) {
        err << kNoDataFolder << '\n';
        return 1;
      }
      data_folder = configured ? *configured : default_data_folder();
    }
    declaration::WorkFolder folder(a->folder, declaration::WorkFolder::Use::read, env.clock);
    const tax::Context context = declaration::tax_context(env);
    const References references = References::load(env.program_folder, env.clock);
    const DateTime now = env.clock.now();

    // --all takes the CPFs in the order folder.cpfs() gives them.
    std::vector<std::string> cpfs = a->all ? folder.cpfs() : a->cpfs;
    std::vector<Line> lines;
    std::vector<HandOver> ready;
    // Maps each index of `ready` to its index in `lines`, so that outcome[i] reaches the right
    // CPF.
    std::vector<std::size_t> ready_line;
    for (const std::string& cpf : cpfs) {
      // The line is added before any reading, so every CPF gets an output line even when it fails.
      Line& line = lines.emplace_back(Line{cpf, "", "", {}});
      try {
        declaration::FolderRows rows(folder, cpf);
        const std::optional<ExportInput> in = read_export_input(rows, context, references, now);
        if (!in) {
          line.reason = kNotRegistered;
          continue;
        }
        line.name = utf8(in->registry().text("NOMECONTR"));
        // Without --force the first caution, its question left out, is why it is not handed over.
        const std::vector<Caution> asked = cautions(*in);
        if (!a->force && !asked.empty()) {
          const std::vector<std::string>& q = asked.front().lines;
          // Drops the caution's last line, the question, and joins the rest into the reason.
          line.reason = one_line({q.begin(), q.end() - 1});
          continue;
        }
        HandOver h = prepare_hand_over(*in);
        line.warnings = h.warnings;
        ready.push_back(std::move(h));
        ready_line.push_back(lines.size() - 1);
      } catch (const ExportError& e) {
        line.reason = utf8(e.what());
      } catch (const DecimalOverflow& e) {
        line.reason = std::string("valor fora do limite: ") + e.what();
      } catch (const dbf::TableError& e) {
        line.reason = std::string("erro: ") + e.what();
      }
    }
    try {
      // An outcome that joins to an empty line leaves the reason empty, and the count below treats
      // that as handed over.
      const auto outcome = hand_over(data_folder, ready, now);
      for (std::size_t i = 0; i < outcome.size(); ++i)
        lines[ready_line[i]].reason = one_line(outcome[i]);
    } catch (const HandoverError& e) {
      // A hand-over error gives every prepared declaration the same reason.
      for (std::size_t i : ready_line) lines[i].reason = one_line(e.lines());
    }

    int handed = 0;
    for (const Line& l : lines) {
      out << utf8(cpf(l.cpf)) << (l.name.empty() ? "" : " ") << l.name << ": "
          << (l.reason.empty() ? "transferida" : "não transferida - " + l.reason) << '\n';
      for (const Warning& w : l.warnings) out << "    aviso: " << one_line(w) << '\n';
      handed += l.reason.empty() ? 1 : 0;
    }
    // Lines with an empty reason count as handed. An empty CPF list prints a zero total and
    // returns 0.
    const int failed = static_cast<int>(lines.size()) - handed;
    out << "Total: " << lines.size() << " declarações, " << handed << " transferidas, " << failed
        << " não transferidas\n";
    return failed ? 1 : 0;
  } catch (const declaration::FolderError& e) {
    err << utf8(e.what()) << '\n';
  } catch (const dbf::TableError& e) {
    err << e.what() << '\n';
  }
  return 1;
}

// Uses the process's own environment.
int run_export(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return run_export(args, out, err, declaration::process_environment());
}

}  // namespace kx::exchange
