// Writing a value through its picture mask ("@E 999,999,999.99", "@R 999.999.999-99"): the
// device takes the formatted text. Needs kx_ui linked where it is used.
#pragma once

#include <string_view>

#include "print/device.h"
#include "ui/picture.h"

namespace kx::print {

template <class Value>
void write(Device& device, const Value& value, std::string_view mask) {
  device.write(ui::transform(value, mask));
}

template <class Value>
void write_at(Device& device, int row, int col, const Value& value, std::string_view mask) {
  device.position(row, col);
  write(device, value, mask);
}

}  // namespace kx::print
