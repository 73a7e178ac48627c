/*
 * Carries out the `list` command, which prints the taxpayers of a declaration folder as CSV.
 * `parse` reads `--folder` (required) and `--order`. `run_list` finds the folder without regard to
 * case and opens its taxpayer registry read-only. It then writes one line per taxpayer, splitting
 * the balance into an amount to pay and an amount to refund. The exit code is 2 for bad arguments,
 * 1 for a missing folder or a table error, and 0 on success.
 */
#include "declaration/list_command.h"

#include <optional>

#include "base/cp850.h"
#include "base/csv.h"
#include "declaration/taxpayer_list.h"
#include "declaration/work_folder.h"
#include "os/path.h"
#include "store/catalogue.h"

namespace kx::declaration {

namespace {

constexpr int kRegistry = 9;

const char kUsage[] = "uso: kaprix list --folder PASTA [--order cpf|nome|status]\n";

struct ListArgs {
  std::string folder;
  ListOrder order = ListOrder::cpf;
};

// Each option takes the next argument as its value, and a repeated option keeps the last value. An
// option without a value, or any other argument, ends parsing with the usage text.
std::optional<ListArgs> parse(const std::vector<std::string>& args, std::ostream& err) {
  ListArgs a;
  for (size_t i = 0; i < args.size(); ++i) {
    const bool has_value = i + 1 < args.size();
    if (args[i] == "--folder" && has_value) {
      a.folder = args[++i];
    } else if (args[i] == "--order" && has_value) {
      const std::optional<ListOrder> order = list_order(args[++i]);
      if (!order) {
        err << "ordem desconhecida: " << args[i] << "\n" << kUsage;
        return std::nullopt;
      }
      a.order = *order;
    } else {
      err << "argumento inesperado: " << args[i] << "\n" << kUsage;
      return std::nullopt;
    }
  }
  if (a.folder.empty()) {
    err << kUsage;
    return std::nullopt;
  }
  return a;
}

}  // namespace

int run_list(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const CommandEnvironment& env) {
  const std::optional<ListArgs> a = parse(args, err);
  if (!a) return 2;
  try {
    // Only the registry is read, read-only; the folder is found without regard to case.
    const std::optional<std::string> folder = os::find_nocase(a->folder);
    if (!folder || !os::folder_exists(*folder)) {
      err << "Pasta " << a->folder << " não encontrada.\n";
      return 1;
    }
    // A registry that is not found becomes a FolderError naming the table file expected. Other
    // table errors are rethrown and reported below as they are.
    dbf::Table registry = [&] {
      try {
        return open_declaration_table(*folder, kRegistry, dbf::OpenMode::read_only, env.clock);
      } catch (const dbf::TableError& e) {
        if (e.kind() != dbf::TableError::Kind::not_found) throw;
        throw FolderError(cp850::from_utf8("A pasta " + a->folder +
                                           " não tem a tabela de contribuintes " +
                                           store::declaration_table_name(kRegistry) + ".DBF."));
      }
    }();
    const std::vector<TaxpayerLine> lines = taxpayer_lines(registry, a->order);
    CsvWriter csv(out);
    csv.write({"cpf", "nome", "status", "a_pagar", "a_restituir"});
    for (const TaxpayerLine& line : lines) {
      // A non-negative balance goes to `a_pagar`, and a negative one is negated into
      // `a_restituir`; the other column gets zero. For example, -150.5 gives "0.00" and "150.50",
      // and 200 gives "200.00" and "0.00".
      const Decimal zero;
      csv.write({line.cpf, cp850::to_utf8(line.name), std::to_string(line.status),
                 (line.balance.negative() ? zero : line.balance).str(2),
                 (line.balance.negative() ? -line.balance : zero).str(2)});
    }
    return 0;
  } catch (const FolderError& e) {
    // FolderError text is held in CP850 and is converted to UTF-8 before printing.
    err << cp850::to_utf8(e.what()) << '\n';
  } catch (const dbf::TableError& e) {
    err << e.what() << '\n';
  }
  return 1;
}

// Runs the command with the process's own environment.
int run_list(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return run_list(args, out, err, process_environment());
}

}  // namespace kx::declaration
