// Printed pages as a PDF document: one A4 portrait page per page of the printer stream, each line
// at its pitch in DejaVu Sans Mono, the text kept as Unicode so that it can be searched and
// extracted. Drawn by cairo; the font is found through fontconfig.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "print/stream_pages.h"

namespace kx::print {

// A PDF that could not be made: the font is not installed, there is nothing to print, or the
// file cannot be written. what() says which, naming the font or the file.
class PdfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes the PDF of `pages` to `path`. The document goes into a temporary file beside `path`
// that replaces it only once the document is complete; after an error `path` is as it was.
void write_pdf(const std::vector<StreamPage>& pages, const std::string& path);

// The PDF of `pages` as bytes.
std::string pdf_bytes(const std::vector<StreamPage>& pages);

}  // namespace kx::print
