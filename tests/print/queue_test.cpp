/*
 * Tests listing CUPS queues, finding the default queue and submitting jobs, using a CupsServer
 * started once for the whole suite. The suite setup creates four queues and makes Sala the
 * default. It disables Parada with a reason and makes Fechada reject jobs, so each failure case
 * has a queue in the matching state. Job files are written into the server's folder. NoScheduler
 * points CUPS_SERVER at a socket that does not exist, to see how listing and submitting behave
 * with no scheduler.
 */
#include "print/queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/cp850.h"
#include "cups_fixture.h"

namespace kx::print {
namespace {

using testing::cups::CupsServer;

// Every byte value, printer controls and the end-of-file byte in the middle included.
std::string every_byte() {
  // All 256 byte values come first, and then CR LF, form feed, byte 26 and "end". Byte 26 is
  // therefore neither the last byte nor treated as the end of the job.
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  return bytes + "\r\n\x0c\x1a" + "end";
}

class Queues : public ::testing::Test {
 protected:
  // Runs once per suite, so the tests share this server and its queue states. TearDownTestSuite
  // deletes it.
  static void SetUpTestSuite() {
    server = new CupsServer;
    for (const char* q : {"Sala", "Fiscal", "Parada", "Fechada"}) server->add_queue(q);
    server->admin({"lpadmin", "-d", "Sala"});
    server->admin({"cupsdisable", "-r", "Sem papel na bandeja", "Parada"});
    server->admin({"cupsreject", "Fechada"});
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  // The file is written in binary so that no byte is translated, and the full path is returned for
  // submit.
  std::string file(const std::string& name, const std::string& bytes) const {
    const auto path = server->folder() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  static inline CupsServer* server = nullptr;
};

TEST_F(Queues, ListsTheQueuesAndTheDefaultOne) {
  EXPECT_EQ(default_queue(), "Sala");
  std::vector<std::string> names = queues();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Fechada", "Fiscal", "Parada", "Sala"}));
}

TEST_F(Queues, ARawJobArrivesByteForByte) {
  // The title is a CP850 literal with accents. The raw job itself must arrive as exactly one job
  // with identical bytes.
  const JobResult r = submit("Fiscal", file("job.prn", every_byte()),
                             "Declaração 123.456.789-09"_cp, JobFormat::raw);
  ASSERT_TRUE(r.sent) << r.reason;
  EXPECT_EQ(server->jobs("Fiscal"), std::vector<std::string>{every_byte()});
}

TEST_F(Queues, ADocumentIsHandedToCupsAsItIs) {
  const std::string pdf = "%PDF-1.4\n% minimal\n%%EOF\n";
  const JobResult r = submit("Sala", file("-pages.pdf", pdf), "Páginas"_cp, JobFormat::document);
  ASSERT_TRUE(r.sent) << r.reason;
  EXPECT_EQ(server->jobs("Sala"), std::vector<std::string>{pdf});
}

// A job CUPS does not take, or would only hold, is reported with CUPS's reason; a disabled queue
// is not left holding it.
TEST_F(Queues, AFailedJobIsReportedWithTheReason) {
  const std::string job = file("failed.prn", "texto\r\n");
  // An empty queue name is refused with its own reason; it is not sent to the default queue Sala.
  const struct {
    const char* queue;
    const char* reason;
  } cases[] = {
      {"Inexistente", "does not exist"},
      {"Parada", "desativada: Sem papel na bandeja"},
      {"Fechada", "not accepting jobs"},
      {"", "nenhuma impressora"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.queue);
    const JobResult r = submit(c.queue, job, "x", JobFormat::raw);
    EXPECT_FALSE(r.sent);
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
  }
  // After the refused job, the disabled queue has nothing pending and holds no job.
  EXPECT_EQ(server->pending("Parada"), "");
  EXPECT_EQ(server->jobs("Parada", 0), std::vector<std::string>{});
}

TEST(DefaultQueue, ReadFromTheCupsAnswer) {
  // default_queue_in takes the text of the CUPS answer; when the answer has no default line, or is
  // empty, it gives an empty name.
  EXPECT_EQ(default_queue_in("system default destination: HP_Sala\n"), "HP_Sala");
  EXPECT_EQ(default_queue_in("no system default destination\n"), "");
  EXPECT_EQ(default_queue_in(""), "");
}

TEST(NoScheduler, NothingIsListedAndAJobFails) {
  // The previous CUPS_SERVER is copied before it is overwritten, so it can be restored when the
  // test ends.
  const char* previous = std::getenv("CUPS_SERVER");
  const std::string kept = previous ? previous : "";
  ::setenv("CUPS_SERVER", "/nonexistent/kx/cups.sock", 1);
  EXPECT_EQ(default_queue(), "");
  EXPECT_EQ(queues(), std::vector<std::string>{});
  const JobResult r = submit("Sala", "/etc/hostname", "x", JobFormat::raw);
  EXPECT_FALSE(r.sent);
  EXPECT_FALSE(r.reason.empty());
  if (previous) ::setenv("CUPS_SERVER", kept.c_str(), 1);
  else ::unsetenv("CUPS_SERVER");
}

}  // namespace
}  // namespace kx::print
