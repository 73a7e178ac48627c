/*
 * Finds the PDF font through fontconfig and turns it into a cairo face that is kept for the
 * process. installed_font asks fontconfig for the family after its configured and default
 * substitutions, then rejects a match whose family differs (case ignored) or that has no file.
 * find_face wraps that pattern in a cairo face and throws PdfError when there is none or cairo
 * reports an error. pdf_font_face holds the face in a function-local static.
 */
#include "print/pdf_font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>

#include "base/cp850.h"
#include "print/pdf.h"

namespace kx::print {

namespace {

constexpr const char* kPdfFontFamily = "DejaVu Sans Mono";

using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

const FcChar8* fc_text(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

// The installed font of kPdfFontFamily; null when fontconfig would give another family instead.
PatternPtr installed_font() {
  PatternPtr wanted(FcPatternCreate(), FcPatternDestroy);
  FcPatternAddString(wanted.get(), FC_FAMILY, fc_text(kPdfFontFamily));
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result;
  PatternPtr found(FcFontMatch(nullptr, wanted.get(), &result), FcPatternDestroy);
  FcChar8* family = nullptr;
  FcChar8* file = nullptr;
  // fontconfig's match returns its nearest font even for a family that is not installed, so the
  // family is compared here to refuse a substitute.
  if (found == nullptr ||
      FcPatternGetString(found.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
      FcStrCmpIgnoreCase(family, fc_text(kPdfFontFamily)) != 0 ||
      FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch)
    return PatternPtr(nullptr, FcPatternDestroy);
  return found;
}

cairo_font_face_t* find_face() {
  const PatternPtr font = installed_font();
  if (font == nullptr)
    throw PdfError(std::string("Fonte ") + kPdfFontFamily +
                   std::string(" não instalada (pacote fonts-dejavu-core)"_cp));
  cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(font.get());
  if (const cairo_status_t status = cairo_font_face_status(face); status != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    throw PdfError(std::string("Fonte ") + kPdfFontFamily + ": " + cairo_status_to_string(status));
  }
  return face;
}

}  // namespace

// The static is initialised by one caller while any others wait. The face is never destroyed, so
// the pointer stays valid for the process.
cairo_font_face_t* pdf_font_face() {
  // Initialised again on the next call when the lookup throws.
  static cairo_font_face_t* const face = find_face();
  return face;
}

}  // namespace kx::print
