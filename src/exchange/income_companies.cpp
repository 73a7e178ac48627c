// rendPJ (income from companies) and rendPJComExigibilidade (income with suspended enforceability).
#include "exchange/income_parts.h"

namespace kx::exchange::income {

namespace {

// The gathered I1_3 of the first row of this person's kind with the highest I1_4.
template <Person p>
Value largest_source(const Row&, const ExportInput& in) {
  return gather(in).of(p).largest_source;
}

// Gathered I1_4 of every holder and dependant row, pension rows included.
Value companies_total(const Row&, const ExportInput& in) {
  const Gathered g = gather(in);
  return g.holder.income + g.dependants.income;
}

// A pension row's 13th salary and withholding belong to the exempt pension board.
Decimal unless_pension(const Row& r, std::string_view field) {
  // pension_row means I1_18 is positive. Zeroing these amounts for such rows keeps them out of
  // rendPJ, because the pension board reports them.
  return pension_row(r) ? Decimal() : r.number(field);
}
// These three feed the rendPJ items, so a pension row's item shows zero 13th salary and
// withholding.
Value own_thirteenth_withheld(const Row& r, const ExportInput&) { return unless_pension(r, "I1_39"); }
Value own_thirteenth(const Row& r, const ExportInput&) { return unless_pension(r, "I1_7"); }
Value own_withheld(const Row& r, const ExportInput&) { return unless_pension(r, "I1_5"); }

constexpr Attr kCompanies[] = {
    {"totalRendRecebPessoaJuridica", Form::money, {}, companies_total},
};

// One list per person. Its totals come from gather over all rows of that kind, not from the items
// that company_item lets through.
template <Person p>
constexpr Attr kCompanyList[] = {
    {"niMaiorFontePagadora", Form::text, {}, largest_source<p>},
    {"tipoItens", Form::literal,
     p == Person::holder ? "serpro.ppgd.irpf.rendpj.RendPJTitular"
                         : "serpro.ppgd.irpf.rendpj.RendPJDependente"},
    {"totaisContribuicaoPrevOficial", Form::money, {}, gathered<&PersonTotals::social_security, p>},
    {"totaisDecimoTerceiro", Form::money, {}, gathered<&PersonTotals::thirteenth, p>},
    {"totaisIRRFDecimoTerceiro", Form::money, {}, gathered<&PersonTotals::thirteenth_withheld, p>},
    {"totaisImpostoRetidoFonte", Form::money, {}, gathered<&PersonTotals::withheld, p>},
    {"totaisRendRecebidoPJ", Form::money, {}, gathered<&PersonTotals::income, p>},
};

// The holder's item carries dataComunicacaoSaida. The dependant's item carries cpfDependente
// instead.
constexpr Attr kHolderCompany[] = {
    {"IRRFDecimoTerceiro", Form::money, {}, own_thirteenth_withheld},
    {"NIFontePagadora", Form::text, "I1_3"},
    {"contribuicaoPrevOficial", Form::money, "I1_6"},
    {"dataComunicacaoSaida", Form::date, "DT_LC"},
    {"decimoTerceiro", Form::money, {}, own_thirteenth},
    {"impostoRetidoFonte", Form::money, {}, own_withheld},
    {"nomeFontePagadora", Form::clean, "I1_2"},
    {"rendRecebidoPJ", Form::money, "I1_4"},
};

constexpr Attr kDependantCompany[] = {
    {"IRRFDecimoTerceiro", Form::money, {}, own_thirteenth_withheld},
    {"NIFontePagadora", Form::text, "I1_3"},
    {"contribuicaoPrevOficial", Form::money, "I1_6"},
    {"cpfDependente", Form::cpf, "I1_8"},
    {"decimoTerceiro", Form::money, {}, own_thirteenth},
    {"impostoRetidoFonte", Form::money, {}, own_withheld},
    {"nomeFontePagadora", Form::clean, "I1_2"},
    {"rendRecebidoPJ", Form::money, "I1_4"},
};

// A row named by its source and with some amount; a pension row only with income and without
// 13th salary.
bool company_item(const Row& r) {
  // A row with neither a source name nor a source number is never listed.
  if (r.text("I1_2").empty() && r.text("I1_3").empty()) return false;
  bool amount = false;
  // Any nonzero amount counts, negative ones included.
  for (std::string_view f : {"I1_4", "I1_5", "I1_6", "I1_7"}) amount = amount || !r.number(f).is_zero();
  if (!amount) return false;
  // For example, a pension row with I1_4 = 500,00 and I1_7 = 0 is listed, while one with I1_7 =
  // 100,00, or with I1_4 = 0, is skipped.
  return !pension_row(r) || (r.number("I1_7").is_zero() && !r.number("I1_4").is_zero());
}

template <Person p>
void write_company_list(Writing& out, std::string_view element, std::span<const Attr> item) {
  // Items follow the paying-sources table order, restricted to rows of this person's kind that
  // pass company_item.
  write_parent(out.w, element, kCompanyList<p>, out.in.summary(), out.in, [&] {
    for (const Row& r : out.in.rows(kSources))
      if (of_kind(r, kind_of(p)) && company_item(r))
        write_element(out.w, "item", item, r, out.in, false);
  });
}

// List totals are summed over every row of the person's kind, on I1_20 and I1_19.
template <Person p>
constexpr Attr kSuspendedList[] = {
    {"tipoItens", Form::literal,
     p == Person::holder
         ? "serpro.ppgd.irpf.rendpjexigibilidade.RendPJComExigibilidadeTitular"
         : "serpro.ppgd.irpf.rendpjexigibilidade.RendPJComExigibilidadeDependente"},
    {"totaisDepositoJudicial", Form::money, {}, kind_sum<"I1_20", p>},
    {"totaisRendPJExigSuspensa", Form::money, {}, kind_sum<"I1_19", p>},
};

constexpr Attr kSuspended[] = {
    {"NIFontePagadora", Form::text, "I1_3"},
    {"cpfDependente", Form::cpf, "I1_8"},
    {"depositoJudicial", Form::money, "I1_20"},
    {"nomeFontePagadora", Form::clean, "I1_2"},
    {"rendExigSuspensa", Form::money, "I1_19"},
};

template <Person p>
void write_suspended_list(Writing& out, std::string_view element) {
  const ExportInput& in = out.in;
  const std::string_view kind = kind_of(p);
  // Items are written only when at least one of the two kind sums is positive. After that, each
  // row with a positive suspended income or deposit is listed.
  const bool items = sum_over(in, "I1_20", kind) > Decimal() || sum_over(in, "I1_19", kind) > Decimal();
  // The holder's items drop cpfDependente. The dependant's items keep every attribute.
  const std::vector<Attr> item =
      p == Person::holder ? without(kSuspended, "cpfDependente")
                          : std::vector<Attr>(std::begin(kSuspended), std::end(kSuspended));
  write_parent(out.w, element, kSuspendedList<p>, in.summary(), in, [&] {
    if (!items) return;
    for (const Row& r : in.rows(kSources))
      if (of_kind(r, kind) && (r.number("I1_19") > Decimal() || r.number("I1_20") > Decimal()))
        write_element(out.w, "item", item, r, in, false);
  });
}

}  // namespace

void write_companies(Writing& out) {
  const Row& none = out.in.summary();
  write_parent(out.w, "rendPJ", kCompanies, none, out.in, [&] {
    write_company_list<Person::holder>(out, "colecaoRendPJTitular", kHolderCompany);
    write_company_list<Person::dependant>(out, "colecaoRendPJDependente", kDependantCompany);
  });
  // rendPJComExigibilidade has no attributes, so its tag is started and opened directly instead of
  // through write_parent.
  out.w.start("rendPJComExigibilidade");
  out.w.open();
  write_suspended_list<Person::holder>(out, "colecaoRendPJComExigibilidadeTitular");
  write_suspended_list<Person::dependant>(out, "colecaoRendPJComExigibilidadeDependente");
  out.w.end("rendPJComExigibilidade");
}

// Attribute tables of both sections, keyed by element name or element/item path. 0 marks
// summary-row tables and kSources marks paying-sources item tables.
std::vector<SectionTable> companies_tables() {
  return {{"rendPJ", 0, kCompanies},
          {"colecaoRendPJTitular", 0, kCompanyList<Person::holder>},
          {"colecaoRendPJDependente", 0, kCompanyList<Person::dependant>},
          {"colecaoRendPJTitular/item", kSources, kHolderCompany},
          {"colecaoRendPJDependente/item", kSources, kDependantCompany},
          {"colecaoRendPJComExigibilidadeTitular", 0, kSuspendedList<Person::holder>},
          {"colecaoRendPJComExigibilidadeDependente", 0, kSuspendedList<Person::dependant>},
          {"colecaoRendPJComExigibilidadeDependente/item", kSources, kSuspended}};
}

}  // namespace kx::exchange::income
