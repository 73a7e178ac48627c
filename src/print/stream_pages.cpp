#include "print/stream_pages.h"

#include <algorithm>

#include "base/text.h"

namespace kx::print {

namespace {

constexpr char kLineFeed = 10;
constexpr char kFormFeed = 12;
constexpr char kReturn = 13;
constexpr char kDoubleWidthOn = 14;   // SO
constexpr char kCondensed = 15;       // SI
constexpr char kNormal = 18;          // DC2
constexpr char kDoubleWidthOff = 20;  // DC4
constexpr char kEndOfFile = 26;
constexpr char kEscape = 27;

bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

// The parameter bytes after ESC and a command letter; a command not listed takes none.
struct EscapeCommand {
  char command;
  std::size_t parameters;
};
constexpr EscapeCommand kEscapeCommands[] = {
    {'W', 1}, {'!', 1}, {'-', 1}, {'l', 1}, {'Q', 1}, {'J', 1}, {'3', 1}, {'A', 1},
    {'x', 1}, {'k', 1}, {'p', 1}, {'C', 1}, {'U', 1}, {'S', 1}, {'w', 1},
};

// The length of the control sequence starting with the escape byte at `stream[at]`: ESC and a
// command with its parameters, or a PCL sequence (ESC & ( ) * %) up to its capital letter.
std::size_t escape_length(std::string_view stream, std::size_t at) {
  std::size_t end = at + 1;
  if (end == stream.size()) return 1;
  const char command = stream[end++];
  if (std::string_view("&()*%").find(command) != std::string_view::npos) {
    while (end < stream.size() && !is_control(stream[end])) {
      const char c = stream[end++];
      if (c >= '@' && c <= '^') break;
    }
    return end - at;
  }
  for (const EscapeCommand& e : kEscapeCommands) {
    if (e.command != command) continue;
    // ESC C NUL n sets the page length in inches.
    const bool inches = command == 'C' && end < stream.size() && stream[end] == 0;
    end += e.parameters + (inches ? 1 : 0);
    break;
  }
  return std::min(end, stream.size()) - at;
}

// Builds the pages as the bytes come.
class Printer {
 public:
  void write(char c) {
    if (c == ' ' && column_ >= line().text.size()) {
      ++column_;  // a blank past the text only moves the head
      return;
    }
    StreamLine& l = line();
    if (l.text.empty()) l.pitch = double_width_ ? Pitch::double_width : base_;
    if (column_ >= l.text.size()) l.text.resize(column_ + 1, ' ');
    if (c != ' ') l.text[column_] = c;
    ++column_;
  }
  void carriage_return() { column_ = 0; }
  void line_feed() {
    end_line();
    ++row_;
  }
  void form_feed() {
    end_line();
    close_page();
    pages_.emplace_back();
    row_ = 0;
  }
  void select(Pitch base) { base_ = base; }
  void double_width(bool on) { double_width_ = on; }

  std::vector<StreamPage> finish() {
    end_line();
    close_page();
    const StreamPage& last = pages_.back();
    if (std::all_of(last.begin(), last.end(), [](const StreamLine& l) { return l.text.empty(); }))
      pages_.pop_back();
    return std::move(pages_);
  }

 private:
  StreamLine& line() {
    StreamPage& page = pages_.back();
    if (page.size() <= row_) page.resize(row_ + 1);
    return page[row_];
  }
  void end_line() {
    double_width_ = false;
    column_ = 0;
  }
  void close_page() {
    StreamPage& page = pages_.back();
    for (StreamLine& l : page) l.text.resize(text::rtrim(l.text).size());
    while (!page.empty() && page.back().text.empty()) page.pop_back();
  }

  std::vector<StreamPage> pages_ = {StreamPage{}};
  std::size_t row_ = 0;
  std::size_t column_ = 0;
  Pitch base_ = Pitch::normal;
  bool double_width_ = false;
};

}  // namespace

std::vector<StreamPage> stream_pages(std::string_view stream) {
  Printer printer;
  for (std::size_t at = 0; at < stream.size(); ++at) {
    const char c = stream[at];
    switch (c) {
      case kEndOfFile: return printer.finish();
      case kReturn: printer.carriage_return(); break;
      case kLineFeed: printer.line_feed(); break;
      case kFormFeed: printer.form_feed(); break;
      case kNormal: printer.select(Pitch::normal); break;
      case kCondensed: printer.select(Pitch::condensed); break;
      case kDoubleWidthOn: printer.double_width(true); break;
      case kDoubleWidthOff: printer.double_width(false); break;
      case kEscape: {
        // ESC SI, ESC SO and ESC W n select the pitch as their single-byte forms do.
        const std::string_view sequence = stream.substr(at, escape_length(stream, at));
        if (sequence.size() > 1 && sequence[1] == kCondensed) printer.select(Pitch::condensed);
        if (sequence.size() > 1 && sequence[1] == kDoubleWidthOn) printer.double_width(true);
        if (sequence.size() == 3 && sequence[1] == 'W') printer.double_width(sequence[2] == 1 || sequence[2] == '1');
        at += sequence.size() - 1;
        break;
      }
      default:
        if (!is_control(c)) printer.write(c);
    }
  }
  return printer.finish();
}

std::string without_final_form_feed(std::string_view stream) {
  std::string out(stream);
  const std::string_view printed = stream.substr(0, stream.find(kEndOfFile));
  const std::size_t last = printed.find_last_not_of(" \r\n");
  if (last != std::string_view::npos && printed[last] == kFormFeed) out.erase(last, 1);
  return out;
}

}  // namespace kx::print
