/*
 * Reads the arguments of the calc verb and runs one of two modes. With one CPF, the folder is
 * opened for reading, the declaration is computed, and its summary and registry values, the
 * optional detail lines and the notices are printed without storing anything. With --all --write,
 * the folder is opened for writing and each CPF is computed and stored in turn, with one line per
 * taxpayer and a closing total. Both modes run inside report_failures, and a usage error returns 2
 * before any folder is opened.
 */
#include "declaration/calc_command.h"

#include <optional>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/calc_detail_gains.h"
#include "declaration/calc_detail_rural.h"
#include "declaration/row_values.h"
#include "declaration/tax_adapter.h"
#include "declaration/variable_income_rows.h"
#include "declaration/work_folder.h"
#include "store/layout.h"
#include "tax/compute.h"
#include "ui/identifiers.h"

namespace kx::declaration {

namespace {

// Table numbers used with rows.schema, store::declaration_layout and folder.table for the summary
// and the registry.
constexpr int kSummary = 1, kRegistry = 9;

struct CalcArgs {
  std::string folder, cpf, model;
  bool all = false, write = false, detail = false;
};

const char kUsage[] =
    "uso: kaprix calc --folder PASTA CPF [--model C|S] [--detail]\n"
    "     kaprix calc --folder PASTA --all --write\n";

// A value flag that comes last, such as a trailing "--folder", falls through to the
// unexpected-argument branch. The first bare argument is the CPF, passed through ui::TIRA_PONTO,
// and a second bare argument is rejected.
std::optional<CalcArgs> parse(const std::vector<std::string>& args, std::ostream& err) {
  CalcArgs a;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool has_value = i + 1 < args.size();
    if (arg == "--folder" && has_value) a.folder = args[++i];
    else if (arg == "--model" && has_value) a.model = args[++i];
    else if (arg == "--all") a.all = true;
    else if (arg == "--write") a.write = true;
    else if (arg == "--detail") a.detail = true;
    else if (!arg.starts_with("--") && a.cpf.empty()) a.cpf = ui::TIRA_PONTO(arg);
    else {
      err << "argumento inesperado: " << arg << "\n" << kUsage;
      return std::nullopt;
    }
  }
  // Exactly two shapes pass: a CPF without --all or --write, or --all with --write and no CPF,
  // --model or --detail. For example, "--folder X --all" alone matches neither and prints the
  // usage.
  const bool one = !a.cpf.empty() && !a.all && !a.write;
  const bool every = a.cpf.empty() && a.all && a.write && a.model.empty() && !a.detail;
  if (a.folder.empty() || (!one && !every) || (!a.model.empty() && a.model != "C" && a.model != "S")) {
    err << kUsage;
    return std::nullopt;
  }
  return a;
}

std::string utf8(std::string_view cp850) { return cp850::to_utf8(cp850); }

void print_values(std::ostream& out, const dbf::Schema& schema,
                  const std::vector<NamedValue>& values) {
  for (const NamedValue& v : values) {
    const dbf::Field* f = schema.find(v.name);
    // A value whose name is not in the schema still prints, with an empty right-hand side.
    out << v.name << '=' << (f ? utf8(dbase_text(*f, v.value)) : "") << '\n';
  }
}

// Prefers the schema that the folder's own table has and falls back to the built-in layout of that
// table number.
const dbf::Schema& layout_of(FolderRows& rows, int table) {
  const dbf::Schema* s = rows.schema(table);
  return s ? *s : store::declaration_layout(table);
}

int calc_one(const CalcArgs& a, std::ostream& out, std::ostream& err, const CommandEnvironment& env) {
  WorkFolder folder(a.folder, WorkFolder::Use::read, env.clock);
  FolderRows rows(folder, a.cpf);
  std::optional<tax::Declaration> d = read_declaration(rows);
  if (!d) {
    err << "Contribuinte " << a.cpf << " não cadastrado na pasta " << a.folder
        << ".\n";
    return 1;
  }
  // Only the declaration read into memory changes: "S" sets USAPADRAO to "S" and "C" sets it to
  // "N".
  if (!a.model.empty()) d->registry.USAPADRAO = a.model == "S" ? "S" : "N";
  const tax::Result r = tax::compute(*d, tax_context(env));
  print_values(out, layout_of(rows, kSummary), summary_values(r));
  print_values(out, layout_of(rows, kRegistry), registry_values(r));
  if (a.detail) print_gains_detail(out, r);
  if (a.detail) print_variable_income(out, r.variable_income);
  if (a.detail) print_rural_detail(out, r);
  // Each notice prints as one line: its pieces are trimmed, blank ones are dropped and the rest
  // are joined by single spaces.
  for (const tax::Notice& n : r.notices) {
    std::string line;
    for (const std::string& piece : n.lines) {
      const std::string_view t = text::trim(piece);
      if (t.empty()) continue;
      line += (line.empty() ? "" : " ") + utf8(t);
    }
    out << "AVISO: " << line << '\n';
  }
  return 0;
}

struct Totals {
  int written = 0, unchanged = 0, skipped = 0, failed = 0;
};

// One declaration of --all: held, read, computed and stored under the registry row's lock.
void calc_and_store(WorkFolder& folder, const std::string& cpf, const tax::Context& context,
                    std::ostream& out, Totals& totals) {
  FolderRows rows(folder, cpf);
  std::string name;
  std::string outcome;
  try {
    // A non-empty result names the terminal that has the declaration open, which counts as
    // skipped. The name is read only after the hold, so a failing hold prints the CPF alone.
    const std::string terminal = rows.hold_registry();
    name = utf8(text::rtrim(folder.table(kRegistry)->get_text("NOMECONTR")));
    if (!terminal.empty()) {
      outcome = "ignorada, aberta no terminal " + terminal;
      ++totals.skipped;
    } else {
      const tax::Result r = tax::compute(*read_declaration(rows), context);
      const bool matrices = store_variable_income(folder, cpf, r.variable_income.persons);
      // write_results is evaluated before the already-computed matrices flag, so both stores
      // always run.
      const bool changed = write_results(rows, r) || matrices;
      outcome = std::string(changed ? "gravada" : "sem alteração") + ", IMPPGRE=" + r.IMPPGRE.str(2);
      ++(changed ? totals.written : totals.unchanged);
    }
  } catch (const StoreError& e) {
    outcome = "erro: " + utf8(e.what());
    ++totals.failed;
  } catch (const DecimalOverflow& e) {
    outcome = std::string("erro: valor fora do limite (") + e.what() + ")";
    ++totals.failed;
  } catch (const dbf::TableError& e) {
    outcome = std::string("erro: ") + e.what();
    ++totals.failed;
  }
  out << cpf << (name.empty() ? "" : " ") << name << ": " << outcome << '\n';
}

int calc_all(const CalcArgs& a, std::ostream& out, const CommandEnvironment& env) {
  WorkFolder folder(a.folder, WorkFolder::Use::write, env.clock);
  const tax::Context context = tax_context(env);
  Totals totals;
  const std::vector<std::string> cpfs = folder.cpfs();
  for (const std::string& cpf : cpfs) calc_and_store(folder, cpf, context, out, totals);
  out << "Total: " << cpfs.size() << " declarações, " << totals.written
      << " gravadas, " << totals.unchanged << " sem alteração, "
      << totals.skipped << " ignoradas, " << totals.failed << " com erro\n";
  // Skipped and unchanged declarations still give status 0; only a failure gives 1.
  return totals.failed ? 1 : 0;
}

}  // namespace

int run_calc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const CommandEnvironment& env) {
  const std::optional<CalcArgs> a = parse(args, err);
  if (!a) return 2;
  return report_failures(
      err, [&] { return a->all ? calc_all(*a, out, env) : calc_one(*a, out, err, env); });
}

// Same as the overload above, using process_environment().
int run_calc(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return run_calc(args, out, err, process_environment());
}

}  // namespace kx::declaration
