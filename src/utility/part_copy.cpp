/*
 * Builds the change that copies one part of a taxpayer's declaration onto another CPF of the same
 * folder. part() holds the ten parts with their tables and, for table 2, the income kinds they
 * cover. part_copy_refused checks both CPFs against the registry before anything is asked.
 * part_copy reads the source rows of each table, rewrites their CPF, and keeps or drops the
 * destination's rows according to add. It returns one replace step per table and, for rural
 * copies, one registry step; nothing is written here.
 */
#include "utility/part_copy.h"

#include <algorithm>
#include <set>

#include "base/cp850.h"
#include "base/text.h"
#include "store/layout.h"
#include "utility/transfer.h"

namespace kx::utility {
namespace {

// Declaration table numbers used when copying: 1 is the summary, 2 the income, 7 the gains, 8 the
// sales and 9 the registry; part_copy handles table 1 on its own.
constexpr int kSummary = 1, kIncome = 2, kGains = 7, kSales = 8, kRegistry = 9;
constexpr int kRuralResult = 15;

std::string cp(std::string_view utf8) { return cp850::from_utf8(utf8); }

// A field missing from the layout gives an empty string, so the refusal and rural checks read it
// as not "S".
std::string text_of(int n, const std::string& row, std::string_view field) {
  const dbf::Schema& layout = store::declaration_layout(n);
  const dbf::Field* f = layout.find(field);
  return f ? std::string(text::rtrim(dbf::RecordView(layout, row).text(*f))) : std::string();
}

long number_of(int n, const std::string& row, std::string_view field) {
  const dbf::Schema& layout = store::declaration_layout(n);
  return static_cast<long>(dbf::RecordView(layout, row).number(*layout.find(field)).to_int());
}

std::string with_number(int n, std::string row, std::string_view field, long value) {
  const dbf::Schema& layout = store::declaration_layout(n);
  dbf::put_number(row, *layout.find(field), Decimal(value));
  return row;
}

// Tables 1 to 20 without 9, so part 1 copies 19 tables and the destination's registry row is never
// replaced wholesale.
std::vector<int> all_but_registry() {
  std::vector<int> out;
  for (int n = 1; n <= 20; ++n)
    if (n != kRegistry) out.push_back(n);
  return out;
}

// The rows of the part in table n of `cpf`: the part's kinds in table 2, the source's activity
// in the rural tables of the rural parts.
RowSet part_rows(const Part& p, int n, const std::string& cpf, const std::string& activity) {
  // Table 2 is narrowed by kind only for parts that name a kind field (3 and 4). The rural parts
  // narrow every table by ATV_BRASIL, taking a single space when the source has no activity, and
  // the other parts take every row of the CPF.
  if (n == kIncome && p.kind_field) return {n, cpf, p.kind_field, p.kinds};
  if (p.rural()) return {n, cpf, "ATV_BRASIL", {activity.empty() ? " " : activity}};
  return {n, cpf, {}, {}};
}

// Part 6 in add mode: the copied sales take the numbers after the destination's, in tables 7
// and 8 alike.
void renumber_sales(std::vector<std::string>& gains, std::vector<std::string>& sales,
                    const std::vector<std::string>& kept_gains,
                    const std::vector<std::string>& kept_sales) {
  // The offset is the highest BEM_NRO in either kept table, so a gain and its sales stay paired.
  // E.g. kept numbers up to 4 turn copied 1 and 2 into 5 and 6 in both tables; with nothing kept
  // the numbers stay as they are.
  long last = 0;
  for (const std::string& r : kept_gains) last = std::max(last, number_of(kGains, r, "BEM_NRO"));
  for (const std::string& r : kept_sales) last = std::max(last, number_of(kSales, r, "BEM_NRO"));
  if (last == 0) return;
  for (std::string& r : gains) r = with_number(kGains, r, "BEM_NRO", number_of(kGains, r, "BEM_NRO") + last);
  for (std::string& r : sales) r = with_number(kSales, r, "BEM_NRO", number_of(kSales, r, "BEM_NRO") + last);
}

}  // namespace

const Part& part(int n) {
  static const std::vector<Part> parts = {
      {1, "Copia todos itens da declaração exceto o cadastro", "", all_but_registry(), nullptr, {}},
      {2, "Copia só a declaração de bens ", "Sem Bens para copiar!", {4}, nullptr, {}},
      {3, "Copia o Livro caixa ou os Rendimentos recebido de P. Física",
       "Sem Livro caixa para copiar!", {2}, "I1_1", {"L", "F"}},
      {4, "Copia apenas os rendimentos Recebido de P. Jurídica.", "Sem rendimentos para copiar!",
       {2}, "I1_1", {"J"}},
      {5, "Copia apenas os pagamentos e doações efetuados.", "Sem pagamentos para copiar!", {6},
       nullptr, {}},
      {6, "Copia ganho de capital.", "Sem ganho de capital para copiar!", {7, 8}, nullptr, {}},
      {7, "Copia a toda atividade Rural.", "", {15, 16, 17, 18, 19}, nullptr, {}},
      {8, "Copia a declaração de Bens e Dívidas Rural", "", {17, 18}, nullptr, {}},
      {9, "Copia o Livro Caixa Rural", "Esse contribuinte não tem Livro Caixa Rural!", {19},
       nullptr, {}},
      {10, "Copia os imóveis rurais", "Esse contribuinte não tem imoveis rurais!", {16}, nullptr,
       {}},
  };
  // Numbers out of range fall to the nearest part: 0 gives part 1 and 12 gives part 10.
  return parts.at(static_cast<std::size_t>(std::clamp(n, 1, 10) - 1));
}

std::string confirmation_text(const Part& p, bool source_rural) {
  if (p.number == 1 && source_rural)
    return cp("Copia todos itens da declaração inclusive o Rural exceto o cadastro");
  return cp(p.confirmation);
}

std::optional<Refusal> part_copy_refused(store::Access& a, const PartCopyRequest& r) {
  // The checks run in this order, and only the missing destination and the missing rural activity
  // end the command; the other two refusals send the operator back to the dialog.
  if (r.from == r.to)
    return Refusal{{cp("CPF original e destino são o mesmo."), cp("Nada foi copiado")}, false};
  if (registry_row(a, r.folder, r.to).empty())
    return Refusal{{cp("CPF Destino não existe nessa pasta."),
                    cp("Cadastre-o antes para fazer a cópia")},
                   true};
  const std::string source = registry_row(a, r.folder, r.from);
  if (source.empty())
    return Refusal{{cp("CPF original não encontrado."), cp("Confira o número digitado")}, false};
  if (part(r.part).rural() && text_of(kRegistry, source, "TEMRURAL") != "S")
    return Refusal{{cp("O CPF original não tem Atividade Rural para ser copiado")}, true};
  return std::nullopt;
}

PartCopy part_copy(store::Access& a, const PartCopyRequest& r) {
  const Part& p = part(r.part);
  const std::string source = registry_row(a, r.folder, r.from);
  const std::string activity = text_of(kRegistry, source, "ATV_BRASIL");
  const bool source_rural = text_of(kRegistry, source, "TEMRURAL") == "S";
  std::vector<std::vector<std::string>> copied, kept;
  for (int n : p.tables) {
    std::vector<std::string> rows = rows_of(a, r.folder, part_rows(p, n, r.from, activity));
    for (std::string& row : rows) row = with_cpf(n, row, r.from, r.to);
    copied.push_back(std::move(rows));
    // Without add, kept stays empty, so each replace step leaves only the copied rows under the
    // destination CPF.
    kept.push_back(r.add ? rows_of(a, r.folder, part_rows(p, n, r.to, activity))
                         : std::vector<std::string>{});
  }
  // Only the first table of the part is checked, so part 6 reports nothing when table 7 is empty,
  // even if table 8 has rows.
  if (*p.nothing && copied.front().empty()) return {std::nullopt, cp(p.nothing)};
  if (p.number == 6 && r.add) renumber_sales(copied[0], copied[1], kept[0], kept[1]);

  Change c;
  c.what = cp("a cópia de dados do CPF ") + r.from + cp(" para o CPF ") + r.to;
  bool rural_rows = false;
  for (std::size_t i = 0; i < p.tables.size(); ++i) {
    const int n = p.tables[i];
    // Tables without source rows are passed over by the rural parts; part 1 handles every one.
    if (copied[i].empty() && p.number != 1) continue;
    rural_rows = rural_rows || (n >= 15 && n <= 19 && !copied[i].empty());
    std::vector<std::string> rows = kept[i];
    // The destination's summary row gives way to the copied one, so one summary remains.
    if (n == kSummary && !copied[i].empty()) rows.clear();  // one summary row
    // Destination result rows are dropped only for the activities being copied; rows of other
    // activities stay.
    if (n == kRuralResult) {
      // one result row per activity
      std::set<std::string> activities;
      for (const std::string& row : copied[i]) activities.insert(text_of(n, row, "ATV_BRASIL"));
      std::erase_if(rows, [&](const std::string& row) {
        return activities.count(text_of(n, row, "ATV_BRASIL")) > 0;
      });
    }
    rows.insert(rows.end(), copied[i].begin(), copied[i].end());
    c.steps.push_back(Step::replace(r.folder, part_rows(p, n, r.to, activity), std::move(rows)));
  }
  // The destination's registry row is marked TEMRURAL "S" and given the source's activity for the
  // rural parts, or for part 1 when rural rows were actually copied.
  if (p.rural() || (p.number == 1 && source_rural && rural_rows)) {
    const std::string destination = registry_row(a, r.folder, r.to);
    c.steps.push_back(Step::replace(
        r.folder, {kRegistry, r.to, {}, {}},
        {with_field(kRegistry, with_field(kRegistry, destination, "TEMRURAL", "S"), "ATV_BRASIL",
                    activity)}));
  }
  return {std::move(c), {}};
}

}  // namespace kx::utility
