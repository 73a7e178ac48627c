/*
 * Maps printer port names to device files and writes print output straight to them. parse_port
 * accepts only LPT or COM followed by one digit 1-9. port_device applies the overrides and then
 * the default device names. open_port wraps the result in a PortSink, which opens non-blocking,
 * sets up a serial line, switches to blocking writes and throws OutputError naming port and
 * device. port_status opens the device the same way, only to read the parallel status byte.
 */
#include "print/port.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <sys/stat.h>

#include "base/cp850.h"
#include "base/text.h"
#include "print/output.h"
#include "print/system_message.h"

namespace kx::print {
namespace {

struct PortName {
  bool serial;
  int number;  // 1-9
};

// Trimmed first, so " com2 " gives {true, 2}; "LPT0", "LPT10" and "PRN" give nullopt.
std::optional<PortName> parse_port(std::string_view port) {
  port = text::trim(port);
  if (port.size() != 4 || port[3] < '1' || port[3] > '9') return std::nullopt;
  const std::string_view kind = port.substr(0, 3);
  if (!text::iequals(kind, "LPT") && !text::iequals(kind, "COM")) return std::nullopt;
  return PortName{text::iequals(kind, "COM"), port[3] - '0'};
}

[[noreturn]] void fail(std::string_view what, std::string_view port, const std::string& device,
                       int code) {
  throw OutputError(std::string(what) + " " + std::string(port) + " (" + device +
                    "): " + system_message(code));
}

constexpr int kOpenFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC;

// 9600 baud, 8 data bits, no parity, one stop bit, no modem lines; bytes pass unchanged and the
// printer may pause the output with XOFF. A device that is no terminal is left as it is.
bool set_serial_line(int fd) {
  termios t{};
  // A device that is no terminal is accepted untouched; any other tcgetattr error fails the open.
  if (::tcgetattr(fd, &t) != 0) return errno == ENOTTY || errno == EINVAL;
  ::cfmakeraw(&t);
  ::cfsetispeed(&t, B9600);
  ::cfsetospeed(&t, B9600);
  t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  // IXON turns on XON/XOFF flow control for the output.
  t.c_iflag |= IXON;
  return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

class PortSink : public ByteSink {
 public:
  PortSink(std::string port, std::string device) : port_(std::move(port)), device_(std::move(device)) {
    // Opened without waiting for a carrier or a printer, then written with waits.
    fd_ = ::open(device_.c_str(), kOpenFlags | O_NONBLOCK);
    if (fd_ < 0) fail(kCannotOpen, port_, device_, errno);
    if ((is_serial_port(port_) && !set_serial_line(fd_)) ||
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK) != 0) {
      // errno is saved because close may overwrite it.
      const int code = errno;
      ::close(fd_);
      fail(kCannotOpen, port_, device_, code);
    }
  }
  ~PortSink() override {
    if (fd_ >= 0) ::close(fd_);
  }

  void write(std::string_view bytes) override {
    if (fd_ < 0) throw std::logic_error("print output written after it was closed");
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      // A write of zero bytes makes no progress, so it is reported as EIO rather than retried
      // forever.
      if (n <= 0) fail(kCannotWrite, port_, device_, n < 0 ? errno : EIO);
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  void close() override {
    if (fd_ < 0) return;
    const int fd = fd_;
    // fd_ is cleared before close, so a close that throws leaves nothing for the destructor to
    // close again.
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) fail(kCannotWrite, port_, device_, errno);
  }

 private:
  static constexpr std::string_view kCannotOpen = "Não foi possível abrir a porta"_cp;
  static constexpr std::string_view kCannotWrite = "Erro ao enviar para a porta"_cp;
  std::string port_, device_;
  int fd_ = -1;
};

bool path_exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

std::optional<std::string> port_device(std::string_view port, std::string_view overrides,
                                       const std::function<bool(const std::string&)>& exists) {
  const auto name = parse_port(port);
  if (!name) return std::nullopt;
  std::optional<std::string> device;
  for (std::string_view entry : text::split(overrides, ';')) {
    const auto eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    const auto named = parse_port(entry.substr(0, eq));
    const std::string_view path = text::trim(entry.substr(eq + 1));
    // Later entries win: "LPT1=/dev/a;lpt1=/dev/b" gives /dev/b. Entries without "=", with an
    // empty path or with no port name are skipped.
    if (named && named->serial == name->serial && named->number == name->number && !path.empty())
      device = std::string(path);
  }
  if (device) return device;
  const std::string n = std::to_string(name->number - 1);
  if (name->serial) return "/dev/ttyS" + n;
  const std::string parallel = "/dev/lp" + n, usb = "/dev/usb/lp" + n;
  // LPT2 gives /dev/lp1. /dev/usb/lp1 is taken only when it exists and /dev/lp1 does not; when
  // neither exists, /dev/lp1 is returned and the open reports it.
  return !exists(parallel) && exists(usb) ? usb : parallel;
}

std::optional<std::string> port_device(std::string_view port) {
  const char* overrides = std::getenv(kPortsVariable);
  return port_device(port, overrides ? overrides : "", path_exists);
}

bool is_serial_port(std::string_view port) {
  const auto name = parse_port(port);
  return name && name->serial;
}

PortStatus port_status(std::string_view port) {
  const auto device = port_device(port);
  if (!device) return PortStatus::cannot_tell;
  // Without waiting: the parallel driver then opens a printer that is off or out of paper too.
  const int fd = ::open(device->c_str(), kOpenFlags | O_NONBLOCK);
  if (fd < 0) return PortStatus::cannot_tell;
  int status = 0;
  const bool asked = ::ioctl(fd, LPGETSTATUS, &status) == 0;
  ::close(fd);
  // A device that rejects LPGETSTATUS, such as a serial port, cannot tell.
  return asked ? parallel_status(status) : PortStatus::cannot_tell;
}

PortStatus parallel_status(int status_byte) {
  // Paper out is checked before off line, and off line before error.
  if (status_byte & LP_POUTPA) return PortStatus::paper_out;
  if (!(status_byte & LP_PSELECD)) return PortStatus::off_line;
  if (!(status_byte & LP_PERRORP)) return PortStatus::error;  // the error line is active low
  return PortStatus::ready;
}

std::unique_ptr<ByteSink> open_port(std::string_view port) {
  const auto device = port_device(port);
  if (!device)
    throw OutputError("Porta de impressora desconhecida: " + std::string(port));
  return std::make_unique<PortSink>(std::string(port), *device);
}

}  // namespace kx::print
