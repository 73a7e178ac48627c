// rendAcm: income received cumulatively, the holder's and the dependants'.
#include "exchange/income_parts.h"

namespace kx::exchange::income {

namespace {

// Which of a list's rows a total covers: all, those taxed in the annual adjustment (TIPOCR
// "S") or those taxed exclusively (the others).
enum class Taxation { all, adjustment, exclusive };

// Every row counts as the holder's unless I1_11 is exactly "N", so an empty field counts as the
// holder's.
bool holder_row(const Row& r) { return r.text("I1_11") != "N"; }

// A row belongs to a list only when of_kind accepts it for "A" and its owner matches the requested
// person.
bool in_list(const Row& r, Person p) {
  return of_kind(r, "A") && holder_row(r) == (p == Person::holder);
}

// Only TIPOCR "S" counts as adjustment; every other value, empty included, counts as exclusive.
bool taxed(const Row& r, Taxation t) {
  if (t == Taxation::all) return true;
  return (r.text("TIPOCR") == "S") == (t == Taxation::adjustment);
}

// Rescans all source rows on each call, ignoring the row given; for example holder rows with I1_4
// of 100 (TIPOCR "S") and 50 (empty) give 150 for all, 100 for adjustment and 50 for exclusive.
template <Person p, Taxation t, FieldName field>
Value total(const Row&, const ExportInput& in) {
  Decimal sum;
  for (const Row& r : in.rows(kSources))
    if (in_list(r, p) && taxed(r, t)) sum += r.number(field.view());
  return sum;
}

constexpr Attr kAccumulated[] = {
    {"totalRendRecebAcumuladamente", Form::literal, "0,00"},
};

// One table per person; only tipoItens differs, and each total is restricted to that person's
// rows.
template <Person p>
constexpr Attr kList[] = {
    {"tipoItens", Form::literal,
     p == Person::holder ? "serpro.ppgd.irpf.rendacm.RendAcmTitular"
                         : "serpro.ppgd.irpf.rendacm.RendAcmDependente"},
    {"totaisContribuicaoPrevOficial", Form::money, {}, total<p, Taxation::all, "I1_6">},
    {"totaisContribuicaoPrevOficialAjuste", Form::money, {}, total<p, Taxation::adjustment, "I1_6">},
    {"totaisContribuicaoPrevOficialExclusiva", Form::money, {}, total<p, Taxation::exclusive, "I1_6">},
    {"totaisImpostoDevidoRRA", Form::money, {}, total<p, Taxation::exclusive, "I1_20">},
    {"totaisImpostoRetidoFonte", Form::money, {}, total<p, Taxation::all, "I1_5">},
    {"totaisImpostoRetidoFonteAjuste", Form::money, {}, total<p, Taxation::adjustment, "I1_5">},
    {"totaisImpostoRetidoFonteExclusiva", Form::money, {}, total<p, Taxation::exclusive, "I1_5">},
    {"totaisPensaoAlimenticia", Form::money, {}, total<p, Taxation::all, "I1_12">},
    {"totaisPensaoAlimenticiaAjuste", Form::money, {}, total<p, Taxation::adjustment, "I1_12">},
    {"totaisPensaoAlimenticiaExclusiva", Form::money, {}, total<p, Taxation::exclusive, "I1_12">},
    {"totaisRendRecebidos", Form::money, {}, total<p, Taxation::all, "I1_4">},
    {"totaisRendRecebidosAjuste", Form::money, {}, total<p, Taxation::adjustment, "I1_4">},
    {"totaisRendRecebidosExclusiva", Form::money, {}, total<p, Taxation::exclusive, "I1_4">},
};

// "A" for TIPOCR "S", otherwise "E", the same split the totals use.
Value taxation_option(const Row& r, const ExportInput&) {
  return std::string(taxed(r, Taxation::adjustment) ? "A" : "E");
}

constexpr Attr kItem[] = {
    {"contribuicaoPrevOficial", Form::money, "I1_6"},
    {"cpfDependente", Form::cpf, "I1_8"},
    {"impostoDevidoRRA", Form::money, "I1_20"},
    {"impostoRetidoFonte", Form::money, "I1_5"},
    {"mesRecebimento", Form::two_digit, "I1_36"},
    {"niFontePagadora", Form::text, "I1_3"},
    {"nomeFontePagadora", Form::clean, "I1_2"},
    {"numMeses", Form::tenths, "I1_21"},
    {"opcaoTributacao", Form::literal, {}, taxation_option},
    {"pensaoAlimenticia", Form::money, "I1_12"},
    {"rendRecebidos", Form::money, "I1_4"},
};

constexpr Attr kAlimonyBoard[] = {
    {"tipoItens", Form::literal, "serpro.ppgd.irpf.rendpf.ItemQuadroPensaoAlimenticia"},
    {"totais", Form::money, "I1_12"},
};

// The name of the dependants-table row whose CPF is the alimony payee's; "" when none.
Value payee(const Row& r, const ExportInput& in) {
  // The first dependant whose CPFDEPEN equals I1_22 supplies the name.
  const std::string cpf = r.text("I1_22");
  for (const Row& person : in.rows(kDependants))
    if (person.text("CPFDEPEN") == cpf) return person.text("NOMEDEPEN");
  return std::string();
}

constexpr Attr kAlimony[] = {
    {"alimentando", Form::clean, {}, payee},
    {"valor", Form::money, "I1_12"},
};

template <Person p>
void write_list(Writing& out, std::string_view element) {
  const ExportInput& in = out.in;
  XmlWriter& w = out.w;
  // The items are written only when the person's total received is positive; otherwise the list
  // keeps its totals and no item is written, even if rows exist.
  const bool items = std::get<Decimal>(total<p, Taxation::all, "I1_4">(in.summary(), in)) > Decimal();
  // The holder's items drop cpfDependente, while the dependants' keep the full table.
  const std::vector<Attr> item =
      p == Person::holder ? without(kItem, "cpfDependente")
                          : std::vector<Attr>(std::begin(kItem), std::end(kItem));
  write_parent(w, element, kList<p>, in.summary(), in, [&] {
    if (!items) return;
    for (const Row& r : in.rows(kSources)) {
      if (!in_list(r, p)) continue;
      write_parent(w, "item", item, r, in, [&] {
        write_parent(w, "pensaoAlimenticiaQuadroAuxiliar", kAlimonyBoard, r, in, [&] {
          // The board is always written per item, but holds an alimony item only when I1_12 is
          // positive.
          if (r.number("I1_12") > Decimal()) write_element(w, "item", kAlimony, r, in, false);
        });
      });
    }
  });
}

}  // namespace

// The holder's list is always written before the dependants'.
void write_accumulated(Writing& out) {
  write_parent(out.w, "rendAcm", kAccumulated, out.in.summary(), out.in, [&] {
    write_list<Person::holder>(out, "colecaoRendAcmTitular");
    write_list<Person::dependant>(out, "colecaoRendAcmDependente");
  });
}

// "colecaoRendAcm/item" covers the items of both lists with the full kItem, including
// cpfDependente, which the holder's items omit.
std::vector<SectionTable> accumulated_tables() {
  return {{"rendAcm", 0, kAccumulated},
          {"colecaoRendAcmTitular", 0, kList<Person::holder>},
          {"colecaoRendAcmDependente", 0, kList<Person::dependant>},
          {"colecaoRendAcm/item", kSources, kItem},
          {"pensaoAlimenticiaQuadroAuxiliar", kSources, kAlimonyBoard},
          {"pensaoAlimenticiaQuadroAuxiliar/item", kSources, kAlimony}};
}

}  // namespace kx::exchange::income
