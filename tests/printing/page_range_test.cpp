/*
 * Checks page_range against a table of item and page choices, the QUEIMP and QUEPAG pairs. Each
 * pair must give its first and last page, PRIF and ULTF, its appendix flag and its LIMPBAL flag.
 * For example, item 1 with page choice 1 gives pages 1 to 6 with both flags set, while item 3 with
 * page choice 3 gives page 15 alone.
 */
#include "printing/page_range.h"

#include <gtest/gtest.h>

namespace kx::printing {
namespace {

TEST(PageRange, ByItemAndPageChoice) {
  struct Case {
    int QUEIMP, QUEPAG, first, last;
    bool appendix, LIMPBAL;
  } cases[] = {
      {1, 1, 1, 6, true, true},     {2, 2, 1, 6, true, false},   {1, 3, 1, 4, false, false},
      {1, 4, 1, 4, false, true},    {2, 6, 17, 17, false, true}, {1, 10, 4, 4, false, false},
      {1, 11, 5, 5, false, true},   {3, 1, 14, 15, false, true}, {3, 3, 15, 15, false, true},
      {6, 1, 6, 6, false, true},    {13, 1, 12, 12, false, true}, {15, 1, 16, 16, false, true},
  };
  for (const Case& c : cases) {
    const PageRange r = page_range(c.QUEIMP, c.QUEPAG);
    // The pair goes into each failure message, so a failing row can be named without its index.
    EXPECT_EQ(r.PRIF, c.first) << c.QUEIMP << "/" << c.QUEPAG;
    EXPECT_EQ(r.ULTF, c.last) << c.QUEIMP << "/" << c.QUEPAG;
    EXPECT_EQ(r.appendix, c.appendix) << c.QUEIMP << "/" << c.QUEPAG;
    EXPECT_EQ(r.LIMPBAL, c.LIMPBAL) << c.QUEIMP << "/" << c.QUEPAG;
  }
}

}  // namespace
}  // namespace kx::printing
