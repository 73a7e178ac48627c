/*
 * Turns a key script into a list of events and waits. parse_key_script collects plain text as
 * UTF-8 up to each "<" and converts it to CP850 key events. It hands each bracketed tag to
 * parse_tag, which reads a command word with its numbers or else looks the tag up as a key name.
 */
#include "ui/key_script.h"

#include <charconv>

#include "base/cp850.h"
#include "base/text.h"
#include "ui/keys.h"

namespace kx::ui {
namespace {

bool parse_int(std::string_view s, int64_t& out) {
  s = text::trim(s);
  // The whole trimmed text must be one integer, so "12x" and "" both fail.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// "a<sep>b[<sep>c]" into up to three numbers.
bool parse_numbers(std::string_view s, char sep, std::vector<int64_t>& out) {
  // Values are appended to out, which the caller passes empty. One part that is not a whole number
  // fails the list.
  for (auto part : text::split(s, sep)) {
    int64_t v;
    if (!parse_int(part, v)) return false;
    out.push_back(v);
  }
  return !out.empty();
}

ScriptItem parse_tag(std::string_view tag) {
  auto fail = [&]() -> ScriptItem { throw ScriptError("unknown key in script: <" + std::string(tag) + ">"); };
  auto word = [&](std::string_view w) {
    // The word must be followed by a space and at least one more character, matched without case.
    // So "Wait" alone and "Waiting" are not commands.
    return tag.size() > w.size() && text::iequals(tag.substr(0, w.size() + 1), std::string(w) + " ");
  };
  std::vector<int64_t> n;
  if (text::iequals(tag, "Tick")) return ScriptWait{1000};
  if (word("Wait")) {
    // Negative waits are rejected.
    if (!parse_numbers(tag.substr(5), ',', n) || n.size() != 1 || n[0] < 0) return fail();
    return ScriptWait{n[0]};
  }
  if (word("Menu")) {
    if (!parse_numbers(tag.substr(5), ',', n) || n.size() != 1) return fail();
    return Event::menu(static_cast<int>(n[0]));
  }
  if (word("Click")) {
    if (!parse_numbers(tag.substr(6), ',', n) || n.size() < 2 || n.size() > 3) return fail();
    // The button is 1 unless a third number is given.
    return Event::click(static_cast<int>(n[0]), static_cast<int>(n[1]),
                        n.size() == 3 ? static_cast<int>(n[2]) : 1);
  }
  // The text runs to the first ">", so pasted text cannot contain ">".
  if (word("Paste")) return Event::paste(cp850::from_utf8(tag.substr(6)));
  if (word("Resize")) {
    if (!parse_numbers(tag.substr(7), 'x', n) || n.size() != 2) return fail();
    return Event::resize(static_cast<int>(n[0]), static_cast<int>(n[1]));
  }
  // Key names are tried only after the command words, so a malformed "Wait x" fails instead of
  // being looked up as a name.
  if (auto code = key::from_name(tag)) return Event::key(*code);
  return fail();
}

}  // namespace

std::vector<ScriptItem> parse_key_script(std::string_view script) {
  std::vector<ScriptItem> out;
  std::string plain;
  auto flush_plain = [&] {
    // Called before each tag, so keys and tags keep the script's order. Each CP850 byte becomes
    // the key of its byte value.
    for (unsigned char c : cp850::from_utf8(plain)) out.emplace_back(Event::key(c));
    plain.clear();
  };
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '<') {
      plain += script[i];
      continue;
    }
    if (i + 1 < script.size() && script[i + 1] == '<') {
      plain += '<';
      ++i;
      continue;
    }
    auto close = script.find('>', i + 1);
    // A lone ">" in plain text is just a key, but every "<" must be closed.
    if (close == std::string_view::npos) throw ScriptError("script has '<' without '>'");
    flush_plain();
    out.push_back(parse_tag(script.substr(i + 1, close - i - 1)));
    i = close;
  }
  flush_plain();
  return out;
}

}  // namespace kx::ui
