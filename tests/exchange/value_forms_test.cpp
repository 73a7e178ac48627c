/*
 * Checks how single values are written: numbers per form, the error a value too wide for its form
 * raises, date and identifier masks, text cleaning, byte folding to printable ASCII, and the
 * writer's handling of tags and attribute values.
 */
#include "exchange/value_forms.h"

#include <gtest/gtest.h>

#include "base/cp850.h"
#include "exchange/attributes.h"
#include "exchange/xml_writer.h"

namespace kx::exchange {
namespace {

Decimal d(std::string_view s) { return *Decimal::parse(s); }

TEST(ValueForms, NumbersByForm) {
  struct Case {
    std::string (*form)(const Decimal&);
    const char* value;
    const char* written;
  };
  // Money rounds to cents with dot thousands and comma decimals, so 0.004 is 0,00; tenths writes
  // zero bare but 10 as 10,0; count never groups thousands; both rates write zero as an empty
  // string.
  const Case cases[] = {
      {money, "0", "0,00"},          {money, "1234.56", "1.234,56"},
      {money, "-87.1", "-87,10"},    {money, "999999999.99", "999.999.999,99"},
      {money, "0.004", "0,00"},      {whole, "0", "0"},
      {whole, "1234", "1.234"},      {tenths, "0", "0"},
      {tenths, "12.5", "12,5"},      {tenths, "1234.5", "1.234,5"},
      {tenths, "10", "10,0"},        {count, "0", "0"},
      {count, "42", "42"},           {count, "1234", "1234"},
      {rate, "0", ""},               {rate, "12.5", "12,500000"},
      {wide_rate, "0", ""},          {wide_rate, "105", "105,000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.form(d(c.value)), c.written) << c.value;
}

TEST(ValueForms, TooWideStopsInsteadOfStars) {
  // Limits sit just above the widest accepted value: 999999999.99 fits money and 1000000000 does
  // not; rate refuses 100, though wide_rate writes 105.
  EXPECT_THROW(money(d("1000000000")), ValueTooWide);
  EXPECT_THROW(rate(d("100")), ValueTooWide);
  EXPECT_THROW(tenths(d("1000000")), ValueTooWide);
}

// A value written outside the attribute tables (months, grids, totals) stops the export the same
// way, naming its attribute, rather than escaping as an error the screens do not expect.
TEST(ValueForms, AValueTooWideWrittenDirectlyNamesItsAttribute) {
  XmlWriter w;
  w.start("item");
  try {
    write_value(w, "valorRecebido", Form::money, d("1000000000"));
    FAIL() << "no error";
  } catch (const ExportError& e) {
    EXPECT_NE(std::string(e.what()).find("O valor de valorRecebido"), std::string::npos);
  }
  // The failed value left no attribute behind, and the tag stays open for the next one.
  write_value(w, "mes", Form::whole, 11);
  EXPECT_EQ(w.bytes(), "<item mes=\"11\"");
}

TEST(ValueForms, TextsDatesAndIdentifiers) {
  EXPECT_EQ(two_digit("5"), "05");
  EXPECT_EQ(two_digit(""), "00");
  EXPECT_EQ(two_digit("12"), "12");
  EXPECT_EQ(two_digit("A"), "A");
  EXPECT_EQ(date(Date()), "/  /");
  EXPECT_EQ(full_date(Date()), "  /  /    ");
  EXPECT_EQ(date(*Date::from_ymd(2014, 3, 7)), "07/03/2014");
  EXPECT_EQ(cpf("12345678909"), "123.456.789-09");
  EXPECT_EQ(cpf(""), ".   .   -");
  EXPECT_EQ(cnpj("12345678000195"), "12.345.678/0001-95");
  // Outer blanks are trimmed, '&' becomes "e" and angle brackets become '-'.
  EXPECT_EQ(clean_text("  Jo\x87\xC6o D'\x80" "a & <b>  "), "Jocao D Ca e -b-");
  // Each of the six separators becomes one blank.
  EXPECT_EQ(blank_separators("A.B,C/D\\E)F(G"), "A B C D E F G");
}

TEST(ValueForms, FoldingGivesPrintableAsciiThatXmlTakes) {
  for (int b = 0; b < 256; ++b) {
    const std::string in(1, static_cast<char>(b));
    const std::string out = fold(in);
    // Each byte folds to exactly one character, so text length never changes.
    ASSERT_EQ(out.size(), 1u);
    const auto c = static_cast<unsigned char>(out[0]);
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << b;
    EXPECT_TRUE(out != "\"" && out != "&" && out != "<" && out != "'") << b;
    const bool kept = b >= 0x20 && b < 0x7F &&
                      std::string_view("\"#'&<>_").find(static_cast<char>(b)) == std::string_view::npos;
    if (kept) {
      EXPECT_EQ(out, in) << b;
    }
  }
  // Upper-case CP850 names keep their letters; the six bytes that used to pass unchanged fold.
  EXPECT_EQ(fold(cp850::from_utf8("JOÃO CONCEIÇÃO GETÚLIO")), "JOAO CONCEICAO GETULIO");
  EXPECT_EQ(fold("\x86\x8F\x91\x92\x98\x9B"), "aAaAyo");
  EXPECT_EQ(fold("\x80\x81\x82\x83\x90\x99\x9A\xA4\x09"), "CueaEOU  ");
}

TEST(XmlWriter, AttributesCloseTheirTag) {
  XmlWriter w;
  w.declaration();
  w.start("a");
  w.attr("x", "1");
  w.open();
  w.start("b");
  w.attr("y", "");
  w.close();
  w.end("a");
  // close() on a start tag holding attributes writes "/>", and the declaration ends with CR LF.
  EXPECT_EQ(w.bytes(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a x=\"1\"><b y=\"\"/></a>");
  // A quote or a byte above ASCII in a value is refused with logic_error rather than escaped.
  EXPECT_THROW(w.attr("z", "a\"b"), std::logic_error);
  EXPECT_THROW(w.attr("z", "\xE3"), std::logic_error);
}

}  // namespace
}  // namespace kx::exchange
