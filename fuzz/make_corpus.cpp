// Writes the seed corpus of the fuzz targets: make_corpus <folder> fills <folder>/dbf,
// <folder>/memo and <folder>/index with small files made by the engine, and with the damaged
// forms a killed writer or another program leaves; <folder>/keys with what terminals send;
// <folder>/dec with declaration files of the official program made by the tests' writer.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/clock.h"
#include "base/cp850.h"
#include "dec_writer.h"
#include "exchange/dec_layout.h"
#include "fixture.h"

namespace {

using namespace kx;
namespace fs = std::filesystem;

// Returns the whole file as bytes; a file that cannot be opened yields an empty string.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates the folder on each call and truncates any file of the same name.
void put(const fs::path& folder, const std::string& name, const std::string& bytes) {
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << bytes;
}

// Reads a little-endian 32-bit value at byte `at`. Each byte goes through uint8_t so a negative
// char does not sign-extend, and the top byte is widened to uint32_t before its shift by 24.
uint32_t le32(const std::string& b, size_t at) {
  return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
         static_cast<uint8_t>(b[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

// Writes v little-endian over the four bytes at `at`, which must already exist.
void set_le32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

// Builds a table in the scratch folder whose field values follow the record number, then returns
// only the .DBF bytes, without any memo file.
std::string made_table(const fuzz::Scratch& s, const std::string& name, const dbf::Schema& schema,
                       int rows, bool delete_some) {
  const std::string path = s.path(name);
  dbf::Table::create(path, schema);
  dbf::Table t = dbf::Table::open(path, {dbf::OpenMode::exclusive}, system_clock());
  for (int n = 0; n < rows; ++n) {
    t.append_blank();
    for (const dbf::Field& f : schema.fields()) {
      const std::string_view ref(f.name);
      switch (f.type) {
        // Odd records get the longer accented name, even records the short one.
        case dbf::FieldType::character: t.set_text(ref, n % 2 ? "Conceição" : "Zé"); break;
        // The stored value is n * 1234 - 500 in units of the field's last decimal; for VALOR,
        // record 0 is -5.00 and record 2 is 19.68.
        case dbf::FieldType::numeric: t.set_number(ref, Decimal::raw(n * 1234 - 500, f.decimals)); break;
        // The date moves back one day per record from 28 February 2014, which keeps the day at 1
        // or more for up to 28 records.
        case dbf::FieldType::date: t.set_date(ref, *Date::from_ymd(2014, 2, 28 - n)); break;
        case dbf::FieldType::logical: t.set_logical(ref, n % 2); break;
        // The memo grows by 40 characters per record, so record 0 has an empty memo.
        case dbf::FieldType::memo: t.set_memo(ref, std::string(n * 40, 'm')); break;
      }
    }
    t.commit();
    // Deletion comes after the commit, so the record is written first; records 1, 4, 7 and so on
    // are deleted, which in EVERY.DBF's three records is only record 1.
    if (delete_some && n % 3 == 1) t.delete_record();
  }
  t.close();
  return read_file(path);
}

void dbf_seeds(const fs::path& out) {
  const fuzz::Scratch s;
  const dbf::Schema every({{"NOME", dbf::FieldType::character, 30},
                           {"VALOR", dbf::FieldType::numeric, 14, 2},
                           {"DATA", dbf::FieldType::date, 8},
                           {"ATIVO", dbf::FieldType::logical, 1},
                           {"OBS", dbf::FieldType::memo, 10},
                           {"LONGO", dbf::FieldType::character, 512}});
  const std::string table = made_table(s, "EVERY.DBF", every, 3, true);
  put(out, "every_type", table);
  const dbf::Schema plain({{"CPF", dbf::FieldType::character, 11},
                           {"N", dbf::FieldType::numeric, 5}});
  const std::string small = made_table(s, "PLAIN.DBF", plain, 4, false);
  put(out, "plain", small);
  put(out, "empty", made_table(s, "EMPTY.DBF", plain, 0, false));
  // What a killed append leaves: a record written, the count not yet moved.
  std::string trailing = small;
  // Inserts 17 bytes, a PLAIN record's length (the flag byte plus 11 + 5), before the file's last
  // byte and leaves the header count unchanged; a table of 40 bytes or fewer gets nothing
  // inserted.
  trailing.insert(trailing.size() - 1, std::string(small.size() > 40 ? 17 : 0, 'Z'));
  put(out, "killed_append", trailing);
  // A count beyond the records in the file.
  std::string short_file = small;
  // Bytes 4 to 7 of a DBF header hold the record count, so adding 3 claims three records the file
  // does not hold.
  set_le32(short_file, 4, le32(small, 4) + 3);
  put(out, "count_beyond_file", short_file);
  // Cutting at 40 bytes ends the file inside the first field descriptor, which follows the 32-byte
  // header.
  put(out, "truncated_header", small.substr(0, 40));
  std::string dbase3 = small;
  // Version byte 0x83 marks dBase III with a memo file, on a table that has no memo field.
  dbase3[0] = static_cast<char>(0x83);
  put(out, "dbase3_memo_flag", dbase3);
}

void memo_seeds(const fs::path& out) {
  const fuzz::MemoFixture& m = fuzz::memo_fixture();
  // The memo seeds start with a byte: 0 for the FPT seeds and 1 for the DBT seed below.
  put(out, "fpt", std::string(1, '\0') + m.fpt);
  put(out, "fpt_truncated", std::string(1, '\0') + m.fpt.substr(0, m.fpt.size() / 2));
  // A DBT with the same texts at the same block numbers (blocks of 512 bytes, ended by 1A 1A).
  const fuzz::Scratch s;
  fuzz::write_memo_table(s, true);
  s.write("MEMO.FPT", m.fpt);
  dbf::Table t = dbf::Table::open(s.path(fuzz::kMemoTable), {dbf::OpenMode::read_only},
                                  system_clock());
  // Block 0 holds the DBT header, so texts start at block 1, at byte 512.
  std::string dbt(512, '\0');
  for (t.go_top(); !t.eof(); t.skip()) {
    for (const char* name : {"NOTA", "OUTRA"}) {
      const std::string_view raw = t.record().raw(t.field(name));
      // The record's memo pointer is read as decimal text; blocks outside 1 to 64 are skipped,
      // which bounds the file's size.
      const long block = std::strtol(std::string(raw).c_str(), nullptr, 10);
      if (block < 1 || block > 64) continue;
      std::string text;
      try {
        text = t.get_memo(name) + "\x1a\x1a";
      } catch (const dbf::TableError&) {
        continue;  // one of the pointers no memo file satisfies
      }
      // Block b starts at byte b * 512, and the string grows to fit the text and its two closing
      // bytes.
      const size_t at = static_cast<size_t>(block) * 512;
      if (dbt.size() < at + text.size()) dbt.resize(at + text.size(), '\0');
      dbt.replace(at, text.size(), text);
    }
  }
  // The header's first four bytes get the next free block: a 20-byte text at block 1 makes 532
  // bytes, so 532 / 512 + 1 = 2.
  set_le32(dbt, 0, static_cast<uint32_t>(dbt.size() / 512 + 1));
  put(out, "dbt", std::string(1, '\1') + dbt);
}

void index_seeds(const fs::path& out) {
  const fuzz::Scratch s;
  fuzz::write_indexed_table(s);
  const std::string table_path = s.path(fuzz::kIndexedTable);
  int n = 0;
  for (const char* expr : fuzz::kIndexExprs) {
    const std::string file = s.path("I" + std::to_string(n) + ".CDX");
    // Each expression gets its own open and attach, so each CDX file holds one index, named
    // I0.CDX, I1.CDX and so on.
    dbf::Table t = dbf::Table::open(table_path, {dbf::OpenMode::shared}, system_clock());
    t.attach_indexes({{expr, file}});
    t.close();
    const std::string bytes = read_file(file);
    put(out, "index_" + std::to_string(n), bytes);
    if (n == 0) put(out, "index_truncated", bytes.substr(0, bytes.size() / 2));
    ++n;
  }
  // The explicit length keeps the embedded NUL bytes, which a C-string constructor would stop at.
  put(out, "not_an_index", std::string("INDEX\0\0\0\x01\x02", 10));
}

// The key decoder's input: a first byte (bit 0: Latin-1, bits 1-3: the size of the pieces less
// one) and the bytes of a terminal.
void keys_seeds(const fs::path& out) {
  // The first byte 0 selects UTF-8 in 1-byte pieces, since the piece size is ((byte >> 1) & 7) +
  // 1. The input ends with the two sequences the key target adds to its decoder.
  put(out, "every_form",
      std::string("\x00", 1) +
          "\x1b[A\x1bOB\x1b[1~\x1b[4~\x1b[7~\x1b[Z\x7f\x08\r\n\x1bOP\x1b[11~\x1b[24~\x1b[[E"
          "\x1b[25~\x1b[34~\x1b[1;5P\x1b[15;2~\x1b[21;3~\x1bO5Q\x1b[11^\x1b[23$\x1bOd"
          "\x1b[27;5;13~\x1b[13;5u\x1b[105;3u\x1bi\x1b\x1bOP\x1b\x1b[11~\x1b-\x1b+"
          "\xc3\xa7\xe2\x82\xac\xf7\xe9x\x03\x11\x1b[N\x1b[OQ");
  // The first byte 0x04 selects UTF-8 in 3-byte pieces.
  put(out, "paste",
      std::string("\x04") + "\x1b[200~S\r\x1b[A\x1b\x1bOPJo\xc3\xa3o\xe2\x82\xac\x1b[20\x1b[201~x"
                             "\x9b" "200~y\x9b" "201~\x1b[200~unended");
  // The first byte 0x0c selects UTF-8 in 7-byte pieces.
  put(out, "mouse",
      std::string("\x0c") + "\x1b[<0;11;4M\x1b[<0;11;4m\x1b[<64;5;5M\x1b[<2;80;27M\x1b[<32;1;1M"
                             "\x1b[M +$\x1b[M`!!\x1b[<0;1M");
  // The first byte 0x03 selects Latin-1 in 2-byte pieces.
  put(out, "latin1_meta", std::string("\x03") + "\xe9\xe7\x85\x1b\xe9\x9b" "A\x8fP\xa0");
  // The first byte 0x06 selects UTF-8 in 4-byte pieces.
  put(out, "malformed",
      std::string("\x06") + "\x1b[99~\x1b[?1;2c\x1b[1\x1b[A\x1b[[Z\x1b[" + std::string(80, '1') +
          "~\x1bOz\x1bO\r\xc0\xaf\xe2\x82\x1b");
}

// A value of each field of a record, texts first (fields may share positions).
exchange::dec::testing::Values sample_values(const exchange::dec::RecordLayout& layout, int year) {
  using namespace exchange::dec;
  testing::Values texts, others;
  for (const Field& f : layout.fields) {
    // A single-year field is kept only when its year matches: a Years::y2014 field only for 2014,
    // any other single-year field only for the other years.
    if (f.years != Years::both && (f.years == Years::y2014) != (year == 2014)) continue;
    const auto width = static_cast<std::size_t>(f.width());
    switch (f.reading) {
      case Reading::text:
      case Reading::converted:
      case Reading::cnpj: {
        const std::string name = std::string("Conceição d'Ávila"_cp).substr(0, width);
        // Widths 11 and 14 get digit strings of those lengths; other text fields take the name cut
        // to the field's width.
        const std::string text = width == 11 ? "12345678909" : width == 14 ? "12345678000195" : name;
        texts.emplace_back(f.name, text);
        break;
      }
      case Reading::amount: others.emplace_back(f.name, Decimal::raw(123456, 2)); break;
      case Reading::signed_amount: others.emplace_back(f.name, Decimal::raw(-123456, 2)); break;
      case Reading::number: others.emplace_back(f.name, Decimal(1)); break;
      case Reading::date: others.emplace_back(f.name, *Date::from_ymd(2014, 3, 15)); break;
      // Flag fields take the field's own `then` text.
      case Reading::flag: others.emplace_back(f.name, std::string(f.then)); break;
    }
  }
  texts.insert(texts.end(), others.begin(), others.end());
  return texts;
}

// A first byte (bit 0: a draft; bits 1-2: the import mode less one of a file that is not a
// draft) and a file with one record of every type known.
void dec_seeds(const fs::path& out) {
  using namespace exchange::dec;
  auto every_record = [](testing::Header header) {
    testing::DecWriter w(header);
    // A draft is always given 2015 values, whatever its header holds.
    const int year = header.draft ? 2015 : header.year;
    for (const RecordLayout& layout : record_layouts())
      if (layout.type.size() == 2 && layout.type != "T9")
        w.add(layout.type, sample_values(layout, year));
    return w;
  };
  // A first byte of 0 means no draft and import mode 1, since the mode is 1 + (byte >> 1) % 4.
  const std::string whole = std::string(1, '\0');
  for (int year : {2014, 2015}) {
    const testing::DecWriter w =
        every_record({.year = year, .delivery = "2421", .receipt = "1234567890"});
    put(out, "every_record_" + std::to_string(year), whole + w.bytes());
    if (year == 2015) {
      // The bytes 2, 4 and 6 select import modes 2, 3 and 4 over the same 2015 file; the rural
      // seed uses CRLF line ends.
      put(out, "gains", std::string(1, '\2') + w.bytes());
      put(out, "receipts", std::string(1, '\4') + w.bytes());
      put(out, "rural", std::string(1, '\6') + w.bytes("\r\n"));
      put(out, "cut", whole + w.bytes("\n", false));
    }
  }
  const testing::DecWriter draft = every_record({.draft = true, .key = "RASCUNHO"});
  // The first byte 1 sets bit 0, which marks the file as a draft.
  put(out, "draft", std::string(1, '\1') + draft.bytes());
}

}  // namespace

int main(int argc, char** argv) {
  // Without exactly one argument, the program prints its usage and exits with status 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_corpus <corpus folder>\n");
    return 2;
  }
  const fs::path out(argv[1]);
  // Each seed function fills its own subfolder, and put creates that subfolder when it writes the
  // first file.
  dbf_seeds(out / "dbf");
  memo_seeds(out / "memo");
  index_seeds(out / "index");
  keys_seeds(out / "keys");
  dec_seeds(out / "dec");
  return 0;
}
