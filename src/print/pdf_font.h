// The font of the printed pages in PDF.
#pragma once

#include <cairo.h>

namespace kx::print {

// The cairo face of DejaVu Sans Mono, found through fontconfig on first use and kept for the
// process. Throws PdfError when fontconfig has no font of that family: another font is never
// taken in its place, since the columns and the CP850 characters depend on it.
cairo_font_face_t* pdf_font_face();

}  // namespace kx::print
