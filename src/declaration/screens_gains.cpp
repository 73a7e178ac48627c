// Screen 8: the sales of one kind of asset (real estate, other goods or share participations) of
// the titular or of the dependants, and the form of one sale. The sale's row of table 7 is edited
// in the working copy; its cost parts (table 8) and its months are the lists of the sale. What the
// rules decide is in src/gains; here it is asked and shown.
#include <algorithm>
#include <map>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/copy_change.h"
#include "declaration/dependant_pick.h"
#include "declaration/gains_rows.h"
#include "declaration/list_gains.h"
#include "declaration/variable_income_rows.h"
#include "declaration/screens.h"
#include "gains/compute.h"
#include "gains/exemptions.h"
#include "gains/fields.h"
#include "ui/identifiers.h"
#include "ui/keys.h"
#include "ui/matrix_browser.h"
#include "ui/pick_list.h"
#include "ui/picture.h"

namespace kx::declaration {

namespace {

namespace key = ui::key;
using entry::FormId;
using Use = ui::MatrixBrowser::KeyUse;

// Number of the working-copy table scanned both by holder_of, for the single-property check, and
// by Rule::gain_item, for the item's description and cost.
constexpr int kAssetsTable = 4;
constexpr std::string_view kAmount = "@E 999,999,999.99";

// Gives the literal back as a std::string, so message lines and list cells can be built as string
// vectors.
std::string cp(std::string_view s) { return std::string(s); }

// The operation kinds of the pick list; the two last for real estate only.
const std::vector<std::string>& operation_kinds() {
  // The order is relied on: Rule::gain_operation always takes the first eight by position, the
  // ninth only for kind 1 and the tenth always.
  static const std::vector<std::string> kinds = {
      "Venda",  "Desapropriacao",       "Dacao em pagamento",          "Doacao",
      "Proc. Causa Propria", "Prom. Compra e Venda", "Cessao de direitos/Creditos", "Outros",
      "Permuta com recebimento torna", "Dissolucao da sociedade conjugal"};
  return kinds;
}

// Callers pass only names that the row's schema has, since the result of find is dereferenced
// directly.
const dbf::Field& field(const dbf::RecordView& row, std::string_view name) {
  return *row.schema().find(name);
}

std::string trimmed(const dbf::RecordView& row, std::string_view name) {
  return std::string(text::trim(row.text(field(row, name))));
}

int number_of(const dbf::RecordView& row, std::string_view name) {
  return static_cast<int>(row.number(field(row, name)).to_int());
}

}  // namespace

// The fields of one sale row as typed on its form.
class DeclarationScreens::GainSale {
 public:
  // Loads at once, so values_ holds every field of the row at recno of a supported type before the
  // form reads any of them.
  GainSale(dbf::Table& sales, uint32_t recno) : sales_(sales), recno_(recno) { load(); }

  // Reads the row again after the computation stored its results in it. The answers to the
  // questions stay as given on the form: the row holds them as the computation applied them
  // (a blank answer, not asked yet, is stored as "N").
  void load(bool keep_answers = false) {
    // The table's cursor is shared with the scans of other code, so the row is sought again on
    // every load.
    sales_.go_to(recno_);
    for (const dbf::Field& f : sales_.schema().fields()) {
      // keep_answers only skips names already in values_, so the first load always fills these
      // three answers.
      if (keep_answers && values_.count(f.name) &&
          (f.name == "PEQ_VALOR" || f.name == "USU_440" || f.name == "USA_ART31"))
        continue;
      ui::Value value;
      switch (f.type) {
        case dbf::FieldType::numeric: value = sales_.get_number(f.name); break;
        case dbf::FieldType::date: value = sales_.get_date(f.name); break;
        case dbf::FieldType::logical: value = sales_.get_logical(f.name); break;
        case dbf::FieldType::character: value = sales_.get_text(f.name); break;
        // Fields of other types are not kept, so find returns null for them and set ignores them.
        default: continue;
      }
      values_[f.name] = std::move(value);
    }
  }
  // Writes every value into the row.
  void store() {
    // Every value is written back, even ones the form did not touch, so the row ends as an exact
    // copy of values_.
    sales_.go_to(recno_);
    for (const auto& [name, value] : values_)
      std::visit(
          [&, n = std::string_view(name)](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Decimal>) sales_.set_number(n, v);
            else if constexpr (std::is_same_v<T, Date>) sales_.set_date(n, v);
            else if constexpr (std::is_same_v<T, bool>) sales_.set_logical(n, v);
            else sales_.set_text(n, v);
          },
          value);
    // Committed and checkpointed on each store, which lets gain_confirm's sub-lists and the
    // computation read the row while the form is still open.
    sales_.commit();
    checkpoint(sales_);
  }

  ui::Value* find(std::string_view name) {
    const auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
  }
  // Trimmed text of the value, or an empty string when the name is unknown or the value is not
  // text, so "S" stored padded as "S " still compares equal to "S".
  std::string text(std::string_view name) {
    const ui::Value* v = find(name);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? std::string(text::trim(*s)) : std::string();
  }
  Decimal number(std::string_view name) {
    const ui::Value* v = find(name);
    const auto* n = v ? std::get_if<Decimal>(v) : nullptr;
    return n ? *n : Decimal();
  }
  Date date(std::string_view name) {
    const ui::Value* v = find(name);
    const auto* d = v ? std::get_if<Date>(v) : nullptr;
    return d ? *d : Date();
  }
  // A value of the row's field, text padded to the field's width.
  void set(std::string_view name, ui::Value value) {
    ui::Value* v = find(name);
    if (!v) return;
    // Text is padded with spaces to the field's width, e.g. "Venda" into a 30-wide field becomes
    // 30 characters; text() trims it back.
    if (auto* s = std::get_if<std::string>(&value))
      s->resize(static_cast<std::size_t>(sales_.schema().find(name)->width), ' ');
    *v = std::move(value);
  }

  int BEM_NRO() { return static_cast<int>(number("BEM_NRO").to_int()); }
  // Any TIPO_BEM other than 2 or 3, a blank 0 included, counts as kind 1.
  int kind() {
    const int k = static_cast<int>(number("TIPO_BEM").to_int());
    return k == 2 || k == 3 ? k : 1;
  }

  // The sale as the rules take it (its cost rows are not read: no check here needs them).
  gains::Sale sale() {
    // gains::fields pairs each name with a pointer into s; a value whose type does not match the
    // target leaves the default, int targets take the Decimal's to_int, and strings are trimmed.
    gains::Sale s;
    for (auto& [name, ref] : gains::fields(s)) {
      const ui::Value* v = find(name);
      if (!v) continue;
      std::visit(
          [&](auto* target) {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, Decimal>) {
              if (auto* n = std::get_if<Decimal>(v)) *target = *n;
            } else if constexpr (std::is_same_v<T, int>) {
              if (auto* n = std::get_if<Decimal>(v)) *target = static_cast<int>(n->to_int());
            } else if constexpr (std::is_same_v<T, Date>) {
              if (auto* d = std::get_if<Date>(v)) *target = *d;
            } else if (auto* t = std::get_if<std::string>(v)) {
              *target = std::string(text::trim(*t));
            }
          },
          ref);
    }
    return s;
  }

  uint32_t recno() const { return recno_; }

 private:
  dbf::Table& sales_;
  uint32_t recno_;
  // The form's working values by field name; they reach the table only through store, and
  // std::less<> lets find look them up with a string_view.
  std::map<std::string, ui::Value, std::less<>> values_;
};

namespace {

// What the rules read of the taxpayer besides the sale.
gains::Holder holder_of(OpenDeclaration& d, DeclarationValues& v) {
  gains::Holder h;
  h.CPF = d.cpf();
  // Only a trimmed "S" counts as an address abroad; blank or anything else is false.
  h.EXTERIOR = text::trim(v.text("EXTERIOR")) == "S";
  h.ULTIMOV = v.date("ULTIMOV");
  h.ULTRESI = v.date("ULTRESI");
  std::vector<gains::PropertyAsset> assets;
  // Every row of the assets table is scanned; rows for which property_asset gives nothing are left
  // out of the single-property decision.
  d.copy(kAssetsTable).scan([&](uint32_t, const dbf::RecordView& row) {
    if (const auto asset = property_asset(row)) assets.push_back(*asset);
    return true;
  });
  h.single_property = gains::owns_single_property(assets);
  return h;
}

// One line of the sale list.
std::string list_line(const dbf::RecordView& row) {
  std::string description = trimmed(row, "ESPC_BEM");
  // Cut or padded to 40 characters so the date and value columns line up under the heading.
  description.resize(40, ' ');
  const Date sold = row.date(field(row, "DATA_ALI"));
  return ui::transform(Decimal(number_of(row, "BEM_NRO")), "99") + "  " + description + "  " +
         sold.dmy() + " " + ui::transform(row.number(field(row, "VAL_ALI")), kAmount);
}

// Several buyers: CPF or CNPJ and name pairs separated by commas. The refusal, or nothing.
std::vector<std::string> buyers_refusal(std::string_view typed) {
  // Parts alternate identifier and name: even positions must pass CPFCGC, odd ones must be
  // non-empty and must not pass as an identifier. "111.111.111-11,Nome um" is accepted, and
  // "111.111.111-11,Nome um,222.222.222-22" fails the final count.
  const std::vector<std::string_view> parts = text::split(typed, ',');
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string part(text::trim(parts[i]));
    if (i % 2 == 0) {
      if (!ui::CPFCGC(part, true).ok)
        return {cp("Atencao! Sempre digitar antes o CPF e so depois o Nome")};
    } else if (part.empty() || ui::CPFCGC(part, false).ok) {
      return {cp("Atencao! Apos o CPF deve ser o Nome do adquirente")};
    }
  }
  // Reached only when every part passed, so an odd count means the last identifier has no name.
  if (parts.size() % 2 == 1) return {cp("Esta faltando um nome apos o ultimo CPF/CNPJ")};
  return {};
}

}  // namespace

int DeclarationScreens::capital_gain() {
  EditorState& st = editor_.state();
  // Normalised in the shared state too, so later screens see kind 1 for any value other than 2 or
  // 3.
  if (st.TIPO_BEM != 2 && st.TIPO_BEM != 3) st.TIPO_BEM = 1;
  const int kind = st.TIPO_BEM;
  // OPCIR_1 from 84 to 86 lists the dependants' sales instead of the titular's.
  const bool dependants = st.OPCIR_1 >= 84 && st.OPCIR_1 <= 86;
  auto f = form(FormId::capital_gain);
  Showing showing(*this, f);
  dbf::Table& sales = d().copy(kGainSalesTable);
  const std::string cpf = d().cpf();
  int k = key::kEsc;
  // The list is rebuilt on each pass, because editing or deleting a sale changes the table.
  for (;;) {
    f.draw();
    struct Listed {
      uint32_t recno;
      int BEM_NRO;
      std::string line;
    };
    std::vector<Listed> listed;
    sales.scan([&](uint32_t recno, const dbf::RecordView& row) {
      if (is_variable_income(row)) return true;
      const gains::Sale s = sale_of(row);
      if (static_cast<int>(s.kind()) != kind) return true;
      const std::string_view seller = text::trim(s.CPFALIEN);
      // A sale is the titular's when its seller is blank or the declaration's CPF; it is skipped
      // when that does not match the side shown. With dependants false, a blank seller gives true
      // == false, so the row is listed.
      if ((seller.empty() || seller == cpf) == dependants) return true;
      listed.push_back({recno, s.BEM_NRO, list_line(row)});
      return true;
    });
    // Stable, so rows that share a BEM_NRO keep their scan order.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Listed& a, const Listed& b) { return a.BEM_NRO < b.BEM_NRO; });
    ui::MatrixBrowser::Cells cells;
    for (const Listed& l : listed) cells.push_back({l.line});
    // The last row is the new-sale entry, so a row index equal to listed.size() means no sale is
    // under the cursor.
    cells.push_back({cp("   Novo ganho (Enter ou Ins)")});
    const std::string heading = cp("Nº  Descrição                                 Alienação "
                                   "            Valor"_cp);
    ui::MatrixBrowser list(s_.frame, {6, 1, 23, 79}, {{heading, 78, ""}}, std::move(cells));
    list.editable = [](int, int) { return false; };
    // The list itself edits nothing; Enter, Ins, Del and the screen-change keys end run so the
    // loop can act on them.
    list.on_key = [](int pressed) {
      const bool ends = pressed == key::kEnter || pressed == key::kIns || pressed == key::kDel ||
                        entry::screen_keys().count(pressed);
      return ends ? Use::end : Use::pass;
    };
    k = list.run();
    // A negative row from the browser is taken as row 0.
    const std::size_t at = static_cast<std::size_t>(std::max(list.row(), 0));
    const bool on_sale = at < listed.size();
    if (k == key::kEnter || k == key::kIns) {
      // Enter on a sale edits that row; Ins anywhere, or Enter on the new-sale entry, passes 0 so
      // MOSTR_BEM appends a new sale.
      const int ended = MOSTR_BEM(kind, k == key::kEnter && on_sale ? listed[at].recno : 0);
      // When the form left the editor or asked for another screen, that key ends this screen too;
      // otherwise the list is shown again.
      if (editor_.leaving() || editor_.screen_asked()) {
        k = ended;
        break;
      }
      continue;
    }
    if (k == key::kDel) {
      // Del on the new-sale entry does nothing; on a sale it asks before deleting.
      if (on_sale) DEL_GP(listed[at].BEM_NRO, true);
      continue;
    }
    break;
  }
  // Recomputed after the list is left, so the declaration's totals reflect every edit made here.
  calc();
  s_.screen.fill({2, 1, 23, 79}, {' ', static_cast<unsigned char>(s_.colours.COR_TEL1)});
  // A screen-ending key is passed on; any other key returns as Esc.
  return ending(k) ? ending(k) : key::kEsc;
}

void DeclarationScreens::DEL_GP(int BEM_NRO, bool ask) {
  dbf::Table& sales = d().copy(kGainSalesTable);
  dbf::Table& costs = d().copy(kGainCostsTable);
  std::vector<gains::Sale> known;
  std::vector<uint32_t> rows;
  // known gathers every sale that is not variable income, for the rules' check; rows gathers each
  // record carrying the number, which can be more than one.
  sales.scan([&](uint32_t recno, const dbf::RecordView& row) {
    if (is_variable_income(row)) return true;
    known.push_back(sale_of(row));
    if (known.back().BEM_NRO == BEM_NRO) rows.push_back(recno);
    return true;
  });
  const gains::Deletion asked = gains::check_deletion(known, BEM_NRO);
  // When check_deletion does not find the sale, its lines are shown as a refusal and nothing is
  // deleted.
  if (!asked.found) {
    refuse(asked.lines);
    return;
  }
  // Asked only when ask is true; MOSTR_BEM deletes an incomplete sale without asking again.
  if (ask && !s_.messages.ask(asked.lines)) return;
  gains::Holder holder = holder_of(d(), v());
  // Run on the in-memory sales before any record is removed; it updates the holder's ULTIMOV and
  // ULTRESI, which are written back below.
  gains::delete_sale(known, BEM_NRO, holder);
  {
    // Cost rows and sale rows are deleted under one CopyChange over both tables and committed
    // together, cost rows first.
    CopyChange change(d(), {kGainSalesTable, kGainCostsTable});
    for (uint32_t recno : cost_records(costs, BEM_NRO)) {
      costs.go_to(recno);
      costs.delete_record();
      change_step();
    }
    for (uint32_t recno : rows) {
      sales.go_to(recno);
      sales.delete_record();
      change_step();
    }
    change.commit();
  }
  set("ULTIMOV", holder.ULTIMOV);
  set("ULTRESI", holder.ULTRESI);
  // Stored after the holder's dates are set back into the declaration values, then recomputed
  // without the sale.
  d().store_registry();
  calc();
}

int DeclarationScreens::MOSTR_BEM(int kind, uint32_t recno) {
  const EditorState& st = editor_.state();
  dbf::Table& sales = d().copy(kGainSalesTable);
  // A recno of 0 asks for a new sale, which is appended and committed before the form opens.
  if (recno == 0) {
    std::string seller = d().cpf();
    // On the dependants' side a dependant must be chosen; each refusal asks whether to give up,
    // and giving up returns Esc with no row appended.
    if (st.OPCIR_1 >= 84 && st.OPCIR_1 <= 86) {
      for (;;) {
        if (const auto chosen = choose_dependant(s_, d())) {
          seller = chosen->cpf;
          break;
        }
        if (s_.messages.ask({cp("E obrigatório o preenchimento do CPF do dependente!"_cp),
                             cp("Deseja abandonar esse ganho?")}))
          return key::kEsc;
      }
    }
    // The smallest positive number not used by any row of the table, variable income included;
    // e.g. taken {1, 2, 4} gives 3.
    int number = 1;
    std::vector<int> taken;
    sales.scan([&](uint32_t, const dbf::RecordView& row) {
      taken.push_back(number_of(row, "BEM_NRO"));
      return true;
    });
    while (std::find(taken.begin(), taken.end(), number) != taken.end()) ++number;
    recno = sales.append_blank();
    sales.set_text("CPF", d().cpf());
    sales.set_text("CPFALIEN", seller);
    sales.set_number("BEM_NRO", number);
    sales.set_number("TIPO_BEM", kind);
    sales.set_text("NATUOPER", "Venda");
    // New sales start with these flags set to "N", the operation "Venda" and, for kind 3, TIPOPART
    // 1.
    for (const char* flag : {"MAISDE1", "VEN_PRAZO", "PARCOMPRA", "VENDAANT", "FOIDIFE"})
      sales.set_text(flag, "N");
    if (kind == 3) sales.set_number("TIPOPART", 1);
    sales.commit();
    checkpoint(sales);
  }
  GainSale sale(sales, recno);
  // A row with a blank operation gets "Venda" in memory; it reaches the table at the next store.
  if (sale.text("NATUOPER").empty()) sale.set("NATUOPER", std::string("Venda"));
  // gain_rule works on sale_, so it points at this sale while the form is open; the previous
  // pointer is put back on each way out.
  GainSale* outer = std::exchange(sale_, &sale);
  entry::FormHooks hooks;
  hooks.value = [&sale](std::string_view name) { return sale.find(name); };
  hooks.holds = [this](entry::Cond c) { return holds(c); };
  hooks.rule = [this](Rule r, Phase p, const Field& f) { return rule(r, p, f); };
  entry::FormScreen f(s_, entry::gain_sale_form(kind), std::move(hooks), 4);
  f.draw();
  f.show();
  // Shows the computed figures under the form from the start.
  gain_figures(sale);
  int k = key::kEsc;
  for (;;) {
    k = f.read();
    // Enter runs gain_confirm, which stores the row and opens its sub-lists, then redraws form and
    // figures; the form stays open.
    if (k == key::kEnter) {
      if (gain_confirm(sale)) {
        f.draw();
        f.show();
        gain_figures(sale);
      }
      continue;
    }
    if (k == key::kReadKilled) continue;
    gains::Sale now = sale.sale();
    // For a real-estate swap, a notice gives the CUS_TORNA that sale_cost derives; the notices it
    // returns are not shown.
    if (now.swap() && kind == 1) {
      std::vector<gains::Notice> ignored;
      const gains::Cost cost = gains::sale_cost(now, holder_of(d(), v()), ignored);
      s_.messages.AVISOSN({cp("Atenção! Ao informar o valor do Bem objeto dessa torna"_cp),
                           cp("na coluna de 2014 o valor deve  ser R$ ") +
                               std::string(text::trim(ui::transform(cost.CUS_TORNA, kAmount)))},
                          0);
    }
    // With several buyers the buyer list CPFNOME must be filled, otherwise the single buyer's
    // CPFADQ.
    const bool buyer = sale.text("MAISDE1") == "S" ? !sale.text("CPFNOME").empty()
                                                   : !sale.text("CPFADQ").empty();
    // Without a buyer, declining returns to the form; accepting closes it and deletes the sale
    // without a second question, so a newly appended row is removed too.
    if (!buyer) {
      if (!s_.messages.ask({cp("Falta o CPF adquirente! Termina esse ganho incompleto?")})) continue;
      sale_ = outer;
      f.close();
      DEL_GP(sale.BEM_NRO(), false);
      return k;
    }
    // The row is stored once more on leaving, then recomputed below.
    sale.store();
    break;
  }
  sale_ = outer;
  f.close();
  calc();
  return k;
}

bool DeclarationScreens::gain_confirm(GainSale& sale) {
  // Stored first, so single_cost_part and the sub-lists read the row as it stands on the form.
  sale.store();
  const int n = sale.BEM_NRO();
  const bool shares = sale.kind() == 3;
  if (!shares) single_cost_part(d().copy(kGainCostsTable), sale.sale(), d().cpf());
  // Share participations always open their cost parts; other kinds open them only when the
  // purchase was in instalments.
  if (shares || sale.text("PARCOMPRA") == "S") gain_costs(n);
  if (sale.text("VEN_PRAZO") == "S") gain_months(n);
  // Always true, so MOSTR_BEM redraws the form after the sub-lists.
  return true;
}

void DeclarationScreens::gain_figures(GainSale& sale) {
  const OpenDeclaration::Computation& c = calc();
  // The computation has written its results into the row; they are read back, while the three
  // answers keep the values on the form.
  sale.load(true);
  const int n = sale.BEM_NRO();
  const auto found = std::find_if(c.result.gains.sales.begin(), c.result.gains.sales.end(),
                                  [n](const gains::ComputedSale& x) { return x.sale.BEM_NRO == n; });
  // When the computation has no sale with this number, nothing is drawn and the previous lines
  // stay.
  if (found == c.result.gains.sales.end()) return;
  const gains::Sale& x = found->sale;
  const gains::Figures& g = found->figures;
  // Label padded to 11 characters, then the amount; e.g. "Ganho" becomes "Ganho" plus six spaces
  // before the value.
  auto cell = [](std::string_view name, Decimal value) {
    std::string label(name);
    label.resize(11, ' ');
    return label + ui::transform(value, "@E 99,999,999.99") + "  ";
  };
  auto rate = [](std::string_view label, Decimal fraction) {
    // The fraction times 100 with two decimals, the whole cut or padded to 11 characters; a
    // fraction of 0.05 shows as 5 with two decimals after "FR1 ".
    std::string out = std::string(label) + " " + (fraction * 100).br(2) + "%";
    out.resize(11, ' ');
    return out;
  };
  // The rate times 100, truncated to an integer: 0.15 gives "Imposto 15%".
  const std::string tax = "Imposto " + std::to_string((gains::gain_tax_rate(x) * 100).to_int()) + "%";
  std::vector<std::string> lines;
  // Real estate shows the reductions, FR1 and FR2 over three lines; other kinds show gain,
  // exemption and tax, the amount after withholding for participations only, and the deferred
  // amounts.
  if (x.kind() == gains::AssetKind::RealEstate) {
    lines = {cell("Ganho", g.GANHO) + cell("Redução"_cp, x.REDUCAO) +
                 cell("Após red."_cp, g.after_reduction),
             cell(rate("FR1", g.FR1_rate), x.FATOR1) + cell(rate("FR2", g.FR2_rate), x.FATOR2) +
                 cell("Após FR2"_cp, g.after_FR2),
             cell("Isento", x.VAL_NAOTRI) + cell("Tributável"_cp, x.GAN_TRIV) +
                 cell(tax, x.VAL_IMPOSV)};
  } else {
    lines = {cell("Ganho", g.GANHO) + cell("Isento", x.VAL_NAOTRI) +
                 cell("Tributável"_cp, x.GAN_TRIV),
             cell(tax, x.VAL_IMPOSV) +
                 (x.kind() == gains::AssetKind::Participation
                      ? cell("Menos Lei", g.tax_after_withheld)
                      : std::string()),
             cell("A receber", found->deferral.value) + cell("Imp. difer.", found->deferral.tax)};
  }
  const unsigned char attr = static_cast<unsigned char>(s_.colours.COR_TEL1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    line.resize(76, ' ');
    // Written from screen row 20, each line padded to 76 characters so shorter figures clear what
    // was there before.
    s_.screen.write(20 + static_cast<int>(i), 3, line, attr);
  }
}

bool DeclarationScreens::gain_rule(Rule r, Phase, const Field& f) {
  // Only called while MOSTR_BEM has a form open, so sale_ points at its sale.
  GainSale& sale = *sale_;
  auto reinvestment = [this](GainSale& x) {
    // A small-value sale, or one whose USU_440 is "N", is passed to check_reinvestment as exempt.
    const bool exempt = x.text("PEQ_VALOR") == "S" || x.text("USU_440") == "N";
    return gains::check_reinvestment(x.sale(), holder_of(d(), v()), exempt);
  };
  const std::string answer = sale.text(f.name);
  const int kind = sale.kind();
  auto yes_no = [&](const std::vector<std::string>& refusal) {
    // "S" or "N" is accepted; anything else is refused, and refuse's result is returned.
    return answer == "S" || answer == "N" || refuse(refusal);
  };
  auto same_year = [&] {
    const Date bought = sale.date("DATA_ADQ"), sold = sale.date("DATA_ALI");
    // True only when both dates are filled and fall in the same year.
    return !bought.empty() && !sold.empty() && bought.year() == sold.year();
  };
  switch (r) {
    case Rule::gain_item: {
      const int item = static_cast<int>(sale.number("NRO_ITEM").to_int());
      // Item 0 means the description and cost are typed by hand; only a notice is shown.
      if (item == 0) {
        s_.messages.AVISOSN({cp("Digitando 0 o texto e o valor do custo deve ser "),
                             cp("igual ao declarado na relação dos bens"_cp)},
                            0);
        return true;
      }
      bool found = false;
      std::string description;
      Decimal cost;
      // Every asset row with this item number is joined: non-empty I7_2 pieces in scan order,
      // separated by single spaces, and the first non-zero I7_3 as the cost. Pieces "CASA" and
      // "RUA X" give "CASA RUA X".
      d().copy(kAssetsTable).scan([&](uint32_t, const dbf::RecordView& row) {
        if (number_of(row, "I7_1") != item) return true;
        found = true;
        const std::string piece = trimmed(row, "I7_2");
        if (!piece.empty()) description += (description.empty() ? "" : " ") + piece;
        if (cost.is_zero()) cost = row.number(field(row, "I7_3"));
        return true;
      });
      if (!found) return refuse({cp("Item não localizado"_cp)});
      sale.set("ESPC_BEM", description);
      if (cost.is_zero())
        s_.messages.AVISOSN({cp("ATENÇÃO! Valor de aquisição nao localizado."_cp)}, 0);
      else
        sale.set("CUS_ATUAL", cost);
      return true;
    }
    case Rule::gain_operation: {
      // Kinds 2 and 3 get nine operations, real estate all ten; the box is one row taller than the
      // list.
      std::vector<std::string> kinds(operation_kinds().begin(), operation_kinds().begin() + 8);
      if (kind == 1) kinds.push_back(operation_kinds()[8]);
      kinds.push_back(operation_kinds()[9]);
      const auto at = std::find(kinds.begin(), kinds.end(), answer);
      const ui::Rect area{8, 25, 8 + static_cast<int>(kinds.size()) + 1, 58};
      const std::vector<ui::Cell> under = s_.screen.save(area);
      ui::PickList pick(s_.screen, area, kinds, static_cast<unsigned char>(s_.colours.COR_TEL3),
                        static_cast<unsigned char>(s_.colours.COR_TEL2));
      // The current operation is preselected, or the first one when it is not in the list;
      // choosing none leaves NATUOPER as it was.
      const int chosen = pick.run(at == kinds.end() ? 1 : static_cast<int>(at - kinds.begin()) + 1);
      s_.screen.restore(area, under);
      if (chosen) sale.set("NATUOPER", kinds[static_cast<std::size_t>(chosen - 1)]);
      return false;
    }
    case Rule::gain_several:
      return yes_no({cp("Informe com S (Sim) ou N(Não)  "_cp), cp("se serão mais que um adquirente"_cp)});
    case Rule::gain_one_buyer:
      // The single-buyer field is enabled only when there are not several buyers.
      return sale.text("MAISDE1") != "S";
    case Rule::gain_buyer: {
      const ui::IdCheck c = ui::CPFCGC(answer, false);
      if (!c.message.empty()) s_.messages.AVISOSN(c.message, 0);
      return c.ok;
    }
    case Rule::gain_many_buyers:
      if (sale.text("MAISDE1") != "S") return false;
      s_.messages.AVISOSN({cp("Para vários adquirentes digite o CPF ou CNPJ com os pontos "_cp),
                           cp("separando-o do nome com uma virgula (,) sem espaco."),
                           cp("Ex: 111.111.111-11,Nome um,222.222.222-22,Nome dois")},
                          0);
      return true;
    case Rule::gain_buyers: {
      const std::vector<std::string> refusal = buyers_refusal(answer);
      return refusal.empty() || refuse(refusal);
    }
    case Rule::gain_acquired: {
      const Date bought = sale.date("DATA_ADQ"), sold = sale.date("DATA_ALI");
      // Refused only when both dates are filled and the sale is earlier; the same day is accepted.
      if (!bought.empty() && !sold.empty() && sold < bought)
        return refuse({cp("Confira! A data de aquisição está posterior a da alienação!"_cp)});
      return true;
    }
    case Rule::gain_sold: {
      const gains::SaleDateCheck c =
          gains::check_sale_date(sale.date("DATA_ALI"), kind == 3 ? Date() : sale.date("DATA_ADQ"));
      switch (c.verdict) {
        case gains::SaleDateVerdict::Refused:
          // A refusal without lines only beeps and keeps the cursor on the field.
          if (c.lines.empty()) s_.messages.BEEP_ERRO();
          return c.lines.empty() ? false : refuse(c.lines);
        case gains::SaleDateVerdict::EarlierYearQuestion: {
          // Declining the earlier-year question keeps the field; accepting copies the values
          // make_earlier_year derives into the row.
          if (!s_.messages.ask(c.lines)) return false;
          gains::Sale earlier = sale.sale();
          gains::make_earlier_year(earlier);
          for (const auto& [name, value] :
               {std::pair{"VENDAANT", earlier.VENDAANT}, {"VEN_PRAZO", earlier.VEN_PRAZO},
                {"PARCOMPRA", earlier.PARCOMPRA}, {"USU_440", earlier.USU_440}})
            sale.set(name, value);
          sale.set("VAL_CORR", earlier.VAL_CORR);
          return true;
        }
        case gains::SaleDateVerdict::Accepted:
          break;
      }
      // An accepted date marks the sale as not of an earlier year.
      sale.set("VENDAANT", std::string("N"));
      // Real estate bought and sold in the same year is forced to be an instalment purchase, so
      // its cost parts get asked.
      if (kind == 1 && same_year() && sale.text("PARCOMPRA") != "S") {
        s_.messages.AVISOSN({cp("Atenção! Para compra e venda no mesmo exercício"_cp),
                             cp("é necessário informar como aquisição parcelada "_cp),
                             cp("mesmo que aquisição tenha apenas uma parcela."_cp)},
                            0);
        sale.set("PARCOMPRA", std::string("S"));
      }
      if (kind == 2 && same_year() && sale.number("NRO_ITEM") > 0)
        s_.messages.AVISOSN({cp("Atenção! Para compra e venda no mesmo exercício"_cp),
                             cp("Basta informar o valor no custo de aquisição")},
                            0);
      return true;
    }
    case Rule::gain_earlier:
      return sale.text("VENDAANT") == "S";
    case Rule::gain_value: {
      const gains::Holder holder = holder_of(d(), v());
      // Real estate of a holder without a single property cannot use that exemption, so USU_440 is
      // set to "S" before the check.
      if (kind == 1 && !holder.single_property) sale.set("USU_440", std::string("S"));
      const gains::ValueCheck c = gains::check_value(sale.sale(), holder);
      // Reset before the questions. Answering yes to the small-value question stores "N" and
      // declining stores "S", while for the single property yes stores "S".
      sale.set("PEQ_VALOR", std::string("N"));
      if (!c.refusal.empty()) {
        s_.messages.AVISOSN(c.refusal, 0);
        sale.set("USU_440", std::string("S"));
      }
      if (c.question == gains::ValueQuestion::SmallValue)
        sale.set("PEQ_VALOR", std::string(s_.messages.ask(c.lines) ? "N" : "S"));
      if (c.question == gains::ValueQuestion::SingleProperty)
        sale.set("USU_440", std::string(s_.messages.ask(c.lines) ? "S" : "N"));
      // An exempt sale cannot use reinvestment, so the answer is set to "N" and, for real estate,
      // the reinvested amount is cleared.
      if (sale.text("PEQ_VALOR") == "S" || sale.text("USU_440") == "N") {
        sale.set("USA_ART31", std::string("N"));
        if (kind == 1) sale.set("VAL_PARTE", Decimal());
      }
      return true;
    }
    case Rule::gain_cost_enabled:
      // The cost is typed only when no item is given, or for other goods bought and sold in the
      // same year.
      return sale.number("NRO_ITEM").is_zero() || (kind == 2 && same_year());
    case Rule::gain_brokerage: {
      // Leaving the brokerage the gain is known: the reinvestment is asked for while blank.
      if (kind != 1 || !sale.text("USA_ART31").empty()) return true;
      // Without a gain nothing is asked: e.g. sold for 100,000 against 80,000 cost plus 25,000
      // correction.
      if (sale.number("VAL_ALI") <= sale.number("CUS_ATUAL") + sale.number("VAL_CORR")) return true;
      const gains::ReinvestmentCheck c = reinvestment(sale);
      // Not allowed and no refusal leaves USA_ART31 blank, so the question comes again on a later
      // pass.
      if (!c.allowed && c.refusal.empty()) return true;
      if (!c.refusal.empty()) s_.messages.AVISOSN(c.refusal, 0);
      const bool used = c.allowed && s_.messages.ask(c.question);
      sale.set("USA_ART31", std::string(used ? "S" : "N"));
      if (!used) sale.set("VAL_PARTE", Decimal());
      return true;
    }
    case Rule::gain_reinvest_enabled:
      // When reinvestment is not allowed, the field is skipped with its answer forced to "N" and
      // the amount cleared.
      if (reinvestment(sale).allowed) return true;
      sale.set("USA_ART31", std::string("N"));
      sale.set("VAL_PARTE", Decimal());
      return false;
    case Rule::gain_reinvest:
      if (!yes_no({cp("Digite S de sim ou N de Não"_cp)})) return false;
      if (answer == "N") sale.set("VAL_PARTE", Decimal());
      return true;
    case Rule::gain_reinvested_enabled:
      if (kind == 1) return sale.text("USA_ART31") == "S";
      // Real estate follows the reinvestment answer; other kinds need TIPOPART 1, a cash sale and
      // no small value.
      return sale.number("TIPOPART") == 1 && sale.text("VEN_PRAZO") != "S" &&
             sale.text("PEQ_VALOR") != "S";
    case Rule::gain_reinvested:
      if (kind == 1 && sale.number("VAL_PARTE") > sale.number("VAL_ALI"))
        return refuse({cp("O valor não pode ser maior do que o da alienação!"_cp)});
      return true;
    case Rule::gain_parts: {
      if (!yes_no({cp("Digite S de sim ou N de Não"_cp)})) return false;
      // Only answering "N" can delete the cost parts already typed for this sale.
      if (answer != "N") return true;
      dbf::Table& costs = d().copy(kGainCostsTable);
      const std::vector<uint32_t> parts = cost_records(costs, sale.BEM_NRO());
      const std::vector<std::string> question =
          gains::parts_deletion_question(static_cast<int>(parts.size()));
      // No question means no deletion is needed.
      if (question.empty()) return true;
      // Declining puts the instalment answer back to "S" and keeps the field.
      if (!s_.messages.ask(question)) {
        sale.set("PARCOMPRA", std::string("S"));
        return false;
      }
      CopyChange change(d(), {kGainCostsTable});
      for (uint32_t recno : parts) {
        costs.go_to(recno);
        costs.delete_record();
        change_step();
      }
      change.commit();
      return true;
    }
    case Rule::gain_kind: {
      const int64_t part = sale.number("TIPOPART").to_int();
      // Only the three participation types are accepted.
      if (part >= 1 && part <= 3) return true;
      return refuse({cp(" 1 se Ações"_cp), cp(" 2 se Quotas ou Outros"),
                     cp(" 3 se Fundo de Investimento")});
    }
    case Rule::gain_cnpj: {
      const ui::IdCheck c = ui::VAL_CGC(answer, false);
      if (!c.message.empty()) s_.messages.AVISOSN(c.message, 0);
      return c.ok;
    }
    case Rule::gain_state:
      // Blank is accepted; anything else must be a state code.
      if (answer.empty() || is_state_code(answer)) return true;
      s_.messages.BEEP_ERRO();
      return false;
    case Rule::gain_cash:
      // Enabled only for sales not made in instalments.
      return sale.text("VEN_PRAZO") != "S";
    case Rule::gain_yes_no:
      return yes_no({cp("Digite S de sim ou N de Não"_cp)});
    default:
      return true;
  }
}

}  // namespace kx::declaration
