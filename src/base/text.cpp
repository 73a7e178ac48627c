/*
 * Byte-level helpers for trimming, fixed-width padding, zero-filling, ASCII case-insensitive
 * comparison, splitting and the modulo-11 check digit. The trims and split return views into the
 * caller's string, so that string must outlive them.
 */
#include "base/text.h"

#include <algorithm>

namespace kx::text {
namespace {

// Only these four bytes count as blank; form feed and vertical tab do not.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view ltrim(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view rtrim(std::string_view s) {
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view trim(std::string_view s) { return rtrim(ltrim(s)); }

std::string pad_right(std::string_view s, std::size_t width, char fill) {
  std::string out(s.substr(0, width));
  out.resize(width, fill);
  return out;
}

std::string pad_left(std::string_view s, std::size_t width, char fill) {
  // A value that is too long keeps its leftmost `width` bytes, as in pad_right: pad_left("12345",
  // 3) is "123".
  std::string_view cut = s.substr(0, width);
  return std::string(width - cut.size(), fill).append(cut);
}

char modulo_11(std::string_view digits) {
  const auto n = static_cast<int>(digits.size());
  int sum = 0;
  for (int i = 0; i < n; ++i) {
    const char c = digits[static_cast<std::size_t>(i)];
    sum += (c >= '0' && c <= '9' ? c - '0' : 0) * (n + 1 - i);
  }
  // Example: "12" weighs 1*3 + 2*2 = 7, so d = 4 and the result is '4'. A sum that is a multiple
  // of 11 gives d = 11, and one leaving 1 gives d = 10; both yield '0'.
  const int d = 11 - sum % 11;
  return static_cast<char>('0' + (d > 9 ? 0 : d));
}

std::string strzero(long n, std::size_t width) {
  std::string digits = std::to_string(n);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  for (;;) {
    std::size_t at = s.find(sep);
    // An empty input gives one empty part, and adjacent or trailing separators give empty parts:
    // "a,,b," splits into "a", "", "b", "".
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

// True for an empty string, while all_digits below is false for one.
bool is_blank(std::string_view s) { return std::all_of(s.begin(), s.end(), is_space); }

bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace kx::text
