#include "print/gain_statement.h"

#include <initializer_list>
#include <span>
#include <vector>

#include "base/text.h"
#include "print/device_sink.h"

namespace kx::print {

namespace {

using gains::AssetKind;
using gains::CostRow;

constexpr std::string_view kCostMask = "@Ez 99,999,999.99";
constexpr std::string_view kShareMask = "@Z 999.999999";  // a part's share of the cost, percent
constexpr std::string_view kRateMask = "@Z 99.999999";     // a reduction rate, percent
constexpr std::string_view kPercentMask = "@Z 999";
// A list row goes on the next page past this many lines before the page's end.
constexpr int kRowRoom = 3;

// What a statement prints: the taxpayer, the sale's row and its computation.
struct Statement {
  // References only: a Statement lives for one IMPRGAN call, while d and the sale outlive it.
  const DeclarationPrint& d;
  const GainSale& sale;

  const store::Row& row() const { return sale.row; }
  const gains::Sale& s() const { return sale.computed.sale; }
  const gains::Cost& cost() const { return sale.computed.cost; }
  const gains::Figures& figures() const { return sale.computed.figures; }
  AssetKind kind() const { return s().kind(); }
};

// The texts of each kind of asset.
struct KindTexts {
  std::string_view title, data, description;
};
constexpr KindTexts kKinds[] = {
    {"BENS IMOVEIS", "DADOS DO IMOVEL", "Especificacao e endereco"},
    {"BENS MOVEIS", "DADOS DO MOVEL", "Especificacao"},
    {"PARTICIPACAO SOCIETARIA", "DADOS DA PARTICIPACAO", "Nome da Sociedade"},
};
// Indexed by AssetKind minus 1, so kind 1 takes the first entry (BENS IMOVEIS) and kind 3 the
// participation texts.
const KindTexts& texts(AssetKind kind) { return kKinds[static_cast<int>(kind) - 1]; }

// TIPOPART 1..3.
constexpr std::string_view kParticipations[] = {"Acoes", "Quotas", "Fundo I.Imobiliario"};

// The headings of the statement's lists (CABEC_GAN); a line without text is LIN_DIV1.
enum class Heading { instalments = 1, cost_parts = 2, reductions = 3, share_cost = 4 };
struct HeadingLine {
  bool divider;
  std::string_view text;
};
// A divider line has no text of its own; CABEC_GAN prints the page's LIN_DIV1 in its place.
constexpr HeadingLine kDivider{true, {}};
constexpr std::string_view kUnderline =
    "______________________________________________________________________________";
constexpr HeadingLine kInstalments[] = {
    {false, ""},
    {false, "CALCULO DO IMPOSTO A PRAZO           CODIGO RECOLHIMENTO - 4600"},
    {false, kUnderline},
    {false, " MES Valor Recebido % Diferimento  Ganho capital   Imposto Devido Imposto Pago "},
    {false, kUnderline},
};
constexpr HeadingLine kCostParts[] = {
    {false, " DESDOBRAMENTO DO CUSTO DE AQUISICAO"},
    kDivider,
    {false, "                  Desdobramento       Coeficiente"},
    {false, " Ano   Mes        Custo aquisicao      custo/total"},
    kDivider,
};
constexpr HeadingLine kReductions[] = {
    {false, " APURACAO DE GANHOS"},
    kDivider,
    {false, "Coefciente  Passivel Reducao   % red.  Valor da reducao  % reducao  % reducao"},
    {false, "custo/total   Resultado 1    Lei 7.713    Lei 7.713         FR1       FR2"},
};
constexpr HeadingLine kShareCost[] = {
    {false, "    APURACAO DO CUSTO AQUISICAO                  APURACAO DO GANHO DE CAPITAL "},
    kDivider,
    {false, " QUANTIDADE DE  CUSTO MEDIO  CUSTO TOTAL DE       VALOR      GANHO DE CAPITAL  "},
    {false, " QUOTAS/ACOES    PONDERADO      AQUISICAO     DA ALIENACAO      RESULTADO 1    "},
    {false, "   ALIENADAS"},
    kDivider,
};
// Indexed by Heading minus 1, so this order must match the enum's values 1 to 4.
constexpr std::span<const HeadingLine> kHeadings[] = {kInstalments, kCostParts, kReductions,
                                                      kShareCost};
std::span<const HeadingLine> lines_of(Heading h) { return kHeadings[static_cast<int>(h) - 1]; }
// A heading's line count, added to kRowRoom as the room a list needs before its first row.
int size_of(Heading h) { return static_cast<int>(lines_of(h).size()); }

std::string_view sim_nao(bool yes) { return yes ? "Sim" : "Nao"; }

// A stored identifier through its mask; nothing when it is empty.
std::string identifier(const store::Row& row, std::string_view field, std::string_view mask) {
  const std::string value = row.text(field);
  return value.empty() ? value : masked(value, mask);
}

// A label at column 1 and its amount at column 48.
struct Amount {
  std::string_view label;
  Decimal value;
};
// Each label and amount pair takes one line.
void amounts(Page& p, std::initializer_list<Amount> rows) {
  for (const Amount& a : rows) {
    p.say(1, a.label);
    p.say(48, a.value);
    p.skip();
  }
}

// IMP_TITULO: the statement's header at line 0.
void IMP_TITULO(Page& p, const Statement& st) {
  p.QLIN = 0;
  p.say(1, "Nome: ");
  p.say(7, st.d.text("NOMECONTR"));
  p.say(58, "GANHOS DE CAPITAL");
  p.skip();
  // A sale with its own seller CPF (CPFALIEN) names that seller; otherwise the taxpayer's CPF is
  // shown.
  const std::string& seller = st.s().CPFALIEN.empty() ? st.d.CPF : st.s().CPFALIEN;
  p.say(1, "CPF: ");
  p.say(6, masked(seller, kCpfMask));
  p.say(58, "Ano-Calendario 2014");
  p.skip();
  p.say(1, "DEMONSTRATIVO DA APURACAO DOS GANHOS DE CAPITAL N.");
  p.say(52, Decimal(st.s().BEM_NRO), "99");
  p.say(56, texts(st.kind()).title);
  p.skip();
  p.line(p.LIN_DIV1());
}

// CABEC_GAN: a list's heading.
void CABEC_GAN(Page& p, Heading h) {
  for (const HeadingLine& l : lines_of(h)) p.line(l.divider ? p.LIN_DIV1() : l.text);
}

// TESTA_QUEBRA: with fewer than `lines` left on the page, a page break, the header and the
// heading; otherwise the heading when `repeat`.
void TESTA_QUEBRA(Page& p, const Statement& st, Heading h, bool repeat, int lines) {
  // Lines that end exactly at kPageLines still fit; one line more breaks the page.
  if (p.QLIN + lines > kPageLines) {
    p.page_break();
    // After a break the heading always follows the title, whatever `repeat` says, so the list goes
    // on under its heading.
    IMP_TITULO(p, st);
    CABEC_GAN(p, h);
  } else if (repeat) {
    CABEC_GAN(p, h);
  }
}

// The asset: description, address or company, sale value and cost of a participation.
void asset(Page& p, const Statement& st) {
  const KindTexts& t = texts(st.kind());
  p.line(t.data);
  p.line(p.LIN_DIV1());
  p.line(t.description);
  const std::string_view description = st.row().raw("ESPC_BEM");
  // The description prints in up to two 76-character pieces, starting at 0 and at 76; a blank
  // piece is skipped, and anything past 152 characters is left out.
  for (std::size_t from : {0, 76}) {
    const std::string_view piece =
        text::rtrim(from < description.size() ? description.substr(from, 76) : "");
    if (piece.empty()) continue;
    p.say(3, piece);
    p.skip();
  }
  const store::Row& r = st.row();
  if (st.kind() == AssetKind::RealEstate) {
    p.say(1, r.text("RUAIMO"));
    p.say(13, r.text("ENDEIMO"));
    p.say(45, r.text("NUMIMO"));
    p.say(53, r.text("COMPIMO"));
    p.skip();
    p.say(1, r.text("BAIRIMO"));
    p.say(25, identifier(r, "CEPIMO", "@R 99999-999"));
    p.say(37, r.text("MUNICIMO"));
    p.say(60, r.text("UFIMO"));
    p.skip();
  } else if (st.kind() == AssetKind::Participation) {
    p.line("   CNPJ                        CIDADE               UF   Data da alienacao     ");
    p.say(3, identifier(r, "CGC_SOCIE", "@R 99.999.999/9999-99"));
    p.say(31, r.text("CID_SOCIE"));
    p.say(52, r.text("EST_SOCIE"));
    p.say(60, st.s().DATA_ALI);
    p.skip();
    p.line(" Especie de participacao      Valor de alienacao           Custo de aquisicao ");
    const int kind = st.s().TIPOPART;
    // A TIPOPART outside 1..3 leaves the column empty.
    if (kind >= 1 && kind <= 3) p.say(1, kParticipations[kind - 1]);
    p.say(35, st.s().VAL_ALI);
    p.say(64, st.cost().total);
    p.skip();
  }
  p.line(p.LIN_DIV1());
}

void answer(Page& p, std::string_view question, bool yes) {
  p.say(1, question);
  p.say(74, sim_nao(yes));
  p.skip();
}

// Real estate and other goods: the operation and the answers that decide the exemptions.
void questions(Page& p, const Statement& st) {
  const gains::Sale& s = st.s();
  p.line("Natureza da Operacao             Aquisicao        Alienacao  Valor da alienacao");
  p.say(1, s.NATUOPER);
  p.say(32, s.DATA_ADQ);
  p.say(49, s.DATA_ALI);
  p.say(65, s.VAL_ALI);
  p.skip();
  p.line(p.LIN_DIV1());
  p.line("PERGUNTAS");
  answer(p, "A alienacao foi a prazo/prestacao", s.instalments());
  // Printed only when PEQ_VALOR is "S", with its answer "Nao" written in the text itself.
  constexpr std::string_view kSmallValue =
      "O valor dos bens da mesma natureza no mes foi superior a R$35.000,00     Nao";
  const bool small_value = s.PEQ_VALOR == "S";
  if (st.kind() == AssetKind::RealEstate) {
    answer(p, "Houve edificacao, ampliacao, reforma ou adquirido em datas diferentes",
           s.in_parts());
    // For real estate the small-value line takes precedence. Otherwise USU_440 "N" prints the two
    // fixed "Nao" answers, and any other value asks the 180-day question, answered by PERART31
    // above 0.
    if (small_value) {
      p.say(1, kSmallValue);
      p.skip();
    } else if (s.USU_440 == "N") {  // the single-property exemption
      p.say(1, "Voce possui outro imovel como proprietario individual ou em comunhao     Nao");
      p.skip();
      p.say(1, "Nos ultimos cinco anos, voce efetuou outra alienacao a qualquer titulo   Nao");
      p.skip();
    } else {
      answer(p, "Foi adquirido outro imovel no prazo de 180 dias conforme lei 11.196",
             s.PERART31 > 0);
    }
  } else if (small_value) {
    p.say(1, kSmallValue);
    p.skip();
  }
  p.line(p.LIN_DIV1());
}

// The buyer, or the buyers' list of CPF (or CNPJ) and name pairs.
void buyers(Page& p, const Statement& st) {
  struct BuyerTexts {
    std::string_view title, columns;
  };
  constexpr BuyerTexts kOne{"IDENTIFICACAO DO ADQUIRENTE",
                            "Cpf/Cnpj do adquirente Nome do adquirente"};
  constexpr BuyerTexts kSeveral{"IDENTIFICACAO DOS ADQUIRENTES",
                                "Cpf/Cnpj dos adquirentes Nome dos adquirentes"};
  // MAISDE1 "S" switches to the plural texts and the CPFNOME list; anything else prints the single
  // buyer fields.
  const bool several = st.row().text("MAISDE1") == "S";
  const BuyerTexts& t = several ? kSeveral : kOne;
  p.line(t.title);
  p.say(1, t.columns);
  p.skip();
  if (several) {
    std::vector<std::string_view> pieces;
    const std::string list = st.row().text("CPFNOME");
    // Blank pieces are dropped before pairing, so "1, A,,2,B" gives the pairs (1, A) and (2, B);
    // an odd last piece prints without a name.
    for (std::string_view piece : text::split(list, ','))
      if (!text::trim(piece).empty()) pieces.push_back(text::trim(piece));
    for (std::size_t i = 0; i < pieces.size(); i += 2) {
      p.say(1, pieces[i]);
      if (i + 1 < pieces.size()) p.say(25, pieces[i + 1]);
      p.skip();
    }
  } else {
    p.say(1, st.row().text("CPFADQ"));
    p.say(25, st.row().text("NOME_ADQ"));
    p.skip();
  }
  p.line(p.LIN_DIV1());
}

bool real_estate_in_parts(const Statement& st) {
  return st.kind() == AssetKind::RealEstate && st.s().in_parts();
}

// Real estate bought in parts: each part's date, cost and share of the cost.
void cost_parts(Page& p, const Statement& st) {
  if (!real_estate_in_parts(st)) return;
  // The first check asks for the heading plus kRowRoom, so a heading never ends a page with no row
  // under it.
  TESTA_QUEBRA(p, st, Heading::cost_parts, true, size_of(Heading::cost_parts) + kRowRoom);
  for (const CostRow& part : st.s().costs) {
    // Per row, the heading reappears only after a break.
    TESTA_QUEBRA(p, st, Heading::cost_parts, false, kRowRoom);
    // A part without a date leaves year and month blank; the month is zero-padded, so March prints
    // "03".
    if (!part.DATA_CUST.empty()) {
      p.say(1, std::to_string(part.DATA_CUST.year()));
      p.say(8, text::strzero(part.DATA_CUST.month(), 2));
    }
    p.say(18, part.VALOR_CUST, kCostMask);
    p.say(38, part.PER_CUST, kShareMask);
    p.skip();
  }
  p.say(1, "Total........");
  p.say(18, st.cost().total, kCostMask);
  p.skip();
  p.line(p.LIN_DIV1());
}

// Real estate: the net sale value, the cost (of a swap, the part charged) and the gain.
void real_estate_cost(Page& p, const Statement& st) {
  if (st.kind() != AssetKind::RealEstate) return;
  const gains::Sale& s = st.s();
  const bool swap = s.swap();
  p.line("APURACAO DO CUSTO DE AQUISICAO");
  // A swap only relabels the lines. The net value is VAL_ALI minus VAL_CORR either way: 100,000.00
  // with 6,000.00 brokerage gives 94,000.00.
  amounts(p, {{swap ? "Valor da Torna" : "Valor da alienacao", s.VAL_ALI},
              {"Valor de corretagem", s.VAL_CORR},
              {swap ? "Valor Liquido de Torna" : "Valor Liquido de alienacao",
               s.VAL_ALI - s.VAL_CORR},
              {"Custo de aquisicao", st.cost().total}});
  // Only a swap adds the line for the cost charged to the torna.
  if (swap) amounts(p, {{"Custo de aquisicao da torna", st.cost().CUS_TORNA}});
  amounts(p, {{"Ganho de capital - Resultado 1", st.figures().GANHO}});
  p.line(p.LIN_DIV1());
}

// Real estate bought in parts: the reductions of each part.
void part_reductions(Page& p, const Statement& st) {
  if (!real_estate_in_parts(st)) return;
  TESTA_QUEBRA(p, st, Heading::reductions, true, size_of(Heading::reductions) + kRowRoom);
  for (const CostRow& part : st.s().costs) {
    TESTA_QUEBRA(p, st, Heading::reductions, false, kRowRoom);
    p.say(1, part.PER_CUST, kShareMask);
    p.say(13, part.CUST_UNI);
    p.say(33, Decimal(part.PER_RED), kPercentMask);
    p.say(38, part.VALOR_REDU);
    // PER_RED1 and PER_RED2 are stored as fractions and printed as percent: 0.05 times 100 gives
    // 5.
    p.say(59, part.PER_RED1 * 100, kRateMask);
    p.say(69, part.PER_RED2 * 100, kRateMask);
    p.skip();
  }
  p.line(p.LIN_DIV1());
}

// Other goods and participations: sale value, cost, brokerage and gain (other goods under their
// title).
void goods_gain(Page& p, const Statement& st) {
  if (st.kind() == AssetKind::RealEstate) return;
  const gains::Sale& s = st.s();
  // Participations print these amounts without the title.
  if (st.kind() == AssetKind::OtherGoods) p.line("APURACAO DO GANHO DE CAPITAL");
  amounts(p, {{"Valor da alienacao", s.VAL_ALI},
              {"Custo de aquisicao", st.cost().total},
              {"Valor de corretagem", s.VAL_CORR},
              {"Ganho de capital - Resultado 1", st.figures().GANHO}});
  p.line(p.LIN_DIV1());
}

// Participations: each sale movement with the cost the computation charged for it (what the
// accumulated cost fell by), the totals of several, the sale value and the gain.
void share_cost(Page& p, const Statement& st) {
  const gains::Sale& s = st.s();
  TESTA_QUEBRA(p, st, Heading::share_cost, true, size_of(Heading::share_cost) + kRowRoom);
  struct Sold {
    Decimal quantity, average, cost;
  };
  std::vector<Sold> sold;
  Decimal accumulated;
  // CMED_COEF is the accumulated cost after each movement. A sale is charged the drop from the
  // previous movement's value: 10,000.00 before a sale that leaves 6,000.00 charges 4,000.00.
  for (const CostRow& move : s.costs) {
    if (move.TIPO_OPER == static_cast<int>(gains::Movement::Sale))
      sold.push_back({move.MOV_ACAO, move.CM_PONDER, accumulated - move.CMED_COEF});
    // Updated after every movement, purchases included, so the next sale measures its drop from
    // the latest value.
    accumulated = move.CMED_COEF;
  }
  const auto columns = [&](const Sold& row) {
    p.say(3, row.quantity, "@Ez 9,999,999");
    p.say(16, row.average, "@EZ 999,999.9999");
    p.say(29, row.cost, kCostMask);
  };
  const auto sale = [&] {
    p.say(46, s.VAL_ALI);
    p.say(62, s.VAL_TRIBU);
    p.skip();
  };
  for (const Sold& row : sold) {
    TESTA_QUEBRA(p, st, Heading::share_cost, false, kRowRoom);
    columns(row);
    // A single sale carries the sale value and gain on its own row. With several sales, the rows
    // end bare and a total row follows.
    if (sold.size() == 1) sale();
    else p.skip();
  }
  if (sold.size() != 1) {
    if (!sold.empty()) {
      Decimal quantity;
      for (const Sold& row : sold) quantity += row.quantity;
      p.line(p.LIN_DIV1());
      // The total row's average is the total cost over the summed quantity: 8,000.00 for 400
      // shares gives 20.0000.
      columns({quantity, st.cost().total / quantity, st.cost().total});
    }
    // Also runs when no movement is a sale, putting the sale value and gain on a line of their
    // own.
    sale();
  }
  p.line(p.LIN_DIV1());
}

void rate(Page& p, std::string_view label, Decimal amount, Decimal fraction) {
  p.say(1, label);
  p.say(48, amount);
  p.say(66, fraction * 100, "@z 99.999999");
  p.say(76, "%");
  p.skip();
}

// Real estate: the gain through its reductions to the taxable gain.
void real_estate_gain(Page& p, const Statement& st) {
  if (st.kind() != AssetKind::RealEstate) return;
  const gains::Sale& s = st.s();
  const gains::Figures& f = st.figures();
  p.line("APURACAO DO GANHO DE CAPITAL");
  amounts(p, {{"Ganho Capital Resultado 1", f.GANHO}});
  p.say(1, "Fator de Reducao lei 7.713");
  p.say(48, s.REDUCAO);
  // A sale in one part shows its single reduction percent beside the factor; a sale in parts shows
  // the rate of each part in part_reductions instead.
  if (!s.in_parts() && !s.costs.empty()) {
    p.say(66, Decimal(s.costs.front().PER_RED), kPercentMask);
    p.say(71, "%");
  }
  p.skip();
  amounts(p,
          {{"Ganho de Capital Resultado 2", s.PEQ_VALOR == "S" ? Decimal() : f.after_reduction}});
  rate(p, "Fator de Reducao 1   (FR1)", s.FATOR1, f.FR1_rate);
  amounts(p, {{"Ganho de Capital Resultado 3", f.after_FR1}});
  rate(p, "Fator de Reducao 2   (FR2)", s.FATOR2, f.FR2_rate);
  amounts(p, {{"Ganho de Capital Resultado 4", f.after_FR2}});
  p.say(1, "Valor Aplicado na aquisicao imovel residencial");
  p.say(48, s.VAL_PARTE);
  p.say(65, s.PERART31, "@z 999.999999");
  p.say(76, "%");
  p.skip();
  amounts(p, {{"Ganho de Capital resultado 5", s.VAL_TRIBU}});
  p.line(p.LIN_DIV1());
}

// A cash sale: the taxable gain, the tax and what was paid and exempt.
void cash_tax(Page& p, const Statement& st) {
  const gains::Sale& s = st.s();
  if (s.instalments()) return;
  p.line("CALCULO DO IMPOSTO");
  amounts(p, {{st.kind() == AssetKind::RealEstate ? "Ganho de Capital resultado 5"
                                                  : "Ganho de Capital resultado 1",
               s.VAL_TRIBU}});
  p.say(1, "Imposto devido ");
  // A zero tax prints an explanation instead of the rate and the amount.
  if (s.VAL_IMPOSV.is_zero()) {
    p.say(19, "(Zero devido aos dados digitados)");
  } else {
    // The rate from the gains library is a fraction: 0.15 times 100 gives 15, printed "15%".
    p.say(19, std::to_string((gains::gain_tax_rate(s) * 100).to_int()) + "%");
    p.say(48, s.VAL_IMPOSV);
  }
  p.skip();
  // Only shares show the tax withheld under the law and the tax due after it.
  if (s.shares())
    amounts(p, {{"Imposto Renda retido (lei 11.033)", s.VAL_PARTE},
                {"Imposto devido apos compensacao", st.figures().tax_after_withheld}});
  amounts(p, {{"Imposto pago", s.IMPPAGO}, {"Rendimento isento e nao-tributavel", s.VAL_NAOTRI}});
  p.line(p.LIN_DIV1());
}

// IMPR_PREST: the months with an amount received.
void IMPR_PREST(Page& p, const gains::Sale& s) {
  // Months run 0..11 and print as 01..12; a month with nothing received is skipped.
  for (int m = 0; m < 12; ++m) {
    if (s.REC_MES[m].is_zero()) continue;
    p.say(2, text::strzero(m + 1, 2));
    p.say(6, s.REC_MES[m]);
    p.say(21, s.PER_TRI, "@ez 99.999999");
    p.say(32, s.VAL_TRI[m]);
    p.say(48, s.IMP_DEV[m]);
    p.say(63, s.IMP_PAG[m]);
    p.skip();
  }
}

// An instalment sale: the tax month by month, on one page.
void instalments(Page& p, const Statement& st) {
  const gains::Sale& s = st.s();
  if (!s.instalments()) return;
  int months = 0;
  // The room asked for is the heading, one line per month received and the closing divider: with a
  // heading of 5 lines and 3 months, 9 lines, so the table is not split.
  for (const Decimal& received : s.REC_MES) months += received.is_zero() ? 0 : 1;
  TESTA_QUEBRA(p, st, Heading::instalments, true, size_of(Heading::instalments) + months + 1);
  IMPR_PREST(p, s);
  p.line(p.LIN_DIV1());
}

void consolidated(Page& p, std::string_view label, Decimal value, Decimal tax) {
  p.say(1, label);
  p.say(21, value);
  p.say(39, tax);
  p.skip();
}

// Instalment and earlier-year sales: the value and tax in total, deferred from before, of 2014
// and deferred to 2015.
void consolidation(Page& p, const Statement& st) {
  const gains::Sale& s = st.s();
  // Printed only for instalment sales and sales from an earlier year.
  if (!s.instalments() && !s.earlier_year()) return;
  const gains::Deferral& deferred = st.sale.computed.deferral;
  p.say(0, "CONSOLIDACAO");
  p.say(26, "Alienacao           Imposto");
  p.skip();
  consolidated(p, "Valores Totais", s.VAL_ANTE, s.IMP_ANTE);
  consolidated(p, "Diferido anterior", s.VAL_DIFE, s.IMP_DIFE);
  consolidated(p, "Valores  em 2014", s.VAL_RECOL,
               s.instalments() ? s.VAL_IMPOSP : st.figures().tax_after_withheld);
  consolidated(p, "Diferido p/ 2015", deferred.value, deferred.tax);
  p.line(p.LIN_DIV1());
}

// The statement's sections in order. A section kept whole starts on a new page when it does not
// fit; a list breaks between its rows.
using Section = void (*)(Page&, const Statement&);
// kept_whole marks a section that is measured and moved whole to a new page; list sections break
// between their rows.
struct Part {
  Section write;
  bool kept_whole;
};
// Statement kind 1: real estate and other goods; kind 2: share participations.
constexpr Part kGoods[] = {
    {asset, true},         {questions, true},        {buyers, true},
    {cost_parts, false},   {real_estate_cost, true}, {part_reductions, false},
    {goods_gain, true},    {real_estate_gain, true}, {cash_tax, true},
    {instalments, false},  {consolidation, true},
};
constexpr Part kParticipation[] = {
    {asset, true},     {buyers, true},        {share_cost, false},   {goods_gain, true},
    {cash_tax, true},  {instalments, false},  {consolidation, true},
};

// Takes and drops the bytes, so a section can run on a trial page just to count its lines.
struct Discard : ByteSink {
  void write(std::string_view) override {}
  void close() override {}
};

// The lines `section` takes.
int height(const Page& page, const Statement& st, Section section) {
  // The trial page shares the real page's style so that lines are counted the same way. The count
  // is the trial page's QLIN after the run.
  Discard nothing;
  Device device(nothing);
  Page trial(device, page.style());
  section(trial, st);
  return trial.QLIN;
}

}  // namespace

bool has_statement(const GainSale& sale) {
  // Only TIPO_BEM 1 to 3 gets a statement; any other value, zero included, is skipped.
  const Decimal kind = sale.row.number("TIPO_BEM");
  return kind >= Decimal(1) && kind <= Decimal(3);
}

std::string statement_status(int BEM_NRO) {
  // BEM_NRO is zero-padded to two digits, so sale 7 reads "07".
  return "Imprimindo o Ganho de Capital nro " + text::strzero(BEM_NRO, 2);
}

void IMPRGAN(Page& page, const DeclarationPrint& d, const GainSale& sale) {
  const Statement st{d, sale};
  IMP_TITULO(page, st);
  // A participation takes the shorter list of sections; any other kind takes the goods list.
  const std::span<const Part> parts = st.kind() == AssetKind::Participation
                                          ? std::span<const Part>(kParticipation)
                                          : std::span<const Part>(kGoods);
  for (const Part& part : parts) {
    // Only sections kept whole are measured; list sections handle their own breaks through
    // TESTA_QUEBRA.
    if (part.kept_whole && page.QLIN + height(page, st, part.write) > kPageLines) {
      page.page_break();
      IMP_TITULO(page, st);
    }
    part.write(page, st);
  }
  // Each statement ends with a page break, so whatever follows starts on a new page.
  page.page_break();
}

void gain_statements(Page& page, const DeclarationPrint& d, const PageSelection&) {
  // Statements follow the order of d.sales; a sale without a statement adds no page.
  for (const GainSale& sale : d.sales)
    if (has_statement(sale)) IMPRGAN(page, d, sale);
}

}  // namespace kx::print
