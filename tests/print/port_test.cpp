/*
 * Checks how DOS port names map to device paths, how a parallel status byte is read, and that
 * opened ports pass bytes through unchanged. PortsSetting sets KAPRIX_PORTS for the length of one
 * test and restores it afterwards. open_port and port_status read that variable, so a test builds
 * the setting before calling them. The serial test uses a pseudo-terminal as COM2, and the
 * parallel test uses plain files in a temporary folder.
 */
#include "print/port.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "../os/temp_folder.h"
#include "print/output.h"

namespace kx::print {
namespace {

// KAPRIX_PORTS set for one test.
class PortsSetting {
 public:
  // Remembers the value in force before the test so the destructor can put it back; if the
  // variable was unset, previous_ stays empty.
  explicit PortsSetting(const std::string& value) {
    if (const char* v = std::getenv(kPortsVariable)) previous_ = v;
    ::setenv(kPortsVariable, value.c_str(), 1);
  }
  // Restores the saved value, or removes the variable if it was unset, so later tests see the
  // environment unchanged.
  ~PortsSetting() {
    if (previous_) ::setenv(kPortsVariable, previous_->c_str(), 1);
    else ::unsetenv(kPortsVariable);
  }

 private:
  std::optional<std::string> previous_;
};

TEST(PortDevice, DefaultsAndOverrides) {
  // port_device is given this predicate rather than the filesystem, so only these three paths
  // exist here. LPT1's parallel /dev/lp0 is absent and it falls to /dev/usb/lp0, while LPT3 finds
  // both and keeps /dev/lp2.
  const std::set<std::string> usb_only = {"/dev/usb/lp0", "/dev/usb/lp2", "/dev/lp2"};
  const auto exists = [&](const std::string& p) { return usb_only.count(p) > 0; };
  // overrides is a semicolon list of NAME=path entries whose names match in any case and whose
  // blanks are trimmed. Entries without a name or a path are ignored. A name outside the LPT/COM
  // ranges gives no device at all.
  const struct {
    const char* port;
    const char* overrides;
    std::optional<std::string> device;
  } cases[] = {
      {"LPT1", "", "/dev/usb/lp0"},  // only the USB printer is there
      {"LPT3", "", "/dev/lp2"},      // both: the parallel port first
      {"LPT2", "", "/dev/lp1"},      // neither: the parallel port, whose open then fails
      {"lpt1", "", "/dev/usb/lp0"},
      {"COM1", "", "/dev/ttyS0"},
      {"COM4", "", "/dev/ttyS3"},
      {"LPT1", "LPT1=/dev/usb/lp7;COM2=/dev/ttyUSB0", "/dev/usb/lp7"},
      {"COM2", "LPT1=/dev/usb/lp7;COM2=/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"COM1", "LPT1=/dev/usb/lp7;COM2=/dev/ttyUSB0", "/dev/ttyS0"},
      {"COM2", " com2 = /dev/ttyACM0 ", "/dev/ttyACM0"},
      {"LPT1", "garbage;LPT1=;=x;LPT10=/dev/x", "/dev/usb/lp0"},  // nothing usable for LPT1
      {"LPT0", "", std::nullopt},
      {"PRN", "", std::nullopt},
      {"LPT12", "", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.port) + " / " + c.overrides);
    EXPECT_EQ(port_device(c.port, c.overrides, exists), c.device);
  }
}

// Status bytes as a parallel port reports them: busy 0x80 and error 0x08 are active low, paper
// out 0x20 and selected 0x10 active high.
TEST(ParallelStatus, ReadFromTheStatusByte) {
  const struct {
    int byte;
    PortStatus status;
  } cases[] = {
      {0xd8, PortStatus::ready},      {0x58, PortStatus::ready},  // busy printing is ready
      {0xf8, PortStatus::paper_out},  {0x38, PortStatus::paper_out},
      {0xc8, PortStatus::off_line},   {0x00, PortStatus::off_line},
      {0xd0, PortStatus::error},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.byte);
    // Example: 0x00 has the selected bit clear and also the error bit active, yet it reads as
    // off_line, so off-line is reported ahead of error.
    EXPECT_EQ(parallel_status(c.byte), c.status);
  }
}

// The serial line is set as the printer expects it, and the bytes reach it unchanged: no CR
// added before LF, no byte 26 at the end.
TEST(SerialPort, NineThousandSixHundredBaudEightNOneRaw) {
  int master = -1, slave = -1;
  char name[256];
  // openpty gives both ends of a terminal; its slave name is mapped to COM2, so open_port
  // configures and writes to this pty.
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  PortsSetting ports(std::string("COM2=") + name);
  auto sink = open_port("COM2");

  termios t{};
  // The attributes are read back from the slave after open_port has set them.
  ASSERT_EQ(::tcgetattr(slave, &t), 0);
  EXPECT_EQ(::cfgetospeed(&t), B9600);
  EXPECT_EQ(::cfgetispeed(&t), B9600);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_NE(t.c_cflag & CLOCAL, 0u);
  // With OPOST clear the line does no output processing, so LF is not turned into CR LF.
  EXPECT_EQ(t.c_oflag & OPOST, 0u);

  // The length is given because the literal holds a NUL byte. The literal is split after \x1b so
  // that "A" is not read as another hex digit.
  const std::string bytes("a\nb\r\n\x0c\x12\x1b" "A\x00\xff", 11);
  sink->write(bytes);
  sink->close();
  std::string got;
  char buf[64];
  pollfd p{master, POLLIN, 0};
  // Reads until every byte has come or a 2-second poll times out, so a split read still passes and
  // a lost byte cannot hang the test.
  while (got.size() < bytes.size() && ::poll(&p, 1, 2000) == 1) {
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  EXPECT_EQ(got, bytes);
  ::close(slave);
  ::close(master);
}

TEST(ParallelPort, WritesAsItGoesAndCannotTellTheStatusOfAFile) {
  os::testing::TempFolder folder;
  const std::string file = folder.write("lpt1");
  PortsSetting ports("LPT1=" + file + ";LPT2=" + folder / "missing/lp");

  // A regular file and a path whose folder is missing both give cannot_tell rather than a parallel
  // status.
  EXPECT_EQ(port_status("LPT1"), PortStatus::cannot_tell);
  EXPECT_EQ(port_status("LPT2"), PortStatus::cannot_tell);

  auto sink = open_port("LPT1");
  sink->write("linha 1\r\n");
  // Reading the file before close shows that each write reaches the device at once.
  std::ifstream partial(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(partial), {}), "linha 1\r\n");
  sink->write("\x0c\r");
  sink->close();
  std::ifstream whole(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(whole), {}), "linha 1\r\n\x0c\r");

  // Opening a missing device throws OutputError, whose message names both the port and the path.
  try {
    open_port("LPT2");
    ADD_FAILURE() << "a missing device opened";
  } catch (const OutputError& e) {
    EXPECT_NE(std::string(e.what()).find("LPT2"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(folder / "missing/lp"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace kx::print
