// The declaration file's XML, written byte for byte: no line breaks but the one after the XML
// declaration, no indentation, one blank before each attribute, and the last attribute of a
// start tag carrying its end (">" with children, "/>" without).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kx::exchange {

class XmlWriter {
 public:
  // `<?xml version="1.0" encoding="UTF-8"?>` and CR LF.
  void declaration();
  // "<name"; attributes follow, then open() or close().
  void start(std::string_view name);
  // ` name="value"`. The value is already in its written form: 7-bit text without a double
  // quote, "&" or "<" (std::logic_error otherwise, so no value can break the document).
  void attr(std::string_view name, std::string_view value);
  void open() { out_ += '>'; }
  void close() { out_ += "/>"; }
  // "</name>".
  void end(std::string_view name);
  // Bytes written as they are (the fixed pieces with their deliberate blanks).
  void raw(std::string_view bytes) { out_.append(bytes); }

  const std::string& bytes() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

}  // namespace kx::exchange
