/*
 * Turns the bytes of a declaration file into a DecFile or the first Refusal, and reads just the
 * opening lines for the folder scan. read_dec splits the bytes into lines, reads the first line
 * with the header or draft header layout, and requires record 16 next. It then builds a Record for
 * each line whose two-character type has a layout, checks its fields before keeping it, and stops
 * at "T9". read_header uses the same line splitting and layouts but refuses nothing: an unknown
 * year reads as 0.
 */
#include "exchange/dec_reader.h"

#include "base/cp850.h"
#include "base/text.h"

namespace kx::exchange::dec {

namespace {

constexpr std::string_view kSecondLine =
    "Leiaute diferente do esperado.Não é possível converter"_cp;

// The lines of a file: LF ends a line (a CR before it is dropped), a last line without one is
// read, a NUL ends the file.
std::vector<std::string_view> lines_of(std::string_view bytes) {
  // Everything from the first NUL on is dropped; with no NUL, find gives npos and the whole input
  // is kept.
  bytes = bytes.substr(0, bytes.find('\0'));
  std::vector<std::string_view> lines;
  // A final LF adds no empty line, but empty lines in the middle are kept: "a\n\nb" gives "a", ""
  // and "b".
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
  }
  return lines;
}

std::string_view type_of(std::string_view line) { return line.substr(0, 2); }

// Ten digits followed by their two check digits; 12 blanks for a number not given.
std::string receipt_number(const std::string& ten) {
  // All blanks give 12 blanks. Otherwise a check digit is added, and the second one is computed
  // over the ten digits plus the first.
  if (ten.find_first_not_of(' ') == std::string::npos) return std::string(12, ' ');
  std::string out = ten;
  out += text::modulo_11(out);
  out += text::modulo_11(out);
  return out;
}

// The bytes of a value in a message: control characters shown as '?'.
std::string shown(std::string value) {
  for (char& c : value)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return value;
}

// Why a field of `record` does not read, "" when it reads.
std::string fault(const Record& record, const Field& field) {
  std::string what;
  const std::string raw = record.raw(field.name);
  // Only dates and numeric readings can fault here; text, converted and flag fields always pass.
  if (field.reading == Reading::date) {
    if (!read_date(raw)) what = "data inválida"_cp;
  } else if (field.reading == Reading::amount || field.reading == Reading::signed_amount ||
             field.reading == Reading::number) {
    if (!read_number(field, raw)) what = "valor inválido"_cp;
  }
  if (what.empty()) return what;
  return "campo " + std::string(field.name) + " (" + std::to_string(field.from) + "-" +
         std::to_string(field.to) + ") com " + what + ": \"" + shown(raw) + "\"";
}

std::optional<Refusal> check(const Record& record) {
  for (const Field& field : record.layout().fields) {
    // Fields the layout does not give for this record's year are skipped.
    if (find_field(record.layout(), field.name, record.year()) != &field) continue;
    if (std::string why = fault(record, field); !why.empty())
      return Refusal{record.line(), std::string(record.type().size() == 2 ? record.type() : ""),
                     why};
  }
  return std::nullopt;
}

Record header_record(std::string_view line, bool draft) {
  return Record(*find_layout(draft ? "draft header" : "header"), 1, std::string(line), 0);
}

}  // namespace

std::string Refusal::text() const {
  // Refusal{3, "16", "x"} gives "linha 3, registro 16: x".
  if (line == 0) return reason;
  std::string out = "linha " + std::to_string(line);
  if (!type.empty()) out += ", registro " + type;
  return out + ": " + reason;
}

std::vector<const Record*> DecFile::of(std::string_view type) const {
  std::vector<const Record*> out;
  for (const Record& r : records)
    if (r.type() == type) out.push_back(&r);
  return out;
}

std::variant<DecFile, Refusal> read_dec(std::string_view bytes, bool draft) {
  const std::vector<std::string_view> lines = lines_of(bytes);
  if (lines.empty()) return Refusal{0, "", "arquivo vazio"};
  DecFile file;
  file.draft = draft;
  {
    const Record header = header_record(lines[0], draft);
    const std::string year = header.raw("year");
    if (year != "2014" && year != "2015")
      return Refusal{1, "",
                     std::string("exercício \""_cp) + shown(year) +
                         std::string("\" não é 2014 nem 2015"_cp)};
    // A draft's year is always 2015 once its header says 2014 or 2015, and its header fields are
    // not checked.
    file.year = draft ? 2015 : std::stoi(year);
    if (draft) {
      file.key = header.raw("key") + "    ";
      file.receipt = file.receipt_before = std::string(12, ' ');
    } else {
      if (auto refusal = check(header)) return *refusal;
      file.key = header.raw("key");
      file.kind = header.raw("kind");
      file.delivery = header.raw("delivery");
      file.receipt = receipt_number(header.raw("receipt"));
      file.receipt_before = receipt_number(header.raw("receipt_before"));
    }
  }
  const std::size_t first = draft ? 2 : 1;
  if (lines.size() <= first || type_of(lines[first]) != "16")
    return Refusal{static_cast<int>(first) + 1,
                   std::string(lines.size() <= first ? "" : type_of(lines[first])),
                   std::string(kSecondLine)};
  for (std::size_t i = first; i < lines.size(); ++i) {
    const std::string_view type = type_of(lines[i]);
    // "T9" ends the reading; lines after it are never looked at.
    if (type == "T9") return file;
    const RecordLayout* layout = find_layout(type);
    // Unknown types, and layouts whose names are not two characters like the header ones, only
    // count as skipped.
    if (!layout || layout->type.size() != 2) {
      ++file.skipped;
      continue;
    }
    Record record(*layout, static_cast<int>(i) + 1, std::string(lines[i]), file.year);
    if (auto refusal = check(record)) return *refusal;
    file.records.push_back(std::move(record));
  }
  return Refusal{0, "", "arquivo incompleto: falta o registro T9"};
}

std::optional<DecHeader> read_header(std::string_view first_lines, bool draft) {
  const std::vector<std::string_view> lines = lines_of(first_lines);
  if (lines.empty()) return std::nullopt;
  const Record header = header_record(lines[0], draft);
  DecHeader h;
  const std::string start = header.raw("key").substr(0, 8);
  h.key = draft ? start + "    " : header.raw("key");
  const std::string year = header.raw("year");
  // An unknown year gives 0 and leaves tipo empty.
  h.year = year == "2014" ? 2014 : year == "2015" ? 2015 : 0;
  if (h.year) h.tipo = draft && h.year == 2015 ? start : start + year;
  if (draft) {
    h.word = "RASCU";
  } else {
    const std::string delivery = header.raw("delivery");
    h.word = delivery == "2421"   ? "Final"
             : delivery == "2420" ? "Saida"
                                  : header.raw("key").substr(0, 5);
  }
  const std::size_t second = draft ? 2 : 1;
  // CPF and name are read only when the line right after the header is record 16; otherwise they
  // stay empty.
  if (lines.size() > second && type_of(lines[second]) == "16") {
    const Record id(*find_layout("16"), static_cast<int>(second) + 1, std::string(lines[second]),
                    0);
    h.cpf = id.raw("CPF");
    h.name = id.raw("NOMECONTR");
  }
  return h;
}

}  // namespace kx::exchange::dec
