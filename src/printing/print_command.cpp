/*
 * Prints declarations from the command line. run_print parses options into PrintArgs, and
 * print_folder reads the terminal's printer settings and prints every chosen CPF through
 * print_taxpayer. RunSink captures each taxpayer's bytes and copies them to the text file when
 * there is one. The captured bytes are split into pages that are counted, reported and, for --pdf,
 * collected into one PDF written at the end. Exit codes are 2 for bad usage or a wrongly named
 * folder, and 1 for a missing CPF or a failed write.
 */
#include "printing/print_command.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <utility>

#include "base/cp850.h"
#include "base/text.h"
#include "dbf/table.h"
#include "declaration/work_folder.h"
#include "exchange/export_input.h"
#include "os/error.h"
#include "os/path.h"
#include "print/device.h"
#include "print/device_sink.h"
#include "print/folha.h"
#include "print/pdf.h"
#include "print/stream_pages.h"
#include "printing/declaration_reading.h"
#include "printing/taxpayer_pages.h"
#include "store/catalogue.h"
#include "ui/identifiers.h"
#include "ui/picture.h"

namespace kx::printing {

namespace {

constexpr int kPrinterTable = 57;

const char kUsage[] =
    "uso: kaprix print --folder PASTA [--item 1|2|6] [--pages N] [--copies N] [--terminal NN]\n"
    "                  [--pdf ARQUIVO] [--text ARQUIVO] (--all | CPF...)\n";

struct PrintArgs {
  std::string folder, terminal, pdf, text;
  int item = 1, pages = 1, copies = 1;
  bool all = false;
  std::vector<std::string> cpfs;
};

// `text` as a number from `low` to `high`.
std::optional<int> number_in(const std::string& text, int low, int high) {
  const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  // At most two digits and digits only, so stoi cannot overflow or see a sign, and values run from
  // 0 to 99.
  if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), digit))
    return std::nullopt;
  const int n = std::stoi(text);
  if (n < low || n > high) return std::nullopt;
  return n;
}

std::optional<PrintArgs> parse(const std::vector<std::string>& args, std::ostream& err) {
  PrintArgs a;
  const struct {
    std::string_view option;
    int PrintArgs::*value;
    int low, high;
  } kNumbers[] = {{"--item", &PrintArgs::item, 1, 6},
                  {"--pages", &PrintArgs::pages, 1, 11},
                  {"--copies", &PrintArgs::copies, 1, 9}};
  const struct {
    std::string_view option;
    std::string PrintArgs::*value;
  } kTexts[] = {
      {"--folder", &PrintArgs::folder}, {"--pdf", &PrintArgs::pdf}, {"--text", &PrintArgs::text}};
  const auto refuse = [&](const std::string& what) {
    if (!what.empty()) err << what << '\n';
    err << kUsage;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An option in last place has no value, so it falls through to "argumento inesperado".
    const bool has_value = i + 1 < args.size();
    const auto number = std::find_if(std::begin(kNumbers), std::end(kNumbers),
                                     [&](const auto& o) { return o.option == arg; });
    const auto text = std::find_if(std::begin(kTexts), std::end(kTexts),
                                   [&](const auto& o) { return o.option == arg; });
    if (number != std::end(kNumbers) && has_value) {
      const std::optional<int> n = number_in(args[++i], number->low, number->high);
      if (!n) return refuse("valor inválido para " + arg + ": " + args[i]);
      a.*(number->value) = *n;
    } else if (text != std::end(kTexts) && has_value && !args[i + 1].empty()) {
      a.*(text->value) = args[++i];
    } else if (arg == "--terminal" && has_value) {
      if (!number_in(args[++i], 0, 99)) return refuse("terminal inválido: " + args[i]);
      // The terminal is kept zero-padded to two digits: "7" becomes "07", matching NRO_TERM as
      // read by printer_settings.
      a.terminal = text::strzero(std::stoi(args[i]), 2);
    } else if (arg == "--all") {
      a.all = true;
    } else if (!arg.starts_with("-")) {
      // Every argument not starting with "-" is a CPF, passed through ui::TIRA_PONTO.
      a.cpfs.push_back(ui::TIRA_PONTO(arg));
    } else {
      return refuse("argumento inesperado: " + arg);
    }
  }
  // The declaration (items 1 and 2) and the capital-gain statements (item 6).
  if (a.item > 2 && a.item != 6)
    return refuse("valor inválido para --item: " + std::to_string(a.item));
  // A folder and at least one output are needed, and exactly one of --all or a CPF list. Both
  // together, or neither, is refused.
  if (a.folder.empty() || (a.pdf.empty() && a.text.empty()) || a.all == !a.cpfs.empty())
    return refuse("");
  return a;
}

// The printer settings of terminal `terminal`'s record in the printer table of `program_folder`:
// the model and its sequences; a new record's when there is no such table or record.
store::Globals printer_settings(const std::string& program_folder, const std::string& terminal,
                                Clock& clock) {
  store::Globals g;
  // Without a program folder or terminal, the settings are those of a new, empty Globals.
  if (program_folder.empty() || terminal.empty()) return g;
  const std::string name = store::table_entry(kPrinterTable, terminal)->data_file_name();
  const std::optional<std::string> path = os::find_nocase(os::join_path(program_folder, name));
  if (!path) return g;
  dbf::Table t = dbf::Table::open(*path, {dbf::OpenMode::read_only, false}, clock);
  const struct {
    std::string_view field;
    std::string store::Globals::*value;
  } kFields[] = {{"NOMEIMP", &store::Globals::NOMEIMP}, {"SEQ0", &store::Globals::SEQ0},
                 {"SEQ1", &store::Globals::SEQ1},       {"SEQ2", &store::Globals::SEQ2},
                 {"SEQ3", &store::Globals::SEQ3}};
  // The first live record whose trimmed NRO_TERM equals terminal fills the five fields. Returning
  // false ends the scan there, so later duplicates are ignored.
  t.scan([&](uint32_t, const dbf::RecordView& r) {
    if (r.deleted() || text::trim(r.text(t.field("NRO_TERM"))) != terminal) return true;
    for (const auto& f : kFields) g.*(f.value) = std::string(text::rtrim(r.text(t.field(f.field))));
    return false;
  });
  return g;
}

// The run's bytes: each taxpayer's kept apart to be read as pages, and every byte passed on to
// the text file when there is one.
class RunSink : public print::ByteSink {
 public:
  // file may be null when there is no --text; the sink does not own it.
  explicit RunSink(print::ByteSink* file) : file_(file) {}
  void write(std::string_view bytes) override {
    taxpayer_.append(bytes);
    if (file_) file_->write(bytes);
  }
  void close() override {
    if (file_) file_->close();
  }
  // The bytes since the last call.
  std::string take() { return std::exchange(taxpayer_, {}); }

 private:
  print::ByteSink* file_;
  std::string taxpayer_;
};

// The pages one taxpayer's bytes add to the run. Unless they begin the output, their first page
// is the rest of the sheet the output was on: when they leave it empty (they begin with a new
// sheet) it is no page of theirs.
std::vector<print::StreamPage> added_pages(std::string_view bytes, bool first) {
  std::vector<print::StreamPage> pages = print::stream_pages(bytes);
  // Example: the previous taxpayer ended mid-sheet and this one starts with a form feed, so its
  // first page is empty and is dropped rather than counted.
  if (!first && !pages.empty() && pages.front().empty()) pages.erase(pages.begin());
  return pages;
}

int print_folder(const PrintArgs& a, std::ostream& out, std::ostream& err,
                 const declaration::CommandEnvironment& env,
                 const ControlStringBuilder& build_control_strings) {
  declaration::WorkFolder folder(a.folder, declaration::WorkFolder::Use::read, env.clock);
  const std::vector<std::string> cpfs = a.all ? folder.cpfs() : a.cpfs;
  if (cpfs.empty()) {
    err << "Nenhuma declaração na pasta: nada para imprimir\n";
    return 1;
  }
  // Every CPF is checked before printing, so a wrong CPF ends the run before any output file is
  // created.
  for (const std::string& cpf : cpfs)
    if (!folder.seek_registry(cpf)) {
      err << cpf << " CPF não encontrado na pasta\n";
      return 1;
    }
  const tax::Context context = declaration::tax_context(env);
  const exchange::References references = exchange::References::load(env.program_folder, env.clock);
  store::Globals printer = printer_settings(env.program_folder, a.terminal, env.clock);
  // Must come before the page style below, which reads printer.STRING and TEM_LASER.
  build_control_strings(printer);

  std::unique_ptr<print::FileSink> text;
  if (!a.text.empty()) text = std::make_unique<print::FileSink>(a.text);
  RunSink sink(text.get());
  print::Device device(sink);
  print::Page page(device,
                   print::declaration_style(printer.NOMEIMP, printer.STRING, printer.TEM_LASER));
  RunChoices choices;
  choices.QUEIMP = a.item;
  choices.QUEPAG = a.pages;
  // QUECON is 1 for a single taxpayer and 2 for several.
  choices.QUECON = cpfs.size() == 1 ? 1 : 2;
  choices.NRO_VIAS = a.copies;

  std::vector<print::StreamPage> pages;
  std::size_t count = 0;
  bool first = true;
  for (const std::string& cpf : cpfs) {
    declaration::FolderRows rows(folder, cpf);
    const std::optional<print::DeclarationPrint> d =
        read_declaration_print(rows, context, references);
    if (!d) {
      err << cpf << " CPF não encontrado na pasta\n";
      return 1;
    }
    // The stop callback always answers false, so a command-line run cannot be cancelled partway.
    print_taxpayer(page, *d, choices, [] { return false; });
    // take() after every taxpayer leaves the sink holding only the next taxpayer's bytes.
    std::vector<print::StreamPage> added = added_pages(sink.take(), first);
    first = false;
    out << ui::transform(std::string_view(cpf), print::kCpfMask) << ' '
        << cp850::to_utf8(d->text("NOMECONTR")) << ": " << added.size() << " páginas\n";
    count += added.size();
    // Pages are kept only when a PDF is wanted; otherwise they are only counted.
    if (!a.pdf.empty()) std::move(added.begin(), added.end(), std::back_inserter(pages));
  }
  // The PDF first: when it fails, the text file is left as it was too.
  if (!a.pdf.empty()) print::write_pdf(pages, a.pdf);
  sink.close();
  out << "Total: " << cpfs.size() << " declarações, " << count << " páginas\n";
  return 0;
}

}  // namespace

int run_print(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const declaration::CommandEnvironment& env,
              const ControlStringBuilder& build_control_strings) {
  const std::optional<PrintArgs> a = parse(args, err);
  if (!a) return 2;
  // The exceptions caught here decide the exit code; anything else goes to report_failures.
  return declaration::report_failures(err, [&] {
    try {
      return print_folder(*a, out, err, env, build_control_strings);
    } catch (const declaration::FolderError& e) {
      err << cp850::to_utf8(e.what()) << '\n';
      return 2;  // a folder named wrongly, as a usage error
    } catch (const os::Error& e) {
      // A write failure, e.g. of the text file, ends with exit code 1.
      err << "não foi possível gravar: " << e.what() << '\n';
    } catch (const print::PdfError& e) {
      err << cp850::to_utf8(e.what()) << '\n';
    }
    return 1;
  });
}

}  // namespace kx::printing
