/*
 * Edits amounts month by month in a three-column matrix and returns their yearly total.
 * monthly_field chooses the route from the field's name: I13_31 only shows a message, the sale
 * fields go to the dollar converter, and every other field opens the window, whose limit month
 * comes from estate_limit_month. Window keeps each month's reais in reais_ as the source. The
 * second column is derived from reais_, as dollars or, for GPS, as the employer's part, and row
 * 13's totals are recomputed after every change. run returns nothing unless a value was typed or
 * fetched with Alt B.
 */
#include "declaration/monthly_amounts.h"

#include <algorithm>
#include <string>

#include "base/cp850.h"
#include "base/text.h"
#include "entry/form_screen.h"
#include "tax/carne_leao.h"
#include "ui/keys.h"
#include "ui/matrix_browser.h"
#include "ui/picture.h"
#include "ui/text_helpers.h"

namespace kx::declaration {
namespace {

namespace key = ui::key;

constexpr std::string_view kTitle = "Valores Mensais - Alt B busca valor";
constexpr std::string_view kMask = "@Ez 9999,999.99";
// kReais and kOther are column indexes (column 0 holds the month label); kTotals is the index of
// the thirteenth row.
constexpr int kReais = 1, kOther = 2, kTotals = 12;
// The window of list 7, wide enough for its title.
constexpr ui::Rect kWindow{5, 8, 21, 44};

// Fields that take the dollar converter instead of the monthly window.
bool sale_value(std::string_view name) { return name == "VAL_ALI" || name == "I13_4"; }

class Window {
 public:
  Window(entry::Session& s, const MonthlyWindow& w)
      : s_(s),
        w_(w),
        frame_(s.screen, kWindow, kTitle),
        matrix_(s.frame, frame_.inside(), columns(w.gps), cells()) {
    reais_ = w.reais;
    // Months after the limit are zeroed. For example, limit 5 clears June through December, and
    // the editable test below (row < limit_month, rows counted from 0) locks them.
    for (int m = w.limit_month + 1; m <= 12; ++m) reais_[m - 1] = Decimal();
    for (int m = 1; m <= 12; ++m) convert(m);
    totals();
    matrix_.set_frozen(1);
    matrix_.editable = [this](int row, int column) {
      return row < w_.limit_month && (column == kReais || column == kOther);
    };
    matrix_.accepted = [this](int row, int column) { typed(row + 1, column); };
    matrix_.on_key = [this](int k) { return take(k); };
    // The starting month is clamped into 1..limit_month, so month 0 opens on January and month 9
    // with limit 5 opens on May.
    matrix_.go_to(std::clamp(w.month, 1, w.limit_month) - 1, kReais);
  }

  std::optional<MonthlyAmounts> run(ui::Value* buffer) {
    if (buffer) matrix_.buffer = buffer;
    matrix_.run();
    if (!edited_) return std::nullopt;
    MonthlyAmounts out{reais_, Decimal::raw(0, 2)};
    for (int m = 1; m <= 12; ++m)
      out.amount += w_.gps ? tax::gps_employer_part(reais_[m - 1]) : reais_[m - 1];
    return out;
  }

 private:
  static std::vector<ui::MatrixColumn> columns(bool gps) {
    // The column width is the length of the mask applied to zero, so it matches the widest
    // formatted value.
    const int width = static_cast<int>(ui::transform(Decimal(), kMask).size());
    return {{std::string("  Mês"_cp), 6, ""},
            {gps ? "Total GPS" : "REAL", width, std::string(kMask)},
            {gps ? "Patronal" : "DOLAR", width, std::string(kMask)}};
  }
  static ui::MatrixBrowser::Cells cells() {
    ui::MatrixBrowser::Cells out;
    for (int m = 1; m <= 13; ++m)
      out.push_back({m == 13 ? std::string("Totais")
                             : text::strzero(m, 2) + "-" + ui::TRAZ_MES(m).substr(0, 3),
                     Decimal::raw(0, 2), Decimal::raw(0, 2)});
    return out;
  }

  // The month's second column from its reais.
  void convert(int m) {
    const Decimal r = reais_[m - 1];
    matrix_.cell(m - 1, kReais) = r;
    matrix_.cell(m - 1, kOther) = w_.gps ? tax::gps_employer_part(r) : tax::to_dollars(r, m, k_);
  }
  void totals() {
    for (int column : {kReais, kOther}) {
      Decimal sum = Decimal::raw(0, 2);
      for (int m = 1; m <= 12; ++m) sum += std::get<Decimal>(matrix_.cell(m - 1, column));
      matrix_.cell(kTotals, column) = sum;
    }
  }

  void typed(int m, int column) {
    const Decimal value = std::get<Decimal>(matrix_.cell(m - 1, column));
    if (column == kOther) {
      if (w_.gps) {  // the employer's part follows the slip's total, never the other way
        s_.messages.AVISOSN({"Digite o valor na outra coluna GPS"}, 0);
        return;
      }
      // For a non-GPS window, a dollar amount typed for month m is turned back into reais for that
      // month, and reais_ stays the source of truth.
      reais_[m - 1] = tax::to_reais(value, m, k_);
      matrix_.cell(m - 1, kReais) = reais_[m - 1];
    } else {
      reais_[m - 1] = value;
      convert(m);
    }
    edited_ = true;
    totals();
  }

  ui::MatrixBrowser::KeyUse take(int k) {
    using Use = ui::MatrixBrowser::KeyUse;
    if (k == key::alt('B')) {
      const int m = matrix_.row() + 1;
      // Outside the limit the key is still taken, but the month is left unchanged.
      if (m <= w_.limit_month) {
        reais_[m - 1] = w_.calling;
        convert(m);
        edited_ = true;
        totals();
        matrix_.refresh();
      }
      return Use::taken;
    }
    // The window is left with Tab, Shift-Tab or Esc; the screens' keys wait for it to close.
    if (k != key::kTab && k != key::kShiftTab && entry::screen_keys().count(k)) return Use::taken;
    return Use::pass;
  }

  entry::Session& s_;
  // A reference: the Window must not outlive the MonthlyWindow it was given, which monthly_window
  // ensures by using a temporary Window.
  const MonthlyWindow& w_;
  const tax::TaxConstants k_{};
  ui::MatrixWindow frame_;
  ui::MatrixBrowser matrix_;
  tax::Months reais_{};
  bool edited_ = false;
};

}  // namespace

std::optional<MonthlyAmounts> monthly_window(entry::Session& s, const MonthlyWindow& w,
                                             ui::Value* copy_buffer) {
  // The warning comes before the window opens, whenever a final declaration caps the months.
  if (w.limit_month < 12)
    s.messages.AVISOSN({std::string("Em declaração Final o limite de recebimento"_cp),
                        std::string("ou pagamentos é o mês "_cp) + std::to_string(w.limit_month)},
                       0);
  return Window(s, w).run(copy_buffer);
}

int estate_limit_month(const DeclarationValues& v) {
  // Only a final declaration limits the months. The first non-empty date of DATADECIS and then
  // DATALAVRA gives the month, so an empty DATADECIS and a March DATALAVRA give 3; with neither
  // date the limit is 12.
  if (text::trim(v.text("DECFINAL")) != "S") return 12;
  for (const char* name : {"DATADECIS", "DATALAVRA"}) {
    const Date d = v.date(name);
    if (!d.empty()) return d.month();
  }
  return 12;
}

std::optional<Decimal> monthly_field(entry::Session& s, DeclarationValues& v, std::string_view name,
                                     Decimal value) {
  if (name == "I13_31") {
    s.messages.AVISOSN(
        {"Tecle antes CTRL ENTER para acionar o conversor mensal do DOLAR        "}, 0);
    return std::nullopt;
  }
  if (sale_value(name)) {
    const ui::Value* sold = v.find("DATA_ALI");
    const Date* date = sold ? std::get_if<Date>(sold) : nullptr;
    // Without a sale date, or with an empty one, the converter uses January.
    return dollar_converter(s, value, date && !date->empty() ? date->month() : 1);
  }
  MonthlyWindow w;
  w.calling = value;
  w.limit_month = estate_limit_month(v);
  // No copy buffer is passed here, so the matrix keeps its own buffer.
  const auto result = monthly_window(s, w);
  if (!result) return std::nullopt;
  return result->amount;
}

}  // namespace kx::declaration
