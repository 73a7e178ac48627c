/*
 * Appends every piece to one buffer in call order, so the caller must follow start with
 * attributes, then open or close, and pair each open with end.
 */
#include "exchange/xml_writer.h"

namespace kx::exchange {

void XmlWriter::declaration() { out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"; }

void XmlWriter::start(std::string_view name) {
  out_ += '<';
  out_.append(name);
}

void XmlWriter::attr(std::string_view name, std::string_view value) {
  for (const char c : value) {
    const auto b = static_cast<unsigned char>(c);
    // All bytes are checked before any append, so a refused value leaves the buffer unchanged.
    if (b < 0x20 || b > 0x7e || c == '"' || c == '&' || c == '<')
      throw std::logic_error("attribute " + std::string(name) + " holds a byte XML cannot take");
  }
  out_ += ' ';
  out_.append(name);
  out_ += "=\"";
  out_.append(value);
  out_ += '"';
}

void XmlWriter::end(std::string_view name) {
  out_ += "</";
  out_.append(name);
  out_ += '>';
}

}  // namespace kx::exchange
