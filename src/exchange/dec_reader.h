// Reading one declaration file of the official program: bytes in, its header and records out,
// or a refusal naming the line, the record type and the reason. The whole file is read and
// checked before anything is converted: every field of every known record must read as its
// layout says, records of types not known are skipped, and the file must end with "T9".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "exchange/dec_layout.h"

namespace kx::exchange::dec {

// Why a file is not converted. The texts are CP850.
struct Refusal {
  int line = 0;      // from 1; 0 for the file as a whole
  std::string type;  // the record type of that line, "" when none
  std::string reason;

  // "linha N, registro TT: REASON", or REASON alone for the whole file.
  std::string text() const;
};

// One record: its layout, its line and the bytes of the line without the line end.
class Record {
 public:
  Record(const RecordLayout& layout, int line, std::string bytes, int year)
      : layout_(&layout), line_(line), bytes_(std::move(bytes)), year_(year) {}

  const RecordLayout& layout() const { return *layout_; }
  std::string_view type() const { return layout_->type; }
  int line() const { return line_; }
  const std::string& bytes() const { return bytes_; }
  int year() const { return year_; }

  // The bytes at the field's positions (blanks past the end of the line), as they are.
  std::string raw(std::string_view name) const;
  // The field read as its layout says; a field whose reading is of another kind, or a name the
  // layout lacks for this year, is a fault of the caller (std::logic_error). The checks of
  // read_dec guarantee that numbers and dates read.
  // text: the bytes without trailing blanks for text, converted and cnpj readings (AJUS_CAR
  // and CONTAPONTO are applied by ImportRow::carry), `then` or `otherwise` for a flag.
  std::string text(std::string_view name) const;
  // number: an amount in cents / 100 (with its sign for signed_amount), a number / 10^decimals.
  Decimal number(std::string_view name) const;
  Date date(std::string_view name) const;
  // Whether the layout has `name` for this file's year.
  bool has(std::string_view name) const;

 private:
  const Field& field(std::string_view name) const;
  const RecordLayout* layout_;
  int line_;
  std::string bytes_;
  int year_;
};

struct DecFile {
  bool draft = false;
  int year = 0;                // 2014 or 2015
  std::string key;             // bytes 1-12 of the header (1-8 and four blanks of a draft)
  std::string kind;            // bytes 1-4 of the header ("ESPL", "SAID", ...); "" for a draft
  std::string delivery;        // bytes 17-20 ("2421" final, "2420" departure); "" for a draft
  std::string receipt;         // RECIBOATU: ten digits and their two check digits; 12 blanks of a draft
  std::string receipt_before;  // RECIBOANT, the same from 204-213; 12 blanks of a draft (whose
                               // record 16 holds it)
  std::vector<Record> records;  // record 16 first, in file order, "T9" not included
  int skipped = 0;              // lines of types not known, passed over

  // The records of `type`, in file order.
  std::vector<const Record*> of(std::string_view type) const;
  const Record& identification() const { return records.front(); }
};

// The value of a number field's bytes (amount, signed_amount, number) or of a date field's,
// nullopt when they do not read: blanks read 0 or the empty date, zeros the empty date too.
std::optional<Decimal> read_number(const Field& field, std::string_view raw);
std::optional<Date> read_date(std::string_view raw);

// Reads a declaration file (`draft`: a draft file, one more header line). A refusal names the
// first fault: a header that is not of 2014 or 2015, a second line (third of a draft) that is
// not record 16, a field of a known record that does not read (garbage in an amount, a number
// or a date), a record cut before the end of the file ("T9" missing). Lines end with LF or CR
// LF; a last line without one is read; a NUL byte ends the file.
std::variant<DecFile, Refusal> read_dec(std::string_view bytes, bool draft);

// The first lines of a file as the folder scan reads them: the key, the year and the origin.
struct DecHeader {
  std::string key;       // bytes 1-12 (1-8 and four blanks of a draft)
  std::string tipo;      // TIPO of the list: bytes 1-8 + year (bytes 1-8 of a 2015 draft)
  int year = 0;          // 0 when not a file of 2014 or 2015
  std::string word;      // "Final", "Saida", "RASCU" or the first five bytes
  std::string cpf;       // of record 16, "" when the next line is not record 16
  std::string name;      // NOMECONTR of record 16, as it is (cut to 60 by the caller)
};
// The header of `first_lines` (the first bytes of a file, at least its first three lines);
// nullopt for an empty file.
std::optional<DecHeader> read_header(std::string_view first_lines, bool draft);

}  // namespace kx::exchange::dec
