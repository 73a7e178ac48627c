// The hand-off of the NAO DOS file: nothing to print, the reprint without a file, the viewer's
// pages, the queue chosen, and a job that fails.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../declaration/taxpayer_fixture.h"
#include "os/path.h"
#include "printing/hand_off.h"

namespace kx::printing {
namespace {

// The viewer, the default queue, the PDF maker and the job submitter are replaced by recorders.
// submit returns failure, where nullopt stands for a job accepted.
class HandOffTest : public declaration::testing::TaxpayerScreenTest {
 protected:
  HandOffTest() {
    // With these values the hand-off goes to the viewer; the queue test swaps them and the viewer
    // is never called.
    f.globals.MOSTEL = "S";
    f.globals.MOSIMP = "N";
    sv.view = [this](entry::Session&, const std::vector<print::StreamPage>& pages) {
      // viewed_pages stays -1 until the viewer is called, which lets the tests tell "not viewed"
      // from zero pages.
      viewed_pages = static_cast<int>(pages.size());
      return true;
    };
    sv.default_queue = [] { return std::string("fila"); };
    sv.pdf = [](std::string_view stream) { return "%PDF " + std::string(stream); };
    sv.submit = [this](const std::string& queue, const std::string& file,
                       std::string_view) -> std::optional<std::string> {
      // Only the queue and the file's base name are recorded, e.g. "fila NAO-DOS.PDF".
      jobs.push_back(queue + " " + file.substr(file.rfind('/') + 1));
      return failure;
    };
  }

  std::string file() const { return f.globals.LOCTRAB + "NAO-DOS.TXT"; }
  void write(const std::string& bytes) { std::ofstream(file(), std::ios::binary) << bytes; }
  void hand_off(int mode, const std::string& script = "") {
    f.h.type(script);
    IMP_TXT(f.session, sv, {mode, file(), ""});
    // Every scripted key must be consumed, so an unexpected extra prompt or a missing one fails
    // here.
    EXPECT_TRUE(f.h.terminal.script_done()) << f.h.dump();
  }

  HandOffServices sv;
  int viewed_pages = -1;
  std::vector<std::string> jobs;
  std::optional<std::string> failure;
};

TEST_F(HandOffTest, AFileWithNothingToPrintOrNoFileIsTold) {
  const struct {
    const char* bytes;  // nullptr: no file
    int mode;
    const char* told;
  } cases[] = {
      {"\f\r\x1a", 1, "Nada para imprimir!!"},
      {"  \r\n\x1a", 2, "Nada para imprimir!!"},
      {nullptr, 2, "Gere antes o arquivo NAO DOS usando no item acima"},
  };
  for (const auto& c : cases) {
    screens.clear();
    // Each case starts without the file, so the last case tests a reprint with no file at all.
    std::remove(file().c_str());
    if (c.bytes) write(c.bytes);
    hand_off(c.mode, "<Enter>");
    EXPECT_TRUE(seen(c.told)) << c.told;
    EXPECT_EQ(viewed_pages, -1);
    EXPECT_TRUE(jobs.empty());
  }
}

TEST_F(HandOffTest, TheLastFormFeedMakesNoPageAndThePagesGoToTheQueue) {
  // Two form feeds and two pages: the last one ends the text and must not open a third page.
  write("PAGINA 1\r\n\f\rPAGINA 2\r\n\f\r\x1a");
  hand_off(2);
  EXPECT_EQ(viewed_pages, 2);
  std::ifstream in(file(), std::ios::binary);
  // Only the last form feed is removed from the file kept; the one between the pages stays.
  EXPECT_EQ((std::stringstream() << in.rdbuf()).str(), "PAGINA 1\r\n\f\rPAGINA 2\r\n\r\x1a");
  EXPECT_EQ(jobs, std::vector<std::string>{"fila NAO-DOS.PDF"});
  // After a job is sent its PDF is not left in the work folder.
  EXPECT_FALSE(os::find_nocase(f.globals.LOCTRAB + "NAO-DOS.PDF"));
}

TEST_F(HandOffTest, TheQueueChosenOrNone) {
  write("PAGINA 1\r\n\x1a");
  f.globals.MOSIMP = "S";
  f.globals.MOSTEL = "N";
  std::optional<std::string> chosen = "outra";
  // choose_queue decides the queue each time: "outra" on the first run, then nullopt, which sends
  // no job.
  sv.choose_queue = [&](entry::Session&) { return chosen; };
  hand_off(1);
  chosen.reset();
  hand_off(1);
  EXPECT_EQ(jobs, std::vector<std::string>{"outra NAO-DOS.PDF"});
  EXPECT_EQ(viewed_pages, -1);
}

TEST_F(HandOffTest, AFailedJobIsToldWithItsReasonAndItsFileKept) {
  write("PAGINA 1\r\n\x1a");
  // The string returned by submit is the reason shown to the operator.
  failure = "A impressora fila esta parada.";
  hand_off(1, "<Enter>");
  EXPECT_TRUE(seen("A impressão não foi feita:"));
  EXPECT_TRUE(seen("A impressora fila esta parada."));
  EXPECT_TRUE(seen("O arquivo foi mantido:"));
  // When the job fails, the PDF stays in the work folder so it can be sent again.
  EXPECT_TRUE(os::find_nocase(f.globals.LOCTRAB + "NAO-DOS.PDF"));
}

}  // namespace
}  // namespace kx::printing
