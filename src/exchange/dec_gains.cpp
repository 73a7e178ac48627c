// Records 60 to 69 of the capital gains: the sales (table 7, TIPO_BEM 1 to 3) numbered in file
// order, their receipts, share movements, acquisition parts and buyers, and their cost records
// (table 8).
#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "exchange/dec_import_state.h"
#include "exchange/dec_step_notes.h"
#include "ui/identifiers.h"

namespace kx::exchange::dec {
namespace {

constexpr int kSales = 7;
constexpr int kCosts = 8;

// NATUOPER of the operations 1 to 11 of a real-estate sale.
constexpr std::string_view kOperations[] = {
    "Venda",
    "Desapropriacao",
    "Dacao em pagamento",
    "Doacao",
    "Proc. Causa Propria",
    "Prom. Compra e Venda",
    "Cessao de direitos/Creditos",
    "Outros",
    "Permuta com recebimento torna",
    "",
    "Dissolucao da sociedade conjugal",
};
constexpr std::size_t kOperationWidth = 32;

// LOTE by TIPO_ACAO 1 to 4.
constexpr std::string_view kLots[] = {"Ação P.Nominativa"_cp, "Ação O.Nominativa"_cp,
                                      "Quotas           ", "Outras          "};

// TIPOPART of a shareholding.
constexpr std::pair<std::string_view, int> kParticipations[] = {{"A", 1}, {"Q", 2}, {"F", 3}};

// The balance of a shareholding is dated at the end of the year before the sales.
constexpr int kBalanceYear = 2012;
constexpr int kShareBalance = 1;  // TIPO_OPER
constexpr int kShareSale = 3;

bool is_sale(const ImportRow& row) {
  const auto kind = row.number("TIPO_BEM");
  return kind >= Decimal(1) && kind <= Decimal(3);
}
bool numbered(const ImportRow& row, int sale) { return row.number("BEM_NRO") == Decimal(sale); }

// The conversion of one file's capital gains.
class Gains {
 public:
  explicit Gains(State& s) : s_(s) {}

  void run() {
    s_.remove_if(kSales, is_sale);
    s_.remove_if(kCosts, [](const ImportRow& row) { return row.number("RVAR_NRO").is_zero(); });
    s_.each("60", [&](const Record& r) { real_estate(r); });
    s_.each("61", [&](const Record& r) { add_sale(r, 2); });
    s_.each("62", [&](const Record& r) { shareholding(r); });
    s_.each("63", [&](const Record& r) { sold(r); });
    s_.each("64", [&](const Record& r) { receipts(r); });
    shares();
    s_.each("66", [&](const Record& r) { receipts(r); });
    s_.each("68", [&](const Record& r) { acquisition_part(r); });
    s_.each("69", [&](const Record& r) { buyer(r); });
  }

 private:
  // Records 60..62: a sale with the next number; its (item, kind) pair names it for the
  // records 64 to 66.
  ImportRow& add_sale(const Record& r, int kind) {
    ImportRow& row = s_.add(kSales);
    row.carry(r);
    row.set("BEM_NRO", Decimal(static_cast<int64_t>(pairs_.size()) + 1));
    row.set("TIPO_BEM", Decimal(kind));
    row.set("NRO_ITEM", Decimal(0));
    pairs_.emplace_back(whole(r, "item"), kind);
    return row;
  }

  void real_estate(const Record& r) {
    ImportRow& row = add_sale(r, 1);
    row.set("VEN_PRAZO", "N");
    const int operation = whole(r, "operation");
    if (operation >= 1 && operation <= static_cast<int>(std::size(kOperations))) {
      row.set("NATUOPER", text::pad_right(kOperations[operation - 1], kOperationWidth));
      return;
    }
    row.set("NATUOPER", "");
    notice(s_, std::string("operação "_cp) + std::to_string(operation) +
                   std::string(" desconhecida; a natureza da operação fica em branco."_cp));
  }

  void shareholding(const Record& r) {
    ImportRow& row = add_sale(r, 3);
    const std::string participation = r.text("participation");
    int kind = 0;
    for (const auto& [letter, number] : kParticipations)
      if (participation == letter) kind = number;
    row.set("TIPOPART", Decimal(kind));
  }

  // The sale numbered `sale` (BEM_NRO), nullptr with a notice when there is none.
  ImportRow* sale_numbered(int sale) {
    auto& rows = s_.rows(kSales);
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const ImportRow& row) {
      return is_sale(row) && numbered(row, sale);
    });
    if (found != rows.end()) return &*found;
    notice(s_, std::string("não há alienação número "_cp) + std::to_string(sale) +
                   std::string("; registro não importado."_cp));
    return nullptr;
  }

  // LOCALIZ: the number of the sale of an (item, kind) pair; nullopt with a notice when none.
  std::optional<int> sale_of(int item, int kind) {
    const auto found = std::find(pairs_.begin(), pairs_.end(), std::pair{item, kind});
    if (found != pairs_.end()) return static_cast<int>(found - pairs_.begin()) + 1;
    notice(s_, std::string("não há alienação do item "_cp) + std::to_string(item) +
                   std::string(" do tipo "_cp) + std::to_string(kind) +
                   std::string("; registro não importado."_cp));
    return std::nullopt;
  }

  // The sale's cost record (RVAR_NRO 0), nullptr when it has none.
  ImportRow* cost_of(int sale) {
    auto& rows = s_.rows(kCosts);
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const ImportRow& row) {
      return numbered(row, sale) && row.number("RVAR_NRO").is_zero();
    });
    return found == rows.end() ? nullptr : &*found;
  }

  ImportRow& add_cost(int sale) {
    ImportRow& row = s_.add(kCosts);
    row.set("BEM_NRO", Decimal(sale));
    return row;
  }

  // Record 63: the sale's date and values, and its cost record.
  void sold(const Record& r) {
    const int sale = whole(r, "item");
    ImportRow* row = sale_numbered(sale);
    if (!row) return;
    row->carry(r);
    const Decimal value = r.number("sale_value");
    if (row->date("DATA_ALI").year() == s_.year - 1) {
      row->set("VAL_ALI", value);
    } else {  // a sale of an earlier year, received in instalments
      row->set("VAL_ANTE", value);
      row->set("VAL_DIFE", value - r.number("received_before"));
      row->set("IMP_DIFE", r.number("imp_dife"));
    }
    if (whole(r, "kind") == 3) row->set("VAL_PARTE", r.number("share_value"));
    if (r.text("last_instalment") == "S") {
      const int month = whole(r, "last_month");
      if (month_named(s_, month)) row->set(month_field("DIA_REC", month), r.number("last_day"));
    }
    add_cost(sale).set("VALOR_CUST", row->number("CUS_ATUAL"));
  }

  // Records 64 and 66: a month of the receipts of an instalment sale.
  void receipts(const Record& r) {
    const auto sale = sale_of(whole(r, "item"), whole(r, "kind"));
    const int month = whole(r, "month");
    if (!sale || !month_named(s_, month)) return;
    ImportRow* row = sale_numbered(*sale);
    if (!row) return;
    row->carry(r);
    row->set(month_field("REC_MES", month), r.number("receipts"));
    row->set(month_field("VAL_TRI", month), r.number("taxed"));
    row->set(month_field("IMP_DEV", month), r.number("tax_due"));
    row->set(month_field("IMP_LEI", month), r.number("tax_law"));
    row->set(month_field("IMP_PAG", month), r.number("tax_paid"));
  }

  // Records 65: each run of consecutive records of one item is a shareholding's movement: its
  // cost record becomes the balance of the run, and each record is a sale of its lot.
  void shares() {
    std::vector<std::vector<const Record*>> runs;
    for (const Record* r : s_.file.of("65")) {
      if (runs.empty() || whole(*runs.back().back(), "item") != whole(*r, "item"))
        runs.emplace_back();
      runs.back().push_back(r);
    }
    for (const auto& run : runs) share_run(run);
  }

  void share_run(const std::vector<const Record*>& run) {
    const Record& last = *run.back();
    s_.current = &last;
    const auto sale = sale_of(whole(last, "item"), 3);
    if (!sale) return;
    ImportRow* cost = cost_of(*sale);
    if (!cost || cost->number("VALOR_CUST").is_zero()) {
      notice(s_, "a participação não tem custo de aquisição; movimento não importado."_cp);
      return;
    }
    Decimal quantity, paid;
    for (const Record* r : run) {
      quantity += r->number("quantity");
      paid += r->number("cost");
    }
    cost->carry(last);
    set_lot(*cost, last);
    cost->set("MOV_ACAO", quantity);
    cost->set("SALDO_ACAO", quantity);
    cost->set("VALOR_CUST", paid);
    cost->set("TIPO_OPER", Decimal(kShareBalance));
    cost->set("DATA_CUST", *Date::from_ymd(kBalanceYear, 12, 31));
    const ImportRow* sale_row = sale_numbered(*sale);
    const Date sold = sale_row ? sale_row->date("DATA_ALI") : Date();
    for (const Record* r : run) {
      s_.current = r;
      ImportRow& row = add_cost(*sale);
      row.carry(*r);
      set_lot(row, *r);
      row.set("MOV_ACAO", r->number("quantity"));
      row.set("SALDO_ACAO", r->number("quantity"));
      row.set("VALOR_CUST", Decimal(0));
      row.set("TIPO_OPER", Decimal(kShareSale));
      row.set("DATA_CUST", sold);
    }
  }

  static void set_lot(ImportRow& row, const Record& r) {
    const int kind = whole(r, "TIPO_ACAO");
    row.set("LOTE", kind >= 1 && kind <= 4 ? kLots[kind - 1] : std::string_view());
  }

  // Record 68: a part of the acquisition of a real-estate sale. The first part of a sale
  // rewrites its cost record, the others are added.
  void acquisition_part(const Record& r) {
    const int sale = whole(r, "sale");
    ImportRow* row = sale_numbered(sale);
    if (!row) return;
    const Date date = part_date(*row, r);
    ImportRow* cost = parted_.insert(sale).second ? cost_of(sale) : nullptr;
    ImportRow& part = cost ? *cost : add_cost(sale);
    part.carry(r);
    part.set("DATA_CUST", date);
  }

  // A part is dated on the day of the sale's acquisition, in the part's month and year (the
  // month's last day when it is shorter).
  Date part_date(const ImportRow& sale, const Record& r) {
    const std::string year_text(text::trim(r.text("year")));
    const int month = whole(r, "month");
    if (!text::all_digits(year_text) || month < 1 || month > 12 || year_text == "0000") {
      notice(s_, "ano ou mês da parcela inválido; parcela sem data."_cp);
      return Date();
    }
    const int year = std::stoi(year_text);
    const Date acquired = sale.date("DATA_ADQ");
    int day = 1;
    if (sale.number("TIPO_BEM") == Decimal(1) && !acquired.empty())
      day = acquired.day();
    else
      notice(s_, "a alienação não tem dia de aquisição; parcela datada no dia 1."_cp);
    return *Date::from_ymd(year, month, std::min(day, Date::days_in_month(year, month)));
  }

  // Record 69: a buyer appended to the sale's list (CPF, name).
  void buyer(const Record& r) {
    ImportRow* row = sale_numbered(whole(r, "item"));
    if (!row) return;
    const std::string list = row->text("CPFNOME") +
                             std::string(text::trim(ui::CONTAPONTO(r.text("buyer_cpf")))) + "," +
                             std::string(text::trim(r.text("buyer_name"))) + ",";
    row->set("CPFNOME", list);
    if (row->text("CPFNOME").size() < list.size())
      notice(s_, "a lista de adquirentes não coube no campo e foi cortada."_cp);
    row->set("MAISDE1", "S");
  }

  State& s_;
  std::vector<std::pair<int, int>> pairs_;  // (item, kind) of the sale numbered n at n - 1
  std::set<int> parted_;                    // sales whose first part was read
};

}  // namespace

void convert_gains(State& s) {
  if (s.year == 2014) return;  // a 2014 file's gains do not pass to the next year
  // A whole declaration replaces the sales; the gains mode runs only for a file that has them.
  Gains(s).run();
}

}  // namespace kx::exchange::dec
