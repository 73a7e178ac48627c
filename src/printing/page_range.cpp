#include "printing/page_range.h"

#include <array>

namespace kx::printing {

namespace {

struct DeclarationPages {
  int first, last;
  bool balance_suppressed, appendix;
};

// Items 1 and 2, by QUEPAG 1..11.
constexpr std::array<DeclarationPages, 11> kDeclarationPages{{
    {1, 6, false, true},   // "Tudo na declaração "
    {1, 6, true, true},    // "Tudo menos Balanço "
    {1, 4, true, false},   // "Só IR s/Bal e Malha  "
    {1, 4, false, false},  // "Só IR Sem a Malha  "
    {1, 1, false, false},  // "Rendimentos        "
    {17, 17, false, false},  // "Rendimentos PFisica"
    {2, 2, false, false},  // "Pagamentos/Isentos "
    {3, 3, false, false},  // "Bens e Dívidas     "
    {4, 4, false, false},  // "Resumo c/Balanço   "
    {4, 4, true, false},   // "Resumo s/Balanço   "
    {5, 5, false, false},  // "Só a Malha fina    "
}};

// The single page of items 4..15.
constexpr std::array<int, 16> kItemPage{0, 0, 0, 0, 10, 0, 6, 7, 8, 9, 10, 11, 0, 12, 13, 16};

}  // namespace

PageRange page_range(int QUEIMP, int QUEPAG) {
  if (QUEIMP == 1 || QUEIMP == 2) {
    const DeclarationPages& p = kDeclarationPages.at(static_cast<std::size_t>(QUEPAG - 1));
    return {p.first, p.last, p.appendix, !p.balance_suppressed};
  }
  if (QUEIMP == 3) {
    if (QUEPAG == 2) return {14, 14};
    if (QUEPAG == 3) return {15, 15};
    return {14, 15};
  }
  const int page = kItemPage.at(static_cast<std::size_t>(QUEIMP));
  return {page, page};
}

}  // namespace kx::printing
