/*
 * Tests open_output for its three target kinds. A file target gets the end-of-file byte 0x1A after
 * its bytes on close. A port is looked up in the KAPRIX_PORTS environment variable and gets its
 * bytes unchanged. A queue delivers nothing until close, then sends one job to a CUPS server
 * fixture. Its file in the work folder is gone after a delivered job and kept after a failed one.
 * Failures arrive as OutputError, whose message must name the path, port or queue and the reason.
 * The queue tests share one server, set up once per suite.
 */
#include "print/output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../os/temp_folder.h"
#include "cups_fixture.h"

namespace kx::print {
namespace {

using os::testing::TempFolder;
using testing::cups::CupsServer;
using Kind = OutputTarget::Kind;

// Control bytes (DC2, SI, form feed), CR LF and text together, so each test can check that the
// bytes arrive exactly as written.
const std::string kPage = "\x12" "CPF 123\r\n\x0f" "condensado\x0c\r";

// Order is whatever the directory iterator yields; the tests only compare against empty or
// one-name lists, so it never matters.
std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  return names;
}

// Returns "(no error)" when nothing is thrown, so a missing failure shows in the assertion's
// message; exceptions other than OutputError propagate.
std::string message_of(const std::function<void()>& step) {
  try {
    step();
  } catch (const OutputError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(FileOutput, EndsWithTheEndOfFileByteAndNamesAFileItCannotCreate) {
  TempFolder work;
  auto out = open_output({Kind::file, work / "RELATOR.TXT"}, work.path(), "x");
  out->write(kPage);
  out->close();
  EXPECT_EQ(work.read("RELATOR.TXT"), kPage + "\x1a");

  // The folder does not exist, so creating the file fails and the message must carry both the path
  // and the system's reason.
  const std::string missing = work / "SEM-PASTA/RELATOR.TXT";
  const std::string m = message_of([&] { open_output({Kind::file, missing}, work.path(), "x"); });
  EXPECT_NE(m.find(missing), std::string::npos) << m;
  EXPECT_NE(m.find("No such file"), std::string::npos) << m;
}

TEST(PortOutput, OpensTheMappedDeviceOrNamesIt) {
  TempFolder work;
  // The port is mapped to an ordinary file in the work folder, so what was sent can be read back.
  const std::string device = work.write("lp0");
  ::setenv("KAPRIX_PORTS", ("LPT1=" + device).c_str(), 1);
  auto out = open_output({Kind::port, "LPT1"}, work.path(), "x");
  out->write(kPage);
  out->close();
  EXPECT_EQ(work.read("lp0"), kPage);  // a port gets no end-of-file byte

  // LPT2 has no entry in the mapping, so opening fails and the message names the port.
  const std::string m = message_of([&] { open_output({Kind::port, "LPT2"}, work.path(), "x"); });
  EXPECT_NE(m.find("LPT2"), std::string::npos) << m;
  ::unsetenv("KAPRIX_PORTS");
}

class QueueOutput : public ::testing::Test {
 protected:
  // Built once for the suite; Parada is disabled with the reason "Tampa aberta" so every job sent
  // to it fails and that text reaches the error.
  static void SetUpTestSuite() {
    server = new CupsServer;
    server->add_queue("Sala");
    server->add_queue("Parada");
    server->admin({"cupsdisable", "-r", "Tampa aberta", "Parada"});
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  static inline CupsServer* server = nullptr;
  // Each test gets a fresh work folder, so the file counts below see only that test's outputs.
  TempFolder work;
};

TEST_F(QueueOutput, SendsTheExactBytesAsOneJobAndLeavesNoFile) {
  auto out = open_output({Kind::queue, "Sala"}, work.path(), "KAPRIX 123");
  out->write(kPage);
  out->write(kPage);
  // Checks that writes alone deliver no job; only close sends.
  EXPECT_EQ(server->jobs("Sala", 0), std::vector<std::string>{});  // nothing before the close
  out->close();
  EXPECT_EQ(server->jobs("Sala"), std::vector<std::string>{kPage + kPage});
  EXPECT_EQ(names_in(work.path()), std::vector<std::string>{});
}

TEST_F(QueueOutput, AFailedJobKeepsItsFileAndNamesIt) {
  auto out = open_output({Kind::queue, "Parada"}, work.path(), "KAPRIX 123");
  out->write(kPage);
  const std::string m = message_of([&] { out->close(); });
  const std::vector<std::string> kept = names_in(work.path());
  ASSERT_EQ(kept.size(), 1u) << m;
  EXPECT_NE(m.find("Parada"), std::string::npos) << m;
  EXPECT_NE(m.find("Tampa aberta"), std::string::npos) << m;
  EXPECT_NE(m.find(work / kept[0]), std::string::npos) << m;
  EXPECT_EQ(work.read(kept[0]), kPage);
  // Destroying the output after the failure must not delete the kept file.
  out.reset();
  EXPECT_EQ(names_in(work.path()), kept);
}

// An output abandoned before it closes, or closed empty, sends nothing and leaves nothing: the
// first job the queue delivers is the one sent after them.
TEST_F(QueueOutput, NothingIsSentForAnOutputNotClosedOrEmpty) {
  // A queue of its own, so jobs from other tests cannot be mistaken for these.
  server->add_queue("Vazia");
  // The temporary is destroyed at the end of the statement without close: an abandoned output.
  open_output({Kind::queue, "Vazia"}, work.path(), "x")->write(kPage);
  open_output({Kind::queue, "Vazia"}, work.path(), "x")->close();
  EXPECT_EQ(names_in(work.path()), std::vector<std::string>{});
  auto marker = open_output({Kind::queue, "Vazia"}, work.path(), "x");
  marker->write("marker");
  marker->close();
  // Only the marker arrives, which shows the abandoned and the empty outputs sent nothing.
  EXPECT_EQ(server->jobs("Vazia"), std::vector<std::string>{"marker"});
}

TEST_F(QueueOutput, AnOutputThatCannotBeOpenedIsNamed) {
  const std::string missing = work / "SEM-PASTA";
  std::string m = message_of([&] { open_output({Kind::queue, "Sala"}, missing, "x"); });
  EXPECT_NE(m.find(missing), std::string::npos) << m;
  // A name of only blanks is refused before any server is asked.
  m = message_of([&] { open_output({Kind::queue, "  "}, work.path(), "x"); });
  EXPECT_NE(m.find("Nenhuma impressora"), std::string::npos) << m;
}

}  // namespace
}  // namespace kx::print
