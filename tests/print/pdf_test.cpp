// Printed pages as PDF, read back with the poppler tools: the text with pdftotext, the places of
// the words with pdftotext -bbox, the ink on the sheet with pdftoppm.
#include "print/pdf.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "../os/temp_folder.h"
#include "base/cp850.h"

namespace kx::print {
namespace {

using os::testing::TempFolder;
namespace fs = std::filesystem;

constexpr Pitch N = Pitch::normal;
constexpr Pitch C = Pitch::condensed;
constexpr Pitch D = Pitch::double_width;
constexpr double kSheetWidth = 595.276;  // A4, points
constexpr double kSheetHeight = 841.89;

// The standard output of `command`, which must succeed.
std::string output_of(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = ::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  EXPECT_EQ(::pclose(pipe), 0) << command;
  return out;
}

int page_count(const std::string& pdf) {
  std::smatch m;
  const std::string info = output_of("pdfinfo '" + pdf + "'");
  return std::regex_search(info, m, std::regex("Pages: +([0-9]+)")) ? std::stoi(m[1]) : -1;
}

// A line with its blanks reduced to single blanks between words: the layout pdftotext gives to
// columns depends on the pitches on the page, the words and their order do not.
std::string words_of(std::string_view line) {
  std::string out;
  std::istringstream in{std::string(line)};
  for (std::string word; in >> word;) out += (out.empty() ? "" : " ") + word;
  return out;
}

using TextPages = std::vector<std::vector<std::string>>;

// Each page's lines as words. pdftotext leaves out the empty lines before the first line of a
// page and after the last, so they are left out on both sides.
void add_line(TextPages& pages, const std::string& line) {
  pages.back().push_back(words_of(line));
}
void trim_pages(TextPages& pages) {
  for (auto& page : pages) {
    while (!page.empty() && page.back().empty()) page.pop_back();
    page.erase(page.begin(), std::find_if(page.begin(), page.end(),
                                          [](const std::string& line) { return !line.empty(); }));
  }
}

TextPages text_of(const std::string& pdf) {
  const std::string text = output_of("pdftotext -layout '" + pdf + "' -");
  TextPages pages(1);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    for (std::size_t ff; (ff = line.find('\f')) != std::string::npos; line.erase(0, ff + 1)) {
      add_line(pages, line.substr(0, ff));
      pages.emplace_back();
    }
    add_line(pages, line);
  }
  pages.pop_back();  // what follows the last page's form feed
  trim_pages(pages);
  return pages;
}

TextPages text_of(const std::vector<StreamPage>& stream) {
  TextPages pages;
  for (const StreamPage& page : stream) {
    pages.emplace_back();
    for (const StreamLine& line : page) add_line(pages, cp850::to_utf8(line.text));
  }
  trim_pages(pages);
  return pages;
}

struct Word {
  double x_min, y_min, x_max, y_max;
  std::string text;
};

// The words of each page with their boxes, in points from the sheet's top left corner.
std::vector<std::vector<Word>> words_of_pdf(const std::string& pdf) {
  const std::string html = output_of("pdftotext -bbox '" + pdf + "' -");
  const std::regex item(
      "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
      "yMax=\"([0-9.]+)\">([^<]*)</word>");
  std::vector<std::vector<Word>> pages;
  for (std::sregex_iterator m(html.begin(), html.end(), item), end; m != end; ++m) {
    if ((*m)[1].length() == 0) {
      pages.emplace_back();
      continue;
    }
    pages.back().push_back({std::stod((*m)[1]), std::stod((*m)[2]), std::stod((*m)[3]),
                            std::stod((*m)[4]), (*m)[5]});
  }
  return pages;
}

// The smallest box around the dark pixels of page `page` (1-based) drawn at `dpi`, in points.
struct Ink {
  double left = kSheetWidth, top = kSheetHeight, right = 0, bottom = 0;
};
Ink ink_of(const TempFolder& folder, const std::string& pdf, int page) {
  constexpr int dpi = 36;
  const std::string image = folder / "page";
  output_of("pdftoppm -gray -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
            std::to_string(page) + " -singlefile '" + pdf + "' '" + image + "'");
  std::ifstream in(image + ".pgm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, depth = 0;
  in >> magic >> width >> height >> depth;
  in.get();
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height);
  in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  EXPECT_EQ(magic, "P5");
  Ink ink;
  const double point = 72.0 / dpi;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (pixels[static_cast<std::size_t>(y) * width + x] < 128) {
        ink.left = std::min(ink.left, x * point);
        ink.top = std::min(ink.top, y * point);
        ink.right = std::max(ink.right, (x + 1) * point);
        ink.bottom = std::max(ink.bottom, (y + 1) * point);
      }
  return ink;
}

std::string digits(std::size_t n) {
  std::string out;
  for (std::size_t i = 1; i <= n; ++i) out += static_cast<char>('0' + i % 10);
  return out;
}

const std::string kCRLF = "\r\n";

TEST(Pdf, ReadsBackAsTheStreamsPagesAndLines) {
  // The bytes as the device writes them for the "NAO DOS" model: DC2 normal, SI condensed, SO
  // and DC4 double width, form feed + CR between pages, byte 26 at the end.
  const std::string stream =
      "\x12" + std::string("DECLARAÇÃO DE AJUSTE ANUAL - EXERCÍCIO 2015"_cp) + kCRLF + kCRLF +
      std::string("Contribuinte: JOSÉ DA CONCEIÇÃO        CPF: 123.456.789-09"_cp) + kCRLF +
      "\x0f" + std::string("CÓDIGO DISCRIMINAÇÃO"_cp) + std::string(85, ' ') + "1.234.567,89" +
      std::string(10, ' ') + std::string("SITUAÇÃO"_cp) + kCRLF + "\x12\x0e" + "RESUMO" + "\x14" + kCRLF +
      std::string("º ª ½ ± ░▒▓█ ■ ┌─┐ └─┘"_cp) + kCRLF + "\f\r" + "\f\r" + kCRLF + kCRLF +
      "  FIM" + kCRLF + "\f\r\x1a";
  const std::vector<StreamPage> pages = stream_pages(stream);
  ASSERT_EQ(pages.size(), 3u);  // the blank page between two form feeds is printed
  TempFolder folder;
  const std::string pdf = folder / "NAO-DOS.PDF";
  write_pdf(pages, pdf);

  EXPECT_EQ(page_count(pdf), 3);
  const TextPages text = text_of(pdf);
  EXPECT_EQ(text, text_of(pages));
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text[0][0], "DECLARAÇÃO DE AJUSTE ANUAL - EXERCÍCIO 2015");
}

TEST(Pdf, EachLineInItsRowColumnsAtItsPitch) {
  const std::vector<StreamPage> pages = {{
      {"TITULO"},
      {""},
      {"          1.234,56     789,00"},
      {"REDUZIDO  A", C},
      {"     LARGO", D},
      {std::string(80, '-')},
      {digits(135), C},
  }};
  TempFolder folder;
  const std::string pdf = folder / "P.PDF";
  write_pdf(pages, pdf);
  const auto words = words_of_pdf(pdf);
  ASSERT_EQ(words.size(), 1u);

  const auto find = [&](const std::string& text) {
    return std::find_if(words[0].begin(), words[0].end(),
                        [&](const Word& w) { return w.text == text; });
  };
  // Placed by TITULO at row 0, column 0, normal pitch.
  ASSERT_NE(find("TITULO"), words[0].end());
  const Word& first = *find("TITULO");
  const double column = (first.x_max - first.x_min) / 6;
  const double relative_width[] = {1, 10 / (120.0 / 7), 2};  // by Pitch: 10, 17.1 and 5 cpi
  struct Expected {
    std::string text;
    int row, column;
    Pitch pitch;
  } expected[] = {
      {"1.234,56", 2, 10, N}, {"789,00", 2, 23, N},        {"REDUZIDO", 3, 0, C},
      {"A", 3, 10, C},        {"LARGO", 4, 5, D},          {std::string(80, '-'), 5, 0, N},
      {digits(135), 6, 0, C},
  };
  for (const Expected& e : expected) {
    const auto at = find(e.text);
    ASSERT_NE(at, words[0].end()) << e.text;
    const double width = column * relative_width[static_cast<int>(e.pitch)];
    EXPECT_NEAR(at->x_min - first.x_min, e.column * width, 0.05) << e.text;
    EXPECT_NEAR(at->x_max - at->x_min, static_cast<double>(e.text.size()) * width, 0.05) << e.text;
    EXPECT_NEAR(at->y_min - first.y_min, e.row * 12.0, 0.05) << e.text << ": 6 lines per inch";
  }
  // 80 columns of normal print and 135 condensed fit between margins of at least 5 mm.
  for (const Word& w : words[0]) {
    EXPECT_GE(w.x_min, 14.0) << w.text;
    EXPECT_LE(w.x_max, kSheetWidth - 14.0) << w.text;
  }
}

TEST(Pdf, LinesTooWideAndPagesTooLongAreNarrowedNeverCut) {
  const std::string too_wide = digits(132);  // 132 columns sent without the condensed string
  StreamPage long_page;
  for (int row = 1; row <= 100; ++row) long_page.push_back({"LINHA " + std::to_string(row)});
  const std::vector<StreamPage> pages = {
      {{too_wide}, {digits(150), C}, {digits(60), D}},
      long_page,
  };
  TempFolder folder;
  const std::string pdf = folder / "P.PDF";
  write_pdf(pages, pdf);

  EXPECT_EQ(text_of(pdf), text_of(pages));
  const auto words = words_of_pdf(pdf);
  ASSERT_EQ(words.size(), 2u);
  ASSERT_EQ(words[0].size(), 3u);
  EXPECT_EQ(words[0][0].text, too_wide);
  for (const Word& w : words[0]) EXPECT_LE(w.x_max, kSheetWidth - 14.0) << w.text;
  ASSERT_EQ(words[1].size(), 200u);
  EXPECT_EQ(words[1].back().text, "100");
  EXPECT_LE(words[1].back().y_max, kSheetHeight - 14.0);

  // The glyphs drawn stay clear of the sheet's edges; the wide lines reach across the sheet.
  const Ink wide = ink_of(folder, pdf, 1);
  EXPECT_GT(wide.left, 8.0);
  EXPECT_LT(wide.right, kSheetWidth - 8.0);
  EXPECT_GT(wide.right, kSheetWidth * 0.9);
  const Ink tall = ink_of(folder, pdf, 2);
  EXPECT_LT(tall.bottom, kSheetHeight - 8.0);
  EXPECT_GT(tall.bottom, kSheetHeight * 0.9);
}

TEST(Pdf, WithoutItsFontNoPdfIsMade) {
  // fontconfig reads its configuration once in a process: each case runs in a fresh one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempFolder folder;
  const std::string other_font = folder / "other";
  fs::create_directories(other_font);
  fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", other_font + "/DejaVuSans.ttf");
  const struct {
    const char* what;
    std::string config;
  } cases[] = {
      {"no fonts", "<fontconfig></fontconfig>"},
      {"another family only", "<fontconfig><dir>" + other_font + "</dir><cachedir>" +
                                  folder.path() + "/cache</cachedir></fontconfig>"},
  };
  for (const auto& c : cases) {
    const std::string config = folder.write("fonts.conf", c.config);
    const std::string pdf = folder / "P.PDF";
    EXPECT_EXIT(
        {
          ::setenv("FONTCONFIG_FILE", config.c_str(), 1);
          try {
            write_pdf({{{"TEXTO"}}}, pdf);
          } catch (const PdfError& e) {
            ::fputs(e.what(), stderr);
            const int code = fs::exists(pdf) ? 2 : 0;
            fs::remove_all(folder.path());  // exit() skips the folder's destructor
            ::exit(code);
          }
          ::exit(1);
        },
        ::testing::ExitedWithCode(0), "Fonte DejaVu Sans Mono n")
        << c.what;
  }
}

TEST(Pdf, FileReplacedOnlyByACompleteDocument) {
  TempFolder folder;
  const std::string pdf = folder.write("P.PDF", "previous");

  EXPECT_THROW(write_pdf({}, pdf), PdfError);  // nothing to print
  try {
    write_pdf({{{"TEXTO"}}}, folder / "missing/P.PDF");
    ADD_FAILURE() << "written into a missing folder";
  } catch (const PdfError& e) {
    EXPECT_NE(std::string(e.what()).find(folder / "missing/P.PDF"), std::string::npos) << e.what();
  }
  EXPECT_EQ(folder.read("P.PDF"), "previous");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 1) << "a temporary left";

  write_pdf({{{"TEXTO"}}}, pdf);
  EXPECT_EQ(page_count(pdf), 1);
  EXPECT_EQ(pdf_bytes({{{"TEXTO"}}}).substr(0, 5), "%PDF-");
}

}  // namespace
}  // namespace kx::print
