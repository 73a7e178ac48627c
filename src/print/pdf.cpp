#include "print/pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>

#include "base/cp850.h"
#include "os/error.h"
#include "os/replace.h"
#include "print/page_layout.h"
#include "print/pdf_font.h"

namespace kx::print {

namespace {

// Sizes in points. The text area holds 66 lines (a letter's page, the longest) at 6 lines per
// inch and 80 columns at 10 cpi narrowed to the width between the margins, so that the pitches
// keep their widths relative to each other.
constexpr double kInch = 72;
constexpr double kSheetWidth = 595.276;  // A4 portrait, 210 x 297 mm
constexpr double kSheetHeight = 841.89;
constexpr double kSideMargin = kInch / 4;
constexpr double kTopMargin = kInch / 3;
constexpr double kLineHeight = kInch / 6;
constexpr double kTextHeight = kLetterPageLines * kLineHeight;
constexpr double kTextWidth = kSheetWidth - 2 * kSideMargin;
constexpr double kWidthScale = kTextWidth / (80 * kInch / 10);

// Characters per inch by Pitch: normal, condensed, double width.
constexpr double kCharactersPerInch[] = {10, 120.0 / 7, 5};

double column_width(Pitch pitch) {
  return kWidthScale * kInch / kCharactersPerInch[static_cast<int>(pitch)];
}

// The font's sizes at size 1: the advance of a character and the extent of a line.
struct FontMetrics {
  double advance;
  double ascent;
  double height;  // ascent + descent
};

FontMetrics measure(cairo_t* cr) {
  cairo_set_font_size(cr, 1);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  cairo_text_extents_t character;
  cairo_text_extents(cr, "0", &character);
  return {character.x_advance, font.ascent, font.ascent + font.descent};
}

// Each line in its row, at its pitch; a line wider than the text area is narrowed to fit it. A
// page longer than the text area has its lines brought closer.
void draw_page(cairo_t* cr, const StreamPage& page, const FontMetrics& font) {
  const double line_height =
      page.size() > kLetterPageLines ? kTextHeight / static_cast<double>(page.size()) : kLineHeight;
  const double glyph_height = line_height / font.height;
  for (std::size_t row = 0; row < page.size(); ++row) {
    const StreamLine& line = page[row];
    if (line.text.empty()) continue;
    const auto columns = static_cast<double>(line.text.size());
    const double width = std::min(columns * column_width(line.pitch), kTextWidth);
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, width / columns / font.advance, glyph_height);
    cairo_set_font_matrix(cr, &size);
    cairo_move_to(cr, kSideMargin,
                  kTopMargin + static_cast<double>(row) * line_height + font.ascent * glyph_height);
    cairo_show_text(cr, cp850::to_utf8(line.text).c_str());
  }
  cairo_show_page(cr);
}

using Sink = std::function<void(std::string_view)>;

// Where cairo's bytes go; a sink's exception is kept and thrown again once cairo has stopped.
struct Output {
  const Sink& sink;
  std::exception_ptr failure;
};

cairo_status_t write_bytes(void* closure, const unsigned char* data, unsigned int length) {
  auto& out = *static_cast<Output*>(closure);
  if (out.failure) return CAIRO_STATUS_WRITE_ERROR;
  try {
    out.sink(std::string_view(reinterpret_cast<const char*>(data), length));
    return CAIRO_STATUS_SUCCESS;
  } catch (...) {
    out.failure = std::current_exception();
    return CAIRO_STATUS_WRITE_ERROR;
  }
}

void render(const std::vector<StreamPage>& pages, const Sink& sink) {
  cairo_font_face_t* const face = pdf_font_face();
  if (pages.empty()) throw PdfError("Nada para imprimir!!");
  Output out{sink, nullptr};
  const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_pdf_surface_create_for_stream(write_bytes, &out, kSheetWidth, kSheetHeight),
      cairo_surface_destroy);
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "KAPRIX");
  cairo_status_t status;
  {
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()),
                                                                 cairo_destroy);
    cairo_set_font_face(cr.get(), face);
    const std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> options(
        cairo_font_options_create(), cairo_font_options_destroy);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr.get(), options.get());
    const FontMetrics font = measure(cr.get());
    for (const StreamPage& page : pages) draw_page(cr.get(), page, font);
    status = cairo_status(cr.get());
  }
  cairo_surface_finish(surface.get());
  if (out.failure) std::rethrow_exception(out.failure);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface.get());
  if (status != CAIRO_STATUS_SUCCESS)
    throw PdfError(std::string("PDF não gerado: "_cp) + cairo_status_to_string(status));
}

}  // namespace

void write_pdf(const std::vector<StreamPage>& pages, const std::string& path) {
  constexpr std::size_t kChunk = 1 << 16;  // cairo writes in many small pieces
  try {
    os::AtomicReplace file(path);
    std::string buffer;
    render(pages, [&](std::string_view bytes) {
      buffer.append(bytes);
      if (buffer.size() < kChunk) return;
      file.write(buffer);
      buffer.clear();
    });
    file.write(buffer);
    // Output, not data of record: it need not outlive a machine stop.
    file.commit(os::Flush::system);
  } catch (const os::Error& e) {
    throw PdfError(std::string("PDF não gravado: "_cp) + path + ": " + e.what());
  }
}

std::string pdf_bytes(const std::vector<StreamPage>& pages) {
  std::string out;
  render(pages, [&](std::string_view bytes) { out.append(bytes); });
  return out;
}

}  // namespace kx::print
