// rendIsentos and rendTributacaoExclusiva with their auxiliary boards, and impostoPago.
#include "exchange/income_parts.h"

namespace kx::exchange::income {

namespace {

// Holder rows ("J") take the export's own CPF. Every other row takes the dependant CPF in I1_8.
// Form::cpf formats the value afterwards.
Value beneficiary(const Row& r, const ExportInput& in) {
  return of_kind(r, "J") ? in.cpf : r.text("I1_8");
}

// Any row that is not of kind "J" is labelled "Dependente", whatever its kind.
Value beneficiary_kind(const Row& r, const ExportInput&) {
  return std::string(of_kind(r, "J") ? "Titular" : "Dependente");
}

// Adds the four "Informado" parts that kExempt also writes one by one (I3_04GCPV, I3_04UNIC,
// I3_04REDU, I3_04EXTR). So totalInformado is derived from its parts, while totalTransportado
// reads I3_04 directly.
Value informed_gains(const Row&, const ExportInput& in) {
  const Row& s = in.summary();
  return s.number("I3_04GCPV") + s.number("I3_04UNIC") + s.number("I3_04REDU") +
         s.number("I3_04EXTR");
}

// Start-tag attributes of rendIsentos, kept in name order, all read from the summary row. The
// literal entries always write "0,00". I3_04REDUC feeds both outrosBensImoveisGCAPTransportado and
// outrosBensImoveisTransportado, so those two always carry the same amount.
constexpr Attr kExempt[] = {
    {"bensPequenoValorInformado", Form::money, "I3_04GCPV", nullptr, From::summary},
    {"bensPequenoValorTransportado", Form::money, "I3_04GCPVC", nullptr, From::summary},
    {"bolsaEstudos", Form::money, "I3_01", nullptr, From::summary},
    {"capitalApolices", Form::money, "I3_02", nullptr, From::summary},
    {"ganhosCapitalOuro", Form::money, "I3_19", nullptr, From::summary},
    {"ganhosLiquidosAcoes", Form::money, "I3_18", nullptr, From::summary},
    {"impostoRendasAnterioresCompensadoJudicialmente", Form::money, "I3_12", nullptr, From::summary},
    {"incorporacaoReservaCapital", Form::money, "I3_14", nullptr, From::summary},
    {"indenizacoes", Form::money, "I3_03", nullptr, From::summary},
    {"lucroAlienacao", Form::money, "I3_04", nullptr, From::summary},
    {"lucroRecebido", Form::money, "I3_05", nullptr, From::summary},
    {"meacaoDissolucao", Form::money, "I3_17", nullptr, From::summary},
    {"medicosResidentes", Form::money, "I3_15", nullptr, From::summary},
    {"moedaEstrangeiraEspecieInformado", Form::money, "I3_04EXTR", nullptr, From::summary},
    {"outros", Form::money, "I3_24", nullptr, From::summary},
    {"outrosBensImoveisGCAPTransportado", Form::money, "I3_04REDUC", nullptr, From::summary},
    {"outrosBensImoveisInformado", Form::money, "I3_04REDU", nullptr, From::summary},
    {"outrosBensImoveisMETransportado", Form::literal, "0,00"},
    {"outrosBensImoveisTransportado", Form::money, "I3_04REDUC", nullptr, From::summary},
    {"parcIsentaAposentadoria", Form::money, "I3_06", nullptr, From::summary},
    {"parcIsentaAtivRural", Form::money, "I3_11", nullptr, From::summary},
    {"pensao", Form::money, "I3_07", nullptr, From::summary},
    {"poupanca", Form::money, "I3_08", nullptr, From::summary},
    {"recuperacaoPrejuizosBolsaValores", Form::money, "I3_20", nullptr, From::summary},
    {"rendAssalariadosMoedaEstrangeira", Form::money, "I3_13", nullptr, From::summary},
    {"rendSocio", Form::money, "I3_09", nullptr, From::summary},
    {"restituicaoImpostoRendaAnosAnteriores", Form::money, "I3_23", nullptr, From::summary},
    {"total", Form::money, "I13_44", nullptr, From::summary},
    {"totalInformado", Form::money, {}, informed_gains},
    {"totalTransportado", Form::money, "I3_04", nullptr, From::summary},
    {"transferencias", Form::money, "I3_10", nullptr, From::summary},
    {"transportadorCargas", Form::money, "I3_21", nullptr, From::summary},
    {"transportadorPassageiros", Form::money, "I3_22", nullptr, From::summary},
    {"unicoImovelInformado", Form::money, "I3_04UNIC", nullptr, From::summary},
    {"unicoImovelTransportado", Form::money, "I3_04UNICC", nullptr, From::summary},
    {"voluntariosCopa", Form::money, "I3_16", nullptr, From::summary},
};

// Start-tag attributes of rendTributacaoExclusiva. The two 13th-salary entries come from the
// gathered paying-sources totals, which leave out pension rows. The others read the summary row,
// apart from the two fixed zeros.
constexpr Attr kExclusive[] = {
    {"decimoTerceiro", Form::money, {}, gathered<&PersonTotals::thirteenth, Person::holder>},
    {"decimoTerceiroDependentes", Form::money, {}, gathered<&PersonTotals::thirteenth, Person::dependant>},
    {"ganhosCapital", Form::money, "I4_02", nullptr, From::summary},
    {"ganhosCapitalEmEspecie", Form::literal, "0,00"},
    {"ganhosCapitalEstrangeira", Form::literal, "0,00"},
    {"ganhosRendaVariavel", Form::money, "I4_03", nullptr, From::summary},
    {"jurosCapitalProprio", Form::money, "I4_08", nullptr, From::summary},
    {"outros", Form::money, "I4_10", nullptr, From::summary},
    {"participacaoLucrosResultados", Form::money, "I4_09", nullptr, From::summary},
    {"rendAplicacoes", Form::money, "I4_04", nullptr, From::summary},
    {"rraDependentes", Form::money, "I4_07", nullptr, From::summary},
    {"rraTitular", Form::money, "I4_05", nullptr, From::summary},
    {"total", Form::money, "I13_45", nullptr, From::summary},
};

// Attributes of impostoPago, written as a childless element from the summary row. I13_32 feeds
// both impostoPagoExterior and limiteImpPagoExterior.
constexpr Attr kTaxPaid[] = {
    {"carneLeaoDependentes", Form::money, "I13_30", nullptr, From::summary},
    {"carneLeaoTitular", Form::money, "I13_29", nullptr, From::summary},
    {"impostoComplementar", Form::money, "I13_31", nullptr, From::summary},
    {"impostoDevidoComRendExterior", Form::money, "I13_26", nullptr, From::summary},
    {"impostoDevidoSemRendExterior", Form::literal, "0,00"},
    {"impostoPagoExterior", Form::money, "I13_32", nullptr, From::summary},
    {"impostoRetidoFonte", Form::money, "I13_33", nullptr, From::summary},
    {"impostoRetidoFonteDependentes", Form::money, "I13_28", nullptr, From::summary},
    {"impostoRetidoFonteTitular", Form::money, "I13_27", nullptr, From::summary},
    {"limiteImpPagoExterior", Form::money, "I13_32", nullptr, From::summary},
};

// The item layouts of the boards; "valor" takes the board's source field.
constexpr Attr kLayout1[] = {
    {"cnpjEmpresa", Form::text, "I1_3"},
    {"cpfBeneficiario", Form::cpf, {}, beneficiary},
    {"nomeFonte", Form::clean, "I1_2"},
    {"tipo", Form::literal, {}, beneficiary_kind},
    {"valor", Form::money},
};
// Item layout for the transfers board. It reads the donor or estate number and name from the same
// I1_3 and I1_2 fields that hold the paying source elsewhere.
constexpr Attr kLayout2[] = {
    {"cpfBeneficiario", Form::cpf, {}, beneficiary},
    {"niDoadorEspolio", Form::text, "I1_3"},
    {"nomeDoadorEspolio", Form::clean, "I1_2"},
    {"tipo", Form::literal, {}, beneficiary_kind},
    {"valor", Form::money},
};
// Item layout with only beneficiary, kind and value, used by the three boards marked Layout::four.
constexpr Attr kLayout4[] = {
    {"cpfBeneficiario", Form::cpf, {}, beneficiary},
    {"tipo", Form::literal, {}, beneficiary_kind},
    {"valor", Form::money},
};
// Like kLayout1, plus the description of the income taken from I1_35.
constexpr Attr kLayout5[] = {
    {"cnpjEmpresa", Form::text, "I1_3"},
    {"cpfBeneficiario", Form::cpf, {}, beneficiary},
    {"descricaoRendimento", Form::clean, "I1_35"},
    {"nomeFonte", Form::clean, "I1_2"},
    {"tipo", Form::literal, {}, beneficiary_kind},
    {"valor", Form::money},
};

// Pension plus its 13th salary: for example, I1_18 = 1000,00 and I1_7 = 100,00 give a valorTotal
// of 1100,00.
Value pension_total(const Row& r, const ExportInput&) { return r.number("I1_18") + r.number("I1_7"); }

// Unlike the other layouts, "valor" already names I1_18 here, so make_attrs leaves it as it is.
constexpr Attr kPensionItem[] = {
    {"cpfBeneficiario", Form::cpf, {}, beneficiary},
    {"niEmpresa", Form::text, "I1_3"},
    {"nomeFonte", Form::clean, "I1_2"},
    {"tipo", Form::literal, {}, beneficiary_kind},
    {"valor", Form::money, "I1_18"},
    {"valor13Salario", Form::money, "I1_7"},
    {"valorIRRF", Form::money, "I1_5"},
    {"valorIRRF13Salario", Form::money, "I1_39"},
    {"valorTotal", Form::money, {}, pension_total},
};

// The pension rows' income without their 13th salary (I3_07 holds both).
Value pension_income(const Row&, const ExportInput& in) {
  // For example, I3_07 = 13000,00 with 1000,00 of gathered pension 13th salary gives 12000,00.
  return in.summary().number("I3_07") - gather(in).pension_thirteenth;
}

// With pension_income, this splits totais: totalRendimento plus total13Salario equals I3_07.
Value pension_thirteenth(const Row&, const ExportInput& in) { return gather(in).pension_thirteenth; }

// Start-tag attributes used in place of the generic tipoItens/totais pair for the pension board.
// Its tipoItens repeats the Board entry's items string, which make_attrs then does not read.
constexpr Attr kPensionBoard[] = {
    {"tipoItens", Form::literal, "serpro.ppgd.irpf.ItemQuadroPensaoMolestiaGrave"},
    {"totais", Form::money, "I3_07", nullptr, From::summary},
    {"total13Salario", Form::money, {}, pension_thirteenth},
    {"totalIRRF13SalarioDependentes", Form::money, {},
     gathered<&PersonTotals::pension_thirteenth_withheld, Person::dependant>},
    {"totalIRRF13SalarioTitular", Form::money, {},
     gathered<&PersonTotals::pension_thirteenth_withheld, Person::holder>},
    {"totalIRRFDependentes", Form::money, {}, gathered<&PersonTotals::pension_withheld, Person::dependant>},
    {"totalIRRFTitular", Form::money, {}, gathered<&PersonTotals::pension_withheld, Person::holder>},
    {"totalRendimento", Form::money, {}, pension_income},
};

// Selects which item layout a board's items use. The enumerators map one to one onto the layout
// arrays in layout_attrs.
enum class Layout { one, two, four, five, pension };

// One auxiliary board inside a section: its element name, item type, summary total, item-value
// source and item layout.
struct Board {
  // Element name of the board, written as both its start and end tag.
  std::string_view element;
  std::string_view items;   // tipoItens
  std::string_view total;   // the summary field of `totais`
  std::string_view source;  // the paying-sources field of an item's value
  Layout layout;
  // When set, write_board writes one space before the end tag. Only the parcIsentaAposentadoria
  // board sets it.
  bool blank_before_end = false;
};

// The exempt boards, written inside rendIsentos in this array order rather than by name. Each
// item's "valor" reads the board's source field from the paying-sources row.
constexpr Board kExemptBoards[] = {
    {"bolsaEstudosQuadroAuxiliar", "serpro.ppgd.irpf.ItemQuadroTransporteDetalhado", "I3_01", "I1_29", Layout::one},
    {"indenizacoesQuadroAuxiliar", "serpro.ppgd.irpf.ItemQuadroRendimentosNI", "I3_03", "I1_30", Layout::one},
    {"lucroRecebidoQuadroAuxiliar", "serpro.ppgd.irpf.ItemQuadroTransporteDetalhado", "I3_05", "I1_15", Layout::one},
    {"parcIsentaAposentadoriaQuadroAuxiliar", "serpro.ppgd.irpf.ItemQuadroTransporteDetalhado", "I3_06", "I1_17",
     Layout::one, true},
    {"pensaoQuadroAuxiliar", "serpro.ppgd.irpf.ItemQuadroPensaoMolestiaGrave", "I3_07", "I1_18", Layout::pension},
    {"poupancaQuadroAuxiliar", "serpro.ppgd.irpf.ItemQuadroPensaoTransporteDetalhado", "I3_08", "I1_37", Layout::one},
    {"rendSocioQuadroAuxiliar", "serpro.ppgd.irpf.ItemQuadroTransporteDetalhado", "I3_09", "I1_16", Layout::one},
    {"transferenciasQuadroAuxiliar", "serpro.ppgd.irpf.ItemQuadroTransferenciaPatrimonial", "I3_10", "I1_23", Layout::two},
    {"impostoRendasAnterioresCompensadoJudicialmenteQuadroAuxiliar", "serpro.ppgd.irpf.ItemQuadroRendimentosNI",
     "I3_12", "I1_31", Layout::one},
    {"rendAssalariadoMoedaEstrangeiraQuadroAuxiliar", "serpro.ppgd.irpf.ItemQuadroTransporteDetalhado", "I3_13",
     "I1_13", Layout::one},
    {"incorporacaoReservaCapitalQuadroAuxiliar", "serpro.ppgd.irpf.ItemQuadroTransporteDetalhado", "I3_14", "I1_14",
     Layout::one},
    {"medicosResidentesQuadroAuxiliar", "serpro.ppgd.irpf.ItemQuadroTransporteDetalhado", "I3_15", "I1_24", Layout::one},
    {"voluntariosCopaQuadroAuxiliar", "serpro.ppgd.irpf.ItemQuadroTransporteDetalhado", "I3_16", "I1_25", Layout::one},
    {"meacaoDissolucaoQuadroAuxiliar", "serpro.ppgd.irpf.ItemQuadroMeacaoDissolucao", "I3_17", "I1_26", Layout::four},
    {"ganhosLiquidosAcoesQuadroAuxiliar", "serpro.ppgd.irpf.ItemQuadroGanhosAcoesOuro", "I3_18", "I1_27", Layout::four},
    {"ganhosCapitalOuroQuadroAuxiliar", "serpro.ppgd.irpf.ItemQuadroGanhosAcoesOuro", "I3_19", "I1_28", Layout::four},
    {"outrosQuadroAuxiliar", "serpro.ppgd.irpf.ItemQuadroOutrosRendimentos", "I3_24", "I1_9", Layout::five},
};

// The exclusive-taxation boards, written inside rendTributacaoExclusiva in this order. Their
// element name "outrosQuadroAuxiliar" also occurs among the exempt boards.
constexpr Board kExclusiveBoards[] = {
    {"rendAplicacoesQuadroAuxiliar", "serpro.ppgd.irpf.ItemQuadroTransporteDetalhado", "I4_04", "I1_38", Layout::one},
    {"outrosQuadroAuxiliar", "serpro.ppgd.irpf.ItemQuadroOutrosRendimentos", "I4_10", "I1_34", Layout::five},
    {"jurosCapitalProprioQuadroAuxiliar", "serpro.ppgd.irpf.ItemQuadroTransporteDetalhado", "I4_08", "I1_32", Layout::one},
    {"participacaoLucrosResultadosQuadroAuxiliar", "serpro.ppgd.irpf.ItemQuadroTransporteDetalhado", "I4_09", "I1_33",
     Layout::one},
};

std::span<const Attr> layout_attrs(Layout l) {
  switch (l) {
    case Layout::one: return kLayout1;
    case Layout::two: return kLayout2;
    case Layout::four: return kLayout4;
    case Layout::five: return kLayout5;
    case Layout::pension: return kPensionItem;
  }
  // Reached only for a value outside the enumerators, and yields no item attributes.
  return {};
}

// A board's start tag and item attributes.
struct BoardAttrs {
  // Points into kExemptBoards or kExclusiveBoards, which are static arrays, so the pointer stays
  // valid for the program's lifetime.
  const Board* board;
  std::vector<Attr> start, item;
};

BoardAttrs make_attrs(const Board& b) {
  BoardAttrs a{&b, {}, {}};
  // Pension boards take the whole kPensionBoard list. Their b.items and b.total are not copied
  // into the start tag.
  if (b.layout == Layout::pension) {
    a.start.assign(std::begin(kPensionBoard), std::end(kPensionBoard));
  } else {
    // Every other board's start tag has just the item type and its summary total.
    a.start = {{"tipoItens", Form::literal, b.items},
               {"totais", Form::money, b.total, nullptr, From::summary}};
  }
  // `attr` is a copy, so filling in the source leaves the shared layout arrays untouched for the
  // next board. Only a "valor" with no source of its own receives b.source.
  for (Attr attr : layout_attrs(b.layout)) {
    if (attr.name == "valor" && attr.source.empty()) attr.source = b.source;
    a.item.push_back(attr);
  }
  return a;
}

// One BoardAttrs per board, in the same order as `boards`.
std::vector<BoardAttrs> attrs_of(std::span<const Board> boards) {
  std::vector<BoardAttrs> all;
  for (const Board& b : boards) all.push_back(make_attrs(b));
  return all;
}

const std::vector<BoardAttrs>& exempt_boards() {
  // Built once, on the first call. write_boards and boards_tables then share the same vectors and
  // the same attribute lists.
  static const std::vector<BoardAttrs> all = attrs_of(kExemptBoards);
  return all;
}

const std::vector<BoardAttrs>& exclusive_boards() {
  static const std::vector<BoardAttrs> all = attrs_of(kExclusiveBoards);
  return all;
}

// Writes the start tag from the summary row. Items follow only when the board's summary total is
// positive, one per holder or dependant paying-sources row whose source field is positive. A zero
// or negative total leaves the board without items even when rows carry amounts. Rows of other
// kinds, such as "P", are never listed.
void write_board(Writing& out, const BoardAttrs& a) {
  const ExportInput& in = out.in;
  const Board& b = *a.board;
  write_element(out.w, b.element, a.start, in.summary(), in, true);
  if (in.summary().number(b.total) > Decimal())
    for (const Row& r : in.rows(kSources))
      if ((of_kind(r, "J") || of_kind(r, "D")) && r.number(b.source) > Decimal())
        write_element(out.w, "item", a.item, r, in, false);
  if (b.blank_before_end) out.w.raw(" ");
  out.w.end(b.element);
}

// The section element takes its attributes from the summary row, then each board is written in
// order as a child.
void write_section(Writing& out, std::string_view element, std::span<const Attr> attrs,
                   const std::vector<BoardAttrs>& boards) {
  write_parent(out.w, element, attrs, out.in.summary(), out.in, [&] {
    for (const BoardAttrs& a : boards) write_board(out, a);
  });
}

}  // namespace

// Writes the three sections in this fixed order: rendIsentos, rendTributacaoExclusiva,
// impostoPago.
void write_boards(Writing& out) {
  write_section(out, "rendIsentos", kExempt, exempt_boards());
  write_section(out, "rendTributacaoExclusiva", kExclusive, exclusive_boards());
  write_element(out.w, "impostoPago", kTaxPaid, out.in.summary(), out.in, false);
}

// Lists every attribute table by element name. The number is 0 for tables written from the summary
// row and kSources for item tables written from paying-sources rows. Section tables come first,
// then each board's start and item tables in board order.
std::vector<SectionTable> boards_tables() {
  std::vector<SectionTable> all = {{"rendIsentos", 0, kExempt},
                                   {"rendTributacaoExclusiva", 0, kExclusive},
                                   {"impostoPago", 0, kTaxPaid}};
  // Exempt boards come before exclusive ones. Because both sets contain "outrosQuadroAuxiliar",
  // that name appears twice, with different attributes.
  for (const auto* boards : {&exempt_boards(), &exclusive_boards()}) {
    for (const BoardAttrs& a : *boards) {
      all.push_back({a.board->element, 0, a.start});
      all.push_back({a.board->element, kSources, a.item});
    }
  }
  return all;
}

}  // namespace kx::exchange::income
