/*
 * Reads the variable-income rows (TIPO_BEM 4) of table 7 into `tax::VariableIncomeRow`s, writes
 * computed matrices back, and prints them. Storing runs in three steps. `stored_rows` collects a
 * CPF's current rows with their record numbers. `plan` compares them with the rows `tax::GRAVA_RV`
 * makes from each person's matrices and sorts out what to rewrite, delete or append. `apply` then
 * makes those changes. Each row is keyed by its `Place`: person, market and row number.
 */
#include "declaration/variable_income_rows.h"

#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "base/text.h"
#include "store/access_lock.h"

namespace kx::declaration {

namespace {

constexpr int kVariableIncomeKind = 4;  // TIPO_BEM

// The month number is zero-padded to two digits: 3 gives "REC_MES03".
std::string month_field(int m) { return "REC_MES" + text::strzero(m, 2); }

std::string trimmed(const dbf::RecordView& row, std::string_view name) {
  // A table without the named column reads as blank text or as a zero number, rather than failing.
  const dbf::Field* f = row.schema().find(name);
  return f ? std::string(text::trim(row.text(*f))) : std::string();
}

Decimal number(const dbf::RecordView& row, std::string_view name) {
  const dbf::Field* f = row.schema().find(name);
  return f ? row.number(*f) : Decimal();
}

// A stored row's place: person, market, row number.
using Place = std::tuple<std::string, std::string, int>;

}  // namespace

bool is_variable_income(const dbf::RecordView& row) {
  return number(row, "TIPO_BEM") == Decimal(kVariableIncomeKind);
}

tax::VariableIncomeRow variable_income_row(const dbf::RecordView& row) {
  tax::VariableIncomeRow out;
  out.CPF_DEPE = trimmed(row, "CPF_DEPE");
  out.DAY_TRADE = trimmed(row, "DAY_TRADE");
  out.RVAR_NRO = static_cast<int>(number(row, "RVAR_NRO").to_int());
  for (int m = 1; m <= 12; ++m) out.REC_MES[static_cast<std::size_t>(m - 1)] = number(row, month_field(m));
  return out;
}

std::vector<tax::VariableIncomeRow> read_variable_income(DeclarationRows& rows) {
  std::vector<tax::VariableIncomeRow> out;
  rows.visit(kVariableIncomeTable, [&](const dbf::RecordView& row) {
    if (is_variable_income(row)) out.push_back(variable_income_row(row));
  });
  return out;
}

namespace {

// What storing the matrices changes in `t`: rows to rewrite (with their months), to delete, and
// places to append.
struct StorePlan {
  std::vector<std::pair<uint32_t, tax::Months>> rewrite;
  std::vector<uint32_t> remove;
  std::map<Place, tax::Months> append;
  bool empty() const { return rewrite.empty() && remove.empty() && append.empty(); }
};

// Only the rows of the persons given, of the three markets, are touched; a row of a place the
// matrices no longer store is deleted (`empty` remove) or left with zero months (keep).
// The variable-income rows of `cpf` in `t` with their record numbers: through the CPF index
// (order 1) in a folder's table, by reading a working copy whole.
using Stored = std::vector<std::pair<uint32_t, tax::VariableIncomeRow>>;

Stored stored_rows(dbf::Table& t, const std::string& cpf, bool by_index) {
  Stored out;
  auto take = [&](uint32_t recno, const dbf::RecordView& view) {
    if (trimmed(view, "CPF") == cpf && is_variable_income(view))
      out.push_back({recno, variable_income_row(view)});
  };
  if (!by_index) {
    t.scan([&](uint32_t recno, const dbf::RecordView& view) {
      take(recno, view);
      return true;
    });
    return out;
  }
  t.set_order(1);
  if (!t.seek(cpf, dbf::SeekMode::prefix)) return out;
  // In index order the loop stops at the first record whose CPF differs. `take` compares the
  // trimmed CPF, while this check trims only the right side.
  for (; !t.eof() && text::rtrim(t.get_text("CPF")) == cpf; t.skip()) take(t.recno(), t.record());
  return out;
}

StorePlan plan(const Stored& stored, const std::vector<tax::PersonMatrices>& persons,
               EmptyRows empty) {
  // If two computed rows share a place, the later row's months win.
  std::map<Place, tax::Months> wanted;
  std::set<std::string> people;
  for (const tax::PersonMatrices& person : persons) {
    people.insert(person.CPF_DEPE);
    for (const tax::VariableIncomeRow& row : tax::GRAVA_RV(person))
      wanted[{row.CPF_DEPE, row.DAY_TRADE, row.RVAR_NRO}] = row.REC_MES;
  }
  StorePlan p;
  // Every wanted place starts out to be appended and is crossed off when a stored row has it. A
  // stored row is left alone if its person is not among those given or its DAY_TRADE names no
  // market.
  p.append = wanted;
  for (const auto& [recno, r] : stored) {
    if (!people.count(r.CPF_DEPE) || !tax::market_of(r.DAY_TRADE)) continue;
    const Place place{r.CPF_DEPE, r.DAY_TRADE, r.RVAR_NRO};
    const auto it = wanted.find(place);
    // With `keep`, a stored row whose place is no longer wanted is compared against twelve zeros,
    // so it is rewritten only when some month is not zero yet.
    const tax::Months months = it == wanted.end() ? tax::Months{} : it->second;
    p.append.erase(place);
    if (it == wanted.end() && empty == EmptyRows::remove) p.remove.push_back(recno);
    else if (r.REC_MES != months) p.rewrite.push_back({recno, months});
  }
  return p;
}

void set_months(dbf::Table& t, const tax::Months& months) {
  for (int m = 1; m <= 12; ++m) t.set_number(month_field(m), months[static_cast<std::size_t>(m - 1)]);
}

void apply(dbf::Table& t, const std::string& cpf, const StorePlan& p) {
  // Rewrites and deletions use record numbers gathered before any change, so they are applied
  // before the appends add new records.
  for (const auto& [recno, months] : p.rewrite) {
    t.go_to(recno);
    set_months(t, months);
    t.commit();
  }
  for (uint32_t recno : p.remove) {
    t.go_to(recno);
    t.delete_record();
  }
  for (const auto& [place, months] : p.append) {
    t.append_blank();
    // CPF holds the declaration's owner, and CPF_DEPE holds the person the row belongs to.
    t.set_text("CPF", cpf);
    t.set_text("CPF_DEPE", std::get<0>(place));
    t.set_text("DAY_TRADE", std::get<1>(place));
    t.set_number("RVAR_NRO", Decimal(std::get<2>(place)));
    t.set_number("TIPO_BEM", Decimal(kVariableIncomeKind));
    set_months(t, months);
    t.commit();
  }
}

}  // namespace

bool store_variable_income(dbf::Table& t, const std::string& cpf,
                           const std::vector<tax::PersonMatrices>& persons, EmptyRows empty) {
  const StorePlan p = plan(stored_rows(t, cpf, false), persons, empty);
  if (p.empty()) return false;
  // `apply` moves the record pointer, so the current record is put back afterwards; when the table
  // was at its end, it is left wherever `apply` stopped.
  const std::optional<uint32_t> at = t.eof() ? std::nullopt : std::optional<uint32_t>(t.recno());
  apply(t, cpf, p);
  if (at) t.go_to(*at);
  return true;
}

bool store_variable_income(WorkFolder& folder, const std::string& cpf,
                           const std::vector<tax::PersonMatrices>& persons) {
  dbf::Table* t = folder.table(kVariableIncomeTable);
  // The first plan is made without the lock so that nothing is locked when the rows already match.
  // The rows are read and planned again under the lock, because they may have changed between the
  // two reads.
  if (!t || plan(stored_rows(*t, cpf, true), persons, EmptyRows::keep).empty()) return false;
  if (!t->lock_file({kRecordWaitSeconds * 1000, 250, {}}))
    throw StoreError(StoreError::Kind::not_locked, std::string(store::kRecordNotSaved));
  // The unlock runs on every exit from here, including an exception thrown by `apply`.
  struct Unlock {
    dbf::Table& t;
    ~Unlock() { t.unlock_file(); }
  } unlock{*t};
  apply(*t, cpf, plan(stored_rows(*t, cpf, true), persons, EmptyRows::keep));
  return true;
}

void print_variable_income(std::ostream& out, const tax::VariableIncomeResult& r) {
  for (const tax::PersonMatrices& p : r.persons) {
    const std::string suffix = p.CPF_DEPE.empty() ? "" : "." + p.CPF_DEPE;
    for (tax::Market market : tax::kMarkets) {
      const tax::Matrix& x = p.of(market);
      for (int row = 1; row <= x.rows(); ++row) {
        const tax::Months& months = x.row(row);
        bool any = false;
        // A row with all twelve months zero prints nothing. Any other row prints all twelve months
        // with two decimals: the titular's row 3, month 7 appears as "RV<code>.03.07=<value>",
        // followed by "." and the CPF for a dependant.
        for (const Decimal& v : months) any = any || !v.is_zero();
        if (!any) continue;
        for (int m = 1; m <= 12; ++m)
          out << "RV" << tax::market_code(market) << '.' << text::strzero(row, 2) << '.'
              << text::strzero(m, 2) << suffix << '=' << months[static_cast<std::size_t>(m - 1)].str(2)
              << '\n';
      }
    }
  }
}

}  // namespace kx::declaration
