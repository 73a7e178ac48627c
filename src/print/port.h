// Printer ports: the device behind "LPT1" or "COM2", the parallel printer's status, and a sink
// writing to the port as the output goes.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "print/device_sink.h"

namespace kx::print {

inline constexpr const char* kPortsVariable = "KAPRIX_PORTS";

// The device of `port` ("LPT1".."LPT9", "COM1".."COM9", any case): the entry of `overrides`
// ("LPT1=/dev/usb/lp0;COM2=/dev/ttyUSB0") when it names the port, else LPTn is /dev/lp(n-1),
// or /dev/usb/lp(n-1) when only that one `exists`, and COMn is /dev/ttyS(n-1). nullopt for a
// name that is no port.
std::optional<std::string> port_device(std::string_view port, std::string_view overrides,
                                       const std::function<bool(const std::string&)>& exists);
// The same with KAPRIX_PORTS and the devices present.
std::optional<std::string> port_device(std::string_view port);

bool is_serial_port(std::string_view port);

// What a parallel printer says of itself. A device that is not a parallel port, or cannot be
// asked, cannot tell.
enum class PortStatus { ready, off_line, paper_out, error, cannot_tell };
PortStatus port_status(std::string_view port);
// The status byte of a parallel port (LPGETSTATUS) read as the printer's state.
PortStatus parallel_status(int status_byte);

// Opens `port` for printing: a serial port is set to 9600 baud, 8 data bits, no parity, one stop
// bit, the bytes passed unchanged. Bytes are written as they come and nothing is added on close.
// Throws OutputError naming the port and its device when it cannot be opened or written.
std::unique_ptr<ByteSink> open_port(std::string_view port);

}  // namespace kx::print
