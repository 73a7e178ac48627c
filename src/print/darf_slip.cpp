/*
 * Prints DARF payment slips from tables of Pieces. Each piece puts the text of one Field at a line
 * offset and column, and value turns the field into text from a darf::Slip. draw writes a table
 * from a first line by setting page.QLIN and calling say. print_slip picks the plain-paper,
 * continuous or pre-printed table by DarfSheet::QUEMOD and decides where the next slip begins.
 * FAZ_DARF prints each slip whose principal is positive, as many times as slip_copies says, and
 * darf_stream runs the same into an in-memory sink and returns the bytes.
 */
#include "print/darf_slip.h"

#include <algorithm>
#include <span>

#include "ui/picture.h"

namespace kx::print {

namespace {

constexpr std::string_view kSlipAmountMask = "@Ez 99,999,999.99";
constexpr std::string_view kPhoneMask = "@R 99999-9999";
// The name is cut to the box between the border at column 0 and the one at column 36.
constexpr std::size_t kNameWidth = 35;

// What a piece of a slip shows.
enum class Field {
  text,  // the piece's own text
  period, cpf, code, name, phone, due, principal, fine, interest, total, valid,
  outr1, outr2, outr3, outr4, outr5,
  minimum_notice,   // plain paper, line 21: a total below 10,00
  notice_line,      // plain paper, line 22: below 10,00, a future quota without interest, or none
  minimum_notice1,  // the forms' notice of a total below 10,00
  minimum_notice2,
};

// A piece at (first line + line, col); `normal` puts STRING0 before it.
struct Piece {
  int line;
  int col;
  Field field;
  std::string_view text = {};
  // A normal piece is printed even when its text is empty, which is how the empty first piece of
  // each form emits STRING0.
  bool normal = false;
};

constexpr std::string_view kRule =
    "+-----------------------------------+----------------------+-----------------+";
constexpr std::string_view kRightRule = "+----------------------+-----------------+";
constexpr std::string_view kBar = "|";
constexpr std::string_view kOpenBox = "|                                        |";

// Columns line up with the drawn boxes: each right box closes with "|" at column 77, and values
// are placed inside the boxes.
constexpr Piece kPlainPaper[] = {
    {0, 0, Field::text, kRule, true},
    {1, 0, Field::text, "|    MINISTERIO DA FAZENDA          |02-Periodo de apuracao|"},
    {1, 67, Field::period},
    {1, 77, Field::text, kBar},
    {2, 0, Field::text,
     "|    Secretaria da Receita Federal  +----------------------+-----------------+"},
    {3, 0, Field::text, "|Doc. Arrecada. de Receitas Federais|03-Numero do CPF/CGC  |"},
    {3, 61, Field::cpf},
    {3, 77, Field::text, kBar},
    {4, 0, Field::text,
     "|           D  A  R  F              +----------------------+-----------------+"},
    {5, 0, Field::text, "|                                   |04-Codigo da receita  |"},
    {5, 66, Field::code},
    {5, 77, Field::text, kBar},
    {6, 0, Field::text, kRule},
    {7, 0, Field::text,
     "|01-Nome / Telefone                 |05-Nro de referencia  |                 |"},
    {8, 0, Field::text, kBar},
    {8, 1, Field::name},
    {8, 36, Field::text, kRightRule},
    {9, 0, Field::text, kBar},
    {9, 1, Field::phone},
    {9, 36, Field::text, "|06-Data de Vencimento |"},
    {9, 65, Field::due},
    {9, 77, Field::text, kBar},
    {10, 0, Field::text, kRule},
    {11, 0, Field::text, kBar},
    {11, 1, Field::outr5},
    {11, 36, Field::text, "|07-Valor do principal |"},
    {11, 63, Field::principal},
    {11, 77, Field::text, kBar},
    {12, 0, Field::text,
     "|                                   +----------------------+-----------------+"},
    {13, 0, Field::text, "+-----------------------------------+08-Valor da Multa     |"},
    {13, 63, Field::fine},
    {13, 77, Field::text, kBar},
    {14, 0, Field::text, kBar},
    {14, 1, Field::outr1},
    {14, 36, Field::text, kRightRule},
    {15, 0, Field::text, kBar},
    {15, 1, Field::outr2},
    {15, 36, Field::text, "|09-Valor dos juros    |"},
    {15, 63, Field::interest},
    {15, 77, Field::text, kBar},
    {16, 0, Field::text, kBar},
    {16, 1, Field::outr3},
    {16, 36, Field::text, kRightRule},
    {17, 0, Field::text, kBar},
    {17, 1, Field::outr4},
    {17, 36, Field::text, "|10-Valor Total        |"},
    {17, 63, Field::total},
    {17, 77, Field::text, kBar},
    {18, 0, Field::text,
     "|                                   +----------------------+-----------------+"},
    {19, 0, Field::text, "|Valido p/ pagamento ate "},
    {19, 25, Field::valid},
    {19, 36, Field::text, "|11-Autenticacao bancaria                |"},
    {20, 0, Field::minimum_notice},
    {20, 36, Field::text, kOpenBox},
    {21, 0, Field::notice_line},
    {22, 0, Field::text,
     "|Modelo Aprovado pela IN/SRF 81/96  |                                        |"},
    {23, 0, Field::text,
     "+-----------------------------------+----------------------------------------+"},
};

// Continuous and pre-printed forms carry their own printed boxes, so these tables hold only the
// variable fields.
constexpr Piece kContinuousForm[] = {
    {0, 0, Field::text, "", true},
    {0, 67, Field::period},
    {2, 61, Field::cpf},
    {4, 66, Field::code},
    {7, 1, Field::name},
    {8, 1, Field::phone},
    {8, 65, Field::due},
    {10, 63, Field::principal},
    {12, 1, Field::outr5},
    {12, 63, Field::fine},
    {14, 63, Field::interest},
    {16, 63, Field::total},
    {19, 40, Field::minimum_notice1},
    {20, 40, Field::minimum_notice2},
};

constexpr Piece kPrePrintedForm[] = {
    {0, 0, Field::text, "", true},
    {0, 66, Field::period},
    {2, 61, Field::cpf},
    {4, 66, Field::code},
    {8, 18, Field::phone},
    {9, 3, Field::name},
    {9, 66, Field::due},
    {11, 63, Field::principal},
    {14, 63, Field::fine},
    {16, 63, Field::interest},
    {19, 63, Field::total},
    {23, 3, Field::outr5},
};

// kPlainPaperTop and kPrePrintedTop are added to QLIN to get a slip's first line. The form heights
// set how far a continuous slip advances.
constexpr int kPlainPaperTop = 4;     // lines down before a slip on plain paper
constexpr int kPrePrintedTop = 7;     // the pre-printed form's first line below the offset
constexpr int kFormLines = 24;        // a continuous form
constexpr int kLaserFormLines = 26;   // a continuous form on a laser printer
constexpr int kLastSlipLine = 50;     // a slip ending past it ends the page
constexpr int kLeastCopies = 2;       // on plain paper and pre-printed forms

std::string amount(const Decimal& v) { return ui::transform(v, kSlipAmountMask); }
std::string date(Date d) { return ui::transform(d, "@D"); }

std::string value(const darf::Slip& s, const Piece& p) {
  // below_minimum is read once for the notice fields below.
  const bool below = s.below_minimum();
  switch (p.field) {
    case Field::text: return std::string(p.text);
    case Field::period: return date(s.DF_PERIODO);
    case Field::cpf: return ui::transform(std::string_view(s.CPF), kCpfMask);
    case Field::code: return s.DF_CODIG;
    case Field::name: return s.NOME.substr(0, std::min(s.NOME.size(), kNameWidth));
    case Field::phone: return ui::transform(std::string_view(s.TELEFO), kPhoneMask);
    case Field::due: return date(s.DF_VCTO);
    case Field::principal: return amount(s.IMPO_REAL);
    case Field::fine: return amount(s.VAL_MULTA);
    // With interest_blank, interest and total come back empty, and draw skips them.
    case Field::interest: return s.interest_blank ? "" : amount(s.VAL_JURO);
    case Field::total: return s.interest_blank ? "" : amount(s.VAL_TOTAL);
    case Field::valid: return date(s.VALIDO_ATE);
    case Field::outr1: return s.DF_OUTR[0];
    case Field::outr2: return s.DF_OUTR[1];
    case Field::outr3: return s.DF_OUTR[2];
    case Field::outr4: return s.DF_OUTR[3];
    case Field::outr5: return s.DF_OUTR[4];
    // When the total is not below the minimum, only the left border is printed, so the plain-paper
    // box stays closed.
    case Field::minimum_notice: return below ? "|VALOR INFERIOR R$ 10,00 - NAO PAGAR" : "|";
    case Field::notice_line:
      if (below)
        return "|SOME C/OUTROS DARFS DO MESMO CODIGO |                                        |";
      if (s.interest_blank)
        return "|NOS JUROS POR A CORRECAO DA SELIC  |                                        |";
      return "|                                   |                                        |";
    case Field::minimum_notice1: return below ? "VALOR INFERIOR A R$ 10,00 - NAO PAGAR" : "";
    case Field::minimum_notice2: return below ? " SOME C/OUTROS DARFS DO MESMO CODIGO " : "";
  }
  // Reached only for a value outside the enumerators, giving empty text.
  return {};
}

// The pieces of `slip` from line `first`; QLIN is then the slip's last line.
void draw(Page& page, int first, std::span<const Piece> pieces, const darf::Slip& slip) {
  for (const Piece& p : pieces) {
    const std::string text = value(slip, p);
    // Empty text is skipped unless the piece is normal, so a blank form field prints nothing.
    if (text.empty() && !p.normal) continue;
    page.QLIN = first + p.line;
    page.say(p.col, p.normal ? page.STRING(kNormal) + text : text);
  }
  // QLIN ends on the last piece's line even when that piece printed nothing. back() requires a
  // non-empty table.
  page.QLIN = first + pieces.back().line;
}

// After a slip on plain paper or a pre-printed form: past line 50 a new page, else a blank line.
void after_slip(Page& page) {
  // A plain slip started at QLIN 30 ends at 30+4+23 = 57, past 50, so a new page follows. One
  // started at 0 ends at 27 and gets a blank line instead.
  if (page.QLIN > kLastSlipLine) {
    page.page_break();
    return;
  }
  page.skip();
  page.say(0, " ");
}

void print_slip(Page& page, const darf::Slip& slip, const DarfSheet& sheet) {
  switch (sheet.QUEMOD) {
    case DarfSheet::continuous: {
      const int first = page.QLIN;
      draw(page, first, kContinuousForm, slip);
      // A continuous slip advances a fixed 24 lines, or 26 on a laser printer, and never checks
      // for a page break.
      page.QLIN = first + (page.style().TEM_LASER ? kLaserFormLines : kFormLines);
      page.say(0, " ");
      return;
    }
    case DarfSheet::pre_printed:
      // QLIN 0 means the top of the page, so a pre-printed slip there starts NDESLOC lines down,
      // then kPrePrintedTop more.
      if (page.QLIN == 0) page.QLIN = sheet.NDESLOC;
      draw(page, page.QLIN + kPrePrintedTop, kPrePrintedForm, slip);
      break;
    default: draw(page, page.QLIN + kPlainPaperTop, kPlainPaper, slip); break;
  }
  after_slip(page);
}

// Collects the stream.
struct StringSink : ByteSink {
  std::string bytes;
  void write(std::string_view b) override { bytes.append(b); }
  void close() override {}
};

}  // namespace

int slip_copies(const DarfSheet& sheet) {
  // NRO_VIAS below 1 counts as 1, and other layouts get at least 2. NRO_VIAS 0 prints 1 continuous
  // copy or 2 on other layouts, and 3 prints 3 on any layout.
  const int copies = std::max(sheet.NRO_VIAS, 1);
  return sheet.QUEMOD == DarfSheet::continuous ? copies : std::max(copies, kLeastCopies);
}

void FAZ_DARF(Page& page, const std::vector<darf::Slip>& slips, const DarfSheet& sheet) {
  // On a laser printer the set-up string is written first. Otherwise QLIN restarts at 0, so the
  // first pre-printed slip uses NDESLOC.
  if (page.style().TEM_LASER) page.say(0, kLaserSetUp);
  else page.QLIN = 0;
  page.device().reset();
  for (const darf::Slip& slip : slips) {
    // A slip whose principal is zero or negative is not printed at all, in any copy.
    if (slip.IMPO_REAL <= 0) continue;
    for (int copy = 0; copy < slip_copies(sheet); ++copy) print_slip(page, slip, sheet);
  }
}

std::string darf_stream(const std::vector<darf::Slip>& slips, const DarfSheet& sheet,
                        const PageStyle& style) {
  // The sink, device and page live only in this call, and only the collected bytes are returned.
  StringSink sink;
  Device device(sink);
  Page page(device, style);
  FAZ_DARF(page, slips, sheet);
  return sink.bytes;
}

}  // namespace kx::print
