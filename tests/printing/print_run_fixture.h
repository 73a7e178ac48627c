// A print run on the screen harness: a folder of a few taxpayers, the run's services with the
// pages, the output, the viewer and the queue replaced by recording stand-ins.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../declaration/taxpayer_fixture.h"
#include "../print/pages_fixture.h"
#include "base/text.h"
#include "os/error.h"
#include "print/output.h"
#include "printing/page_range.h"
#include "printing/print_run.h"
#include "store/access.h"

namespace kx::printing::testing {

class PrintRunTest : public declaration::testing::TaxpayerScreenTest {
 protected:
  PrintRunTest() {
    store::Access a = f.session.access();
    for (int n = 1; n <= 20; ++n) EXPECT_TRUE(store::ABERTURA(a, n));
    add("52998224725", "ZELIA PRADO", {{"ESTATUS", "3"}});
    add("11144477735", "MARIA SOUZA", {{"ESTATUS", "7"}});
    add("39053344705", "BRUNO LIMA", {{"ESTATUS", "1"}});
    f.globals.OPCAO_1 = 51;
    f.globals.MOSTEL = "S";
    f.globals.MOSIMP = "N";
    f.globals.MOSCPF = "N";
    services = make_services();
  }

  RunServices make_services() {
    RunServices sv;
    sv.open_output = [](const print::OutputTarget& target, const std::string&, std::string_view) {
      try {
        return std::unique_ptr<print::ByteSink>(new print::FileSink(target.name));
      } catch (const os::Error& e) {
        throw print::OutputError(e.what());
      }
    };
    sv.read = [](entry::Session& s,
                 const std::string& cpf) -> std::optional<print::DeclarationPrint> {
      dbf::Table& registry = s.workspace.table(9);
      registry.set_order(1);
      if (!registry.seek(cpf)) return std::nullopt;
      return kx::testing::pages::declaration(
          cpf, {{"NOMECONTR", std::string(text::rtrim(registry.get_text("NOMECONTR")))}});
    };
    // Each page of the item's range is one line naming the page and the taxpayer; the operator
    // may abandon after each.
    sv.print_taxpayer = [this](print::Page& page, const print::DeclarationPrint& d,
                               const RunChoices& c, const std::function<bool()>& PAREIMP,
                               const ReportStatus&) {
      const PageRange r = page_range(c.QUEIMP, c.QUEPAG);
      for (int copy = 0; copy < c.NRO_VIAS; ++copy) {
        for (int n = r.PRIF; n <= r.ULTF; ++n) {
          if (page.QLIN > 0) page.page_break();
          page.say(0, "PAGE " + std::to_string(n) + " " + d.CPF + " " + d.text("NOMECONTR"));
          ++page.QLIN;
          pages_printed.push_back(d.CPF + ":" + std::to_string(n));
          if (PAREIMP()) return false;
        }
      }
      return true;
    };
    sv.hand_off.view = [this](entry::Session&, const std::vector<print::StreamPage>& pages) {
      viewed.push_back(kx::testing::pages::as_text(printed()));
      (void)pages;
      return print_after_view;
    };
    sv.hand_off.default_queue = [] { return std::string("fila"); };
    sv.hand_off.pdf = [](std::string_view stream) { return "%PDF " + std::string(stream); };
    sv.hand_off.submit = [this](const std::string& queue, const std::string& file,
                                std::string_view) -> std::optional<std::string> {
      jobs.push_back(queue + " " + read(file).substr(0, 4));
      return std::nullopt;
    };
    return sv;
  }

  RunOutcome run(const std::string& script) {
    f.h.type(script);
    const RunOutcome out = SELECIONA(f.session, services);
    EXPECT_TRUE(f.h.terminal.script_done()) << f.h.dump();
    return out;
  }

  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string nao_dos() const { return f.globals.LOCTRAB + "NAO-DOS.TXT"; }
  // The NAO DOS file as it stands.
  std::string printed() const { return read(nao_dos()); }
  // The marks of the registry in CPF order ("." for blank).
  std::string marks() {
    dbf::Table& t = f.workspace.table(9);
    t.set_order(1);
    std::string out;
    for (t.go_top(); !t.eof(); t.skip()) {
      const std::string m = t.get_text("IMPRE");
      out += m == " " ? "." : m;
    }
    return out;
  }

  RunServices services;
  std::vector<std::string> pages_printed;  // "CPF:page" in the order printed
  std::vector<std::string> viewed;         // the NAO DOS file as the viewer found it
  std::vector<std::string> jobs;           // "queue %PDF" for every job sent
  bool print_after_view = true;
};

}  // namespace kx::printing::testing
