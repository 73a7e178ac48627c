/*
 * Reads and rewrites the index of declarations, and the identification copy inside a declaration
 * file. Scanner moves one cursor over a string_view, checking well-formedness as it goes and
 * throwing UnreadableIndex at the first fault. It returns views into the input, so the input must
 * outlive them. updated_index drives it over the old index: first the prolog, then the root start
 * tag, then a loop over the content. That loop tracks the open element names and copies untouched
 * byte ranges, cutting out the items of the CPFs being written. The new item tags and the root end
 * are appended last.
 */
#include "exchange/index_file.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "exchange/declaration_file.h"

namespace kx::exchange {

namespace {

constexpr std::string_view kRootEnd = "</classe>";
// Limits past which the index is unreadable: elements open at once, and characters in one name;
// they bound the `open` stack and each name scan.
constexpr std::size_t kMaxDepth = 64;
constexpr std::size_t kMaxName = 256;

[[noreturn]] void unreadable(const char* why) { throw UnreadableIndex(why); }

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool name_start(char c) { return is_letter(c) || c == '_'; }
// Names are ASCII only, and the colon is not a name character, so any prefixed name fails in
// name().
bool name_char(char c) { return name_start(c) || is_digit(c) || c == '-' || c == '.'; }

// The Char production of XML 1.0: tab, line feed and carriage return, plus ranges that leave out
// the other controls, the surrogates and U+FFFE/U+FFFF.
bool xml_char(uint32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
         (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Folds ASCII letters only; strings of different lengths never compare equal, since the
// four-iterator std::equal also compares lengths.
bool equal_nocase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

// Spans and views into the scanned text, valid only while that text lives; attribute values are
// raw, with references not expanded.
struct Tag {
  std::size_t begin = 0, end = 0;  // "<" .. past ">"
  std::string_view name;
  bool closed = false;  // "/>"
  std::vector<std::pair<std::string_view, std::string_view>> attrs;

  std::optional<std::string_view> attr(std::string_view n) const {
    for (const auto& [k, v] : attrs)
      if (k == n) return v;
    return std::nullopt;
  }
};

// A reader of the well-formed XML an index may hold: ASCII names without prefixes, UTF-8 text,
// the predefined entities and character references, comments, processing instructions and
// CDATA; no document type. Anything else is unreadable.
class Scanner {
 public:
  explicit Scanner(std::string_view s) : s_(s) {}

  std::size_t at() const { return p_; }
  bool done() const { return p_ >= s_.size(); }
  bool next_is(std::string_view t) const { return s_.substr(p_).starts_with(t); }
  void skip_spaces() {
    while (!done() && is_space(s_[p_])) ++p_;
  }

  // One character of text at the cursor, checked and passed over.
  void character() {
    const auto c = static_cast<unsigned char>(s_[p_]);
    if (c < 0x80) {
      if (!xml_char(c)) unreadable("control byte");
      ++p_;
      return;
    }
    // The lead byte gives the length: 0xC0..0xDF two, 0xE0..0xEF three, 0xF0..0xF7 four. A
    // continuation byte 0x80..0xBF gives 0 and is refused, as is a sequence that runs past the
    // end.
    const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (n == 0 || c >= 0xF8 || p_ + n > s_.size()) unreadable("not UTF-8");
    // The mask keeps the lead byte's payload bits; for C3 A9, n is 2, cp starts at 0x03 and
    // becomes 0x03 << 6 | 0x29 = 0xE9.
    uint32_t cp = c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
      const auto d = static_cast<unsigned char>(s_[p_ + k]);
      if ((d & 0xC0) != 0x80) unreadable("not UTF-8");
      cp = cp << 6 | (d & 0x3F);
    }
    // Smallest code point each length may carry, so overlong forms such as C0 80 fail; xml_char
    // then refuses surrogates and the excluded code points.
    constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || !xml_char(cp)) unreadable("not UTF-8");
    p_ += n;
  }

  // "&...;" at the cursor.
  void reference() {
    const std::size_t semi = s_.find(';', p_);
    // The body is at most 11 bytes, so a stray "&" far from any ";" fails here instead of
    // swallowing the text between them.
    if (semi == std::string_view::npos || semi - p_ > 12) unreadable("reference");
    const std::string_view body = s_.substr(p_ + 1, semi - p_ - 1);
    p_ = semi + 1;
    if (body == "lt" || body == "gt" || body == "amp" || body == "quot" || body == "apos") return;
    if (!body.starts_with('#') || body.size() < 2) unreadable("entity");
    const bool hex = body[1] == 'x';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty()) unreadable("reference");
    uint32_t cp = 0;
    for (char c : digits) {
      const int v = is_digit(c) ? c - '0'
                    : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                  : -1;
      // The check before each multiply keeps cp within uint32_t, because at most 0x10FFFF * 16 +
      // 15 is reached. Example: "&#x41;" gives 65.
      if (v < 0 || cp > 0x10FFFF) unreadable("reference");
      cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(v);
    }
    if (!xml_char(cp)) unreadable("reference");
  }

  // Character data up to the next "<" or the end.
  void text() {
    // Character data is only checked, not kept; updated_index later copies it as part of a byte
    // range.
    while (!done() && s_[p_] != '<') {
      if (s_[p_] == '&') reference();
      else if (next_is("]]>")) unreadable("]]> in text");
      else character();
    }
  }

  // Text up to `end`, which is passed over.
  std::string_view until(std::string_view end) {
    const std::size_t from = p_;
    const std::size_t stop = s_.find(end, p_);
    if (stop == std::string_view::npos) unreadable("unterminated");
    while (p_ < stop) character();
    p_ = stop + end.size();
    return s_.substr(from, stop - from);
  }

  std::string_view name() {
    const std::size_t from = p_;
    if (done() || !name_start(s_[p_])) unreadable("name");
    while (!done() && name_char(s_[p_])) ++p_;
    if (p_ - from > kMaxName) unreadable("name");
    return s_.substr(from, p_ - from);
  }

  // "<!--" ... "-->"
  void comment() {
    p_ += 4;
    // Stopping at the first "--" and then requiring ">" refuses "--" inside a comment.
    until("--");
    if (!next_is(">")) unreadable("comment");
    ++p_;
  }

  // "<?" target ... "?>"; the XML declaration only where the caller reads it.
  void instruction() {
    p_ += 2;
    const std::string_view target = name();
    // Any case of "xml" is refused here; the declaration is read only by declaration(), at the
    // start of the index.
    if (equal_nocase(target, "xml")) unreadable("misplaced XML declaration");
    if (next_is("?>")) {
      p_ += 2;
      return;
    }
    // After the target comes "?>" or a blank before the data: "<?a?>" and "<?a b?>" pass, "<?a/?>"
    // fails.
    if (done() || !is_space(s_[p_])) unreadable("instruction");
    until("?>");
  }

  // "<![CDATA[" ... "]]>"
  void cdata() {
    p_ += 9;
    until("]]>");
  }

  // ` name="value"` or "name='value'" at the cursor (blanks before it passed over).
  std::pair<std::string_view, std::string_view> attribute() {
    const std::string_view key = name();
    skip_spaces();
    if (!next_is("=")) unreadable("attribute");
    ++p_;
    skip_spaces();
    if (done() || (s_[p_] != '"' && s_[p_] != '\'')) unreadable("attribute value");
    const char quote = s_[p_++];
    const std::size_t from = p_;
    while (!done() && s_[p_] != quote) {
      if (s_[p_] == '<') unreadable("< in attribute");
      if (s_[p_] == '&') reference();
      else character();
    }
    if (done()) unreadable("attribute value");
    return {key, s_.substr(from, p_++ - from)};
  }

  // Attributes, each after at least one blank, up to one of `ends` (left at the cursor).
  std::vector<std::pair<std::string_view, std::string_view>> attributes(
      std::initializer_list<std::string_view> ends) {
    std::vector<std::pair<std::string_view, std::string_view>> out;
    for (;;) {
      const std::size_t before = p_;
      skip_spaces();
      if (std::any_of(ends.begin(), ends.end(), [&](std::string_view e) { return next_is(e); }))
        return out;
      // An attribute with no blank before it, as in `a="1"b="2"`, is refused because the cursor
      // did not move.
      if (p_ == before) unreadable("attribute");
      const auto a = attribute();
      if (std::any_of(out.begin(), out.end(), [&](const auto& o) { return o.first == a.first; }))
        unreadable("attribute twice");
      out.push_back(a);
    }
  }

  // A start tag at the cursor ("<" and a name).
  Tag start_tag() {
    Tag t;
    t.begin = p_++;
    t.name = name();
    t.attrs = attributes({"/>", ">"});
    // attributes() left the cursor at "/>" or ">", so stepping 2 or 1 passes exactly the tag's
    // end.
    t.closed = next_is("/>");
    p_ += t.closed ? 2 : 1;
    t.end = p_;
    return t;
  }

  // "</" name spaces ">"
  std::string_view end_tag() {
    p_ += 2;
    const std::string_view n = name();
    skip_spaces();
    if (!next_is(">")) unreadable("end tag");
    ++p_;
    return n;
  }

  // The XML declaration at the cursor: version 1.0, encoding UTF-8 when given.
  void declaration() {
    p_ += 5;
    const auto a = attributes({"?>"});
    p_ += 2;
    std::size_t k = 0;
    const auto take = [&](std::string_view key) {
      // take consumes the next attribute only when it has the expected name. An unknown or
      // out-of-order one stays unconsumed and the count check fails, so version, standalone,
      // encoding is refused. A missing version gives nullopt, which differs from "1.0".
      return k < a.size() && a[k].first == key ? std::optional(a[k++].second) : std::nullopt;
    };
    if (take("version") != "1.0") unreadable("version");
    if (const auto e = take("encoding"); e && !equal_nocase(*e, "UTF-8")) unreadable("encoding");
    if (const auto x = take("standalone"); x && x != "yes" && x != "no") unreadable("standalone");
    if (k != a.size()) unreadable("declaration");
  }

  // Blanks, comments and processing instructions outside the root.
  void misc() {
    for (;;) {
      skip_spaces();
      if (next_is("<!--")) comment();
      else if (next_is("<?")) instruction();
      else return;
    }
  }

 private:
  std::string_view s_;
  std::size_t p_ = 0;
};

std::string root_start(std::string_view class_name, std::string_view last_name,
                       std::string_view last_value) {
  return "<classe xmlns=\"" + std::string(kDeclarationNamespace) + "\" classeJava=\"" +
         std::string(class_name) + "\" " + std::string(last_name) + "=\"" +
         std::string(last_value) + "\">";
}

// The tags of `items`, the last of each CPF only.
std::string item_tags(const std::vector<IndexItem>& items) {
  std::string out;
  // Quadratic in the number of items. A tag is written only when no later item has its CPF, so
  // CPFs A, B, A write B and then the second A.
  for (std::size_t i = 0; i < items.size(); ++i) {
    const bool later = std::any_of(items.begin() + static_cast<std::ptrdiff_t>(i) + 1, items.end(),
                                   [&](const IndexItem& x) { return x.cpf == items[i].cpf; });
    if (!later) out += items[i].tag;
  }
  return out;
}

bool listed(const std::vector<IndexItem>& items, std::string_view cpf) {
  return std::any_of(items.begin(), items.end(), [&](const IndexItem& x) { return x.cpf == cpf; });
}

}  // namespace

std::string updated_index(const std::optional<std::string_view>& old,
                          const std::vector<IndexItem>& items, std::string_view saved_at) {
  if (!old) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" +
           root_start("serpro.ppgd.irpf.DeclaracaoIRPF", "dataHoraSalvamento", saved_at) +
           item_tags(items) + std::string(kRootEnd);
  }
  const std::string_view s = *old;
  Scanner in(s);
  if (in.next_is("\xEF\xBB\xBF")) in.character();  // a byte-order mark stays in the kept head
  // The declaration is taken only when "<?xml" is followed by a blank; "<?xml-stylesheet" goes to
  // misc() as an ordinary instruction.
  if (in.next_is("<?xml") && in.at() + 5 < s.size() && is_space(s[in.at() + 5])) in.declaration();
  in.misc();
  if (!in.next_is("<") || in.next_is("</") || in.next_is("<!")) unreadable("no root");
  const Tag root = in.start_tag();
  if (root.name != "classe") unreadable("root is not classe");
  // An empty root "<classe .../>" loses its last two bytes and gets ">", which opens it; anything
  // after it in the old index is not kept.
  if (root.closed) {
    return std::string(s.substr(0, root.end - 2)) + ">" + item_tags(items) + std::string(kRootEnd);
  }

  std::string kept(s.substr(0, root.end));
  std::size_t copy_from = root.end;
  // Names of the open elements, root first; each end tag must match the top, and a size of 1 means
  // directly inside the root.
  std::vector<std::string_view> open{root.name};
  bool dropping = false;  // inside an item of the CPFs, which ends at the next return to depth 1
  for (;;) {
    in.text();
    if (in.done()) unreadable("root not closed");
    const std::size_t tag_begin = in.at();
    if (in.next_is("</")) {
      if (in.end_tag() != open.back()) unreadable("end tag does not match");
      open.pop_back();
      if (open.empty()) {
        // Bytes from the last kept point up to the root's end tag are kept, blanks included; the
        // end tag itself is written again after the new items.
        kept.append(s.substr(copy_from, tag_begin - copy_from));
        break;
      }
      if (open.size() == 1 && dropping) {
        copy_from = in.at();
        dropping = false;
      }
    } else if (in.next_is("<!--")) {
      in.comment();
    } else if (in.next_is("<![CDATA[")) {
      in.cdata();
    } else if (in.next_is("<!")) {
      unreadable("declaration inside the root");
    } else if (in.next_is("<?")) {
      in.instruction();
    } else {
      const Tag t = in.start_tag();
      const auto cpf = t.attr("cpf");
      // Only direct children of the root named item whose raw cpf attribute equals an item's cpf
      // byte for byte are cut; while dropping, the depth is above 1, so nested tags never match.
      if (open.size() == 1 && t.name == "item" && cpf && listed(items, *cpf)) {
        std::size_t from = t.begin;
        while (from > copy_from && is_space(s[from - 1])) --from;
        kept.append(s.substr(copy_from, from - copy_from));
        if (t.closed) copy_from = t.end;
        else dropping = true;
      }
      if (!t.closed) open.push_back(t.name);
      if (open.size() > kMaxDepth) unreadable("too deep");
    }
  }
  return kept + item_tags(items) + std::string(kRootEnd);
}

std::string rebuilt_index(const std::vector<std::string>& item_tags) {
  std::string out = root_start("serpro.ppgd.irpf.ColecaoIdDeclaracao", "tipoItens",
                               "serpro.ppgd.irpf.IdentificadorDeclaracao");
  for (const auto& t : item_tags) out += t;
  return out + std::string(kRootEnd);
}

std::optional<std::string> identification_copy(std::string_view file) {
  constexpr std::string_view kCopy = "<copiaIdentificador";
  // A match counts only when the name ends there, at a blank, "/" or ">", so a longer name with
  // the same start is passed over.
  for (std::size_t at = file.find(kCopy); at != std::string_view::npos;
       at = file.find(kCopy, at + 1)) {
    const std::size_t after = at + kCopy.size();
    if (after < file.size() && !is_space(file[after]) && file[after] != '/' && file[after] != '>')
      continue;
    // The first full match is scanned as a tag, so a malformed one throws UnreadableIndex to the
    // caller. t.end counts from the match, so t.end - kCopy.size() runs from just after the name
    // to past the tag's end.
    Scanner in(file.substr(at));
    const Tag t = in.start_tag();
    return std::string(file.substr(after, t.end - kCopy.size()));
  }
  return std::nullopt;
}

std::optional<std::string> with_identification_copy(std::string_view file,
                                                    std::string_view copy_tag) {
  // Only the last "</classe>" is replaced, and anything after it is dropped.
  const std::size_t at = file.rfind(kRootEnd);
  if (at == std::string_view::npos) return std::nullopt;
  return std::string(file.substr(0, at)) + std::string(copy_tag) + std::string(kRootEnd);
}

}  // namespace kx::exchange
