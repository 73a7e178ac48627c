/*
 * Runs the darf command. The argument list is parsed into DarfArgs and checked for the options
 * each slip kind needs. The taxpayer's sources are then read from the work folder, and
 * darf::make_slip builds the slip, which is printed as NAME=value lines and also written as a PDF
 * with --pdf. Exit status 0 means a slip; 2 means an argument error or a refused payment; 1 means
 * anything else, such as nothing to pay, an unregistered taxpayer, or a folder, table, PDF or
 * range failure.
 */
#include "declaration/darf_command.h"

#include <charconv>
#include <optional>

#include "base/cp850.h"
#include "base/text.h"
#include "darf/dates.h"
#include "darf/slip.h"
#include "declaration/darf_sources.h"
#include "declaration/work_folder.h"
#include "print/darf_slip.h"
#include "print/pdf.h"
#include "print/stream_pages.h"
#include "ui/identifiers.h"

namespace kx::declaration {

namespace {

const char kUsage[] =
    "uso: kaprix darf --folder PASTA CPF TIPO [--pay DATA] [--due DATA] [--first-late DATA]\n"
    "                 [--future-interest S|N]\n"
    "     TIPO: --quota N | --carne-leao MM [--dependant CPF] | --gain MM | --variable MM\n"
    "         | --late-filing | --free --code NNNN --period DATA --due DATA --principal VALOR\n"
    "           [--interest-rate R] [--text1 TEXTO] ... [--text5 TEXTO]\n"
    "     [--pdf ARQUIVO [--form 1|2|3] [--copies N] [--offset N]]\n";

// The options that choose the kind, and what follows each: a quota, a month or nothing.
enum class Number { none, quota, month };
struct KindOption {
  std::string_view name;
  darf::Kind kind;
  Number number;
};
// --quota takes a number, the month kinds take a number from 1 to 12, and the last two take none.
constexpr KindOption kKindOptions[] = {
    {"--quota", darf::Kind::quota, Number::quota},
    {"--carne-leao", darf::Kind::carne_leao, Number::month},
    {"--gain", darf::Kind::capital_gain, Number::month},
    {"--variable", darf::Kind::variable_income, Number::month},
    {"--late-filing", darf::Kind::late_filing, Number::none},
    {"--free", darf::Kind::free, Number::none},
};

struct DarfArgs {
  std::string folder, cpf;
  bool has_kind = false;
  darf::Choice choice;
  bool has_principal = false;
  // Kept so that check_kind can name the offending option when the kind is not free.
  std::string free_option;  // the first option only a free slip takes
  std::string pdf;
  print::DarfSheet sheet;
  std::string sheet_option;  // the first option only --pdf takes
};

class ArgError {
 public:
  explicit ArgError(std::string what) : what_(std::move(what)) {}
  const std::string& what() const { return what_; }

 private:
  std::string what_;
};

std::optional<int> integer(const std::string& text) {
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The whole text must be the number: "12a" and an empty text both give nullopt.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

Date date_of(const std::string& option, const std::string& text) {
  const std::optional<Date> d = Date::parse_dmy(text);
  // A date that parses but is empty is refused as well.
  if (!d || d->empty()) throw ArgError("data inválida em " + option + ": " + text);
  return *d;
}

// `text` as a whole number from `low` to `high`.
int number_of(const std::string& option, const std::string& text, int low, int high) {
  const std::optional<int> n = integer(text);
  if (!n || *n < low || *n > high) throw ArgError("valor inválido em " + option + ": " + text);
  return *n;
}

Decimal amount_of(const std::string& option, const std::string& text) {
  const std::optional<Decimal> v = Decimal::parse(text);
  // The text must parse as a Decimal, and negative amounts are refused.
  if (!v || v->negative()) throw ArgError("valor inválido em " + option + ": " + text);
  return *v;
}

void kind_option(DarfArgs& a, const KindOption& k, const std::vector<std::string>& args,
                 std::size_t& i) {
  // A second kind option is an error, whichever one it is.
  if (a.has_kind) throw ArgError("um só tipo de DARF");
  a.has_kind = true;
  a.choice.kind = k.kind;
  if (k.number == Number::none) return;
  if (i + 1 >= args.size()) throw ArgError(std::string(k.name) + " sem número");
  const std::optional<int> n = integer(args[++i]);
  // For example, "--carne-leao 13" fails, while "--carne-leao 3" sets number 3.
  if (!n || (k.number == Number::month && (*n < 1 || *n > 12)))
    throw ArgError(std::string(k.name) + " inválido: " + args[i]);
  a.choice.number = *n;
}

// An option with its value; false when it is none of these.
bool value_option(DarfArgs& a, const std::string& option, const std::string& value) {
  darf::Choice& c = a.choice;
  // Free-only and sheet-only options are noted before their values are read, so that check_kind
  // can report the first one used out of place.
  const bool free_only = option == "--code" || option == "--period" || option == "--principal" ||
                         option == "--interest-rate" || option.starts_with("--text");
  if (free_only && a.free_option.empty()) a.free_option = option;
  const bool sheet_only = option == "--form" || option == "--copies" || option == "--offset";
  if (sheet_only && a.sheet_option.empty()) a.sheet_option = option;
  if (option == "--folder") a.folder = value;
  else if (option == "--pay") c.DF_PGTO = date_of(option, value);
  else if (option == "--due") c.due = date_of(option, value);
  else if (option == "--first-late") c.first_late = date_of(option, value);
  else if (option == "--dependant") c.dependant = ui::TIRA_PONTO(value);
  else if (option == "--period") c.free.DF_PERIODO = date_of(option, value);
  else if (option == "--interest-rate") c.free.DF_JURO = amount_of(option, value);
  else if (option == "--pdf") a.pdf = value;
  else if (option == "--form") a.sheet.QUEMOD = number_of(option, value, 1, 3);
  else if (option == "--copies") a.sheet.NRO_VIAS = number_of(option, value, 1, 9);
  else if (option == "--offset") a.sheet.NDESLOC = number_of(option, value, 0, 99);
  else if (option == "--principal") {
    c.free.IMPO_REAL = amount_of(option, value);
    a.has_principal = true;
  } else if (option == "--code") {
    if (value.size() != 4 || !text::all_digits(value)) throw ArgError("código inválido: " + value);
    c.free.DF_CODIG = value;
  } else if (option == "--future-interest") {
    if (value != "S" && value != "N") throw ArgError("--future-interest S ou N");
    c.CDARFUTU = value == "S";
  } else if (option.size() == 7 && option.starts_with("--text") && option[6] >= '1' &&
             option[6] <= '5') {
    // Only --text1 to --text5 reach this branch; they fill DF_OUTR[0] to DF_OUTR[4], converted to
    // CP850.
    c.free.DF_OUTR[static_cast<std::size_t>(option[6] - '1')] = cp850::from_utf8(value);
  } else {
    // An unknown option returns false, so that parse can take the argument as the CPF or refuse
    // it.
    return false;
  }
  return true;
}

// What a kind needs and allows besides the common options.
void check_kind(const DarfArgs& a) {
  const darf::Choice& c = a.choice;
  // Every slip needs the folder, the CPF and a kind.
  if (a.folder.empty() || a.cpf.empty() || !a.has_kind) throw ArgError("faltam argumentos");
  if (!c.dependant.empty() && c.kind != darf::Kind::carne_leao)
    throw ArgError("--dependant só com --carne-leao");
  const bool free = c.kind == darf::Kind::free;
  if (!free && !a.free_option.empty()) throw ArgError(a.free_option + " só com --free");
  if (a.pdf.empty() && !a.sheet_option.empty()) throw ArgError(a.sheet_option + " só com --pdf");
  // An empty DF_PERIODO or due date stands for an option that was not given.
  if (free && (c.free.DF_CODIG.empty() || c.free.DF_PERIODO.empty() || c.due.empty() ||
               !a.has_principal))
    throw ArgError("--free pede --code, --period, --due e --principal");
}

DarfArgs parse(const std::vector<std::string>& args) {
  DarfArgs a;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const KindOption* kind = nullptr;
    for (const KindOption& k : kKindOptions)
      if (arg == k.name) kind = &k;
    // A value option takes the next argument, so it cannot come last. For example, "--folder P
    // 123.456.789-09 --quota 2" sets the folder, the CPF without its dots, and quota 2. Only the
    // first argument not starting with "--" becomes the CPF; a second one is unexpected.
    if (kind) kind_option(a, *kind, args, i);
    else if (i + 1 < args.size() && value_option(a, arg, args[i + 1])) ++i;
    else if (!arg.starts_with("--") && a.cpf.empty()) a.cpf = ui::TIRA_PONTO(arg);
    else throw ArgError("argumento inesperado: " + arg);
  }
  check_kind(a);
  return a;
}

std::string amount(Decimal v) { return v.str(2); }

void print_slip(std::ostream& out, const darf::Slip& slip) {
  const auto line = [&](std::string_view name, const std::string& value) {
    // Values are trimmed on the right and converted from CP850 to UTF-8.
    out << name << '=' << cp850::to_utf8(text::rtrim(value)) << '\n';
  };
  line("CPF", slip.CPF);
  line("NOME", slip.NOME);
  line("DF_CODIG", slip.DF_CODIG);
  line("DF_PERIODO", slip.DF_PERIODO.dmy());
  line("DF_REFER", slip.DF_REFER);
  line("DF_VCTO", slip.DF_VCTO.dmy());
  line("DDATAUTIL", slip.DDATAUTIL.dmy());
  line("DF_PGTO", slip.DF_PGTO.dmy());
  line("IMPO_REAL", amount(slip.IMPO_REAL));
  line("DF_MULTA", amount(slip.DF_MULTA));
  line("VAL_MULTA", amount(slip.VAL_MULTA));
  line("DF_JURO", amount(slip.DF_JURO));
  // A slip with interest_blank prints VAL_JURO and VAL_TOTAL as empty values.
  line("VAL_JURO", slip.interest_blank ? "" : amount(slip.VAL_JURO));
  line("VAL_TOTAL", slip.interest_blank ? "" : amount(slip.VAL_TOTAL));
  line("VALIDO_ATE", slip.VALIDO_ATE.dmy());
  for (std::size_t i = 0; i < slip.DF_OUTR.size(); ++i)
    line("DF_OUTR" + std::to_string(i + 1), slip.DF_OUTR[i]);
  // Only late-filing slips print these three lines.
  if (slip.kind == darf::Kind::late_filing) {
    line("IMPDEV_REAL", amount(slip.IMPDEV_REAL));
    line("VALMAX", amount(slip.VALMAX));
    line("VAL_TOTMUL", amount(slip.VAL_TOTMUL));
  }
  // The lines of each notice are joined into one UTF-8 line.
  for (const std::vector<std::string>& notice : darf::slip_notices(slip))
    out << "AVISO: " << output_line(notice) << '\n';
}

int darf_one(const DarfArgs& a, std::ostream& out, std::ostream& err,
             const CommandEnvironment& env) {
  WorkFolder folder(a.folder, WorkFolder::Use::read, env.clock);
  FolderRows rows(folder, a.cpf);
  // The sources are read with the program folder's context and quota due dates; nullopt means the
  // CPF is not registered in the folder.
  const std::optional<darf::Sources> sources =
      read_darf_sources(rows, tax_context(env), quota_due_dates(env));
  if (!sources) {
    err << "Contribuinte " << a.cpf << " não cadastrado na pasta " << a.folder << ".\n";
    return 1;
  }
  darf::Choice choice = a.choice;
  // Without --pay, the payment date is derived from today.
  if (choice.DF_PGTO.empty()) choice.DF_PGTO = darf::default_payment_date(env.clock.today());
  const darf::Outcome outcome = darf::make_slip(*sources, choice);
  switch (outcome.status) {
    case darf::Outcome::Status::slip:
      // The text lines come first, so a PDF that fails still leaves them on out.
      print_slip(out, outcome.slip);
      // The slip's text, without the printer's control strings.
      if (!a.pdf.empty())
        print::write_pdf(print::stream_pages(print::darf_stream({outcome.slip}, a.sheet, {})),
                         a.pdf);
      return 0;
    case darf::Outcome::Status::nothing_to_pay:
      err << cp850::to_utf8(outcome.message) << '\n';
      return 1;
    case darf::Outcome::Status::payment_refused:
      err << cp850::to_utf8(outcome.message) << '\n';
      // A refused payment shares status 2 with argument errors.
      return 2;
  }
  // Reached only by a status that the switch does not list.
  return 1;
}

}  // namespace

int run_darf(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const CommandEnvironment& env) {
  DarfArgs a;
  try {
    a = parse(args);
  } catch (const ArgError& e) {
    // An argument error prints the usage and gives status 2 without opening the folder.
    err << e.what() << '\n' << kUsage;
    return 2;
  }
  return report_failures(err, [&] {
    try {
      return darf_one(a, out, err, env);
    } catch (const print::PdfError& e) {
      err << cp850::to_utf8(e.what()) << '\n';
      return 1;
    }
  });
}

int run_darf(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Runs with the system clock and the folder of $DKAPRIX.
  return run_darf(args, out, err, process_environment());
}

}  // namespace kx::declaration
