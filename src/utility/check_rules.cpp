/*
 * Holds the consistency rules and runs them. build_rules makes each rule once, as a group, a
 * message code, the extra texts it can emit and a check function that calls emit once per finding.
 * Small factories (once, each, each_income, payer_rule, each_payment_coded, dependant_age,
 * bank_field) turn a predicate into such a check. check_declaration runs every rule in build order
 * over one CheckDeclaration, joins each emitted extra to the message of the rule's code and cuts
 * the text to a note's width. check_message turns the findings into the two-line summary for the
 * user.
 */
#include "utility/check_rules.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "base/cp850.h"
#include "base/text.h"

namespace kx::utility {

// One label per Group below, in the same order; each label is padded to 20 characters.
const std::array<std::string_view, 6> kCheckGroups = {
    "Cálculos da Pag. 4  "_cp, "Rendimentos         "_cp, "Dependentes         "_cp,
    "Doações e Pagamentos"_cp, "Ganho de Capital    "_cp, "Dados Cadastrais    "_cp};

namespace {

enum Group { kCalculation, kIncome, kDependants, kPayments, kGains, kRegistry };

using Emit = CheckRule::Emit;
using Rows = std::vector<CheckRow> CheckDeclaration::*;
using RowTest = std::function<bool(const CheckDeclaration&, const CheckRow&)>;

// Ages are counted by year only: a birth date in 1990 gives 2014 − 1990 = 24, whatever the month.
constexpr int kBaseYear = 2014;
// Divisor applied to rule 50's asset total before it is compared.
const Decimal kDecemberDollar = Decimal::raw(26562, 4);

bool any_empty(const CheckRow& row, std::initializer_list<std::string_view> names) {
  return std::any_of(names.begin(), names.end(), [&](auto n) { return row.empty(n); });
}

bool estate_final(const CheckDeclaration& d) { return d.values.is("DECFINAL", "S"); }
bool abroad(const CheckDeclaration& d) { return d.values.is("EXTERIOR", "S"); }

// The titular's monthly column x (1..7) of the computed carnê-leão, months 1..12.
std::array<Decimal, 12> monthly(const CheckDeclaration& d, int x) {
  // Zero-filled, so a result without monthly rows yields twelve zeros and none of the monthly
  // rules fires on it.
  std::array<Decimal, 12> out{};
  if (!d.result.monthly.empty())
    for (int m = 1; m <= 12; ++m) out[m - 1] = d.result.monthly.front().at(x, m);
  return out;
}

// More than 3 months with a value and one of them above 3 × total / their number.
bool month_far_above(const std::array<Decimal, 12>& months, Decimal total) {
  const auto n = std::count_if(months.begin(), months.end(), [](Decimal v) { return v > 0; });
  if (n <= 3) return false;
  // Example: four months with a value and a total of 400 give a limit of 3 × 400 / 4 = 300, so a
  // month of 350 fires; the total is passed in and is not the sum of these months.
  const Decimal limit = Decimal(3) * total / Decimal(n);
  return std::any_of(months.begin(), months.end(), [&](Decimal v) { return v > limit; });
}

int age(const CheckRow& row, std::string_view field) { return kBaseYear - row.date(field).year(); }

// Q: whose income the row is; empty for the kinds the income checks skip.
std::string whose(const CheckRow& income) {
  const std::string kind = income.text("I1_1");
  if (kind == "J") return " Titular";
  if (kind == "D") return " Dependente";
  if (kind == "A") return " Acumulado";
  return "";
}
// The three Q suffixes whose can return, used to list every extra a rule may emit.
const std::vector<std::string> kWhose = {" Titular", " Dependente", " Acumulado"};

std::vector<std::string> with_whose(std::initializer_list<std::string> texts) {
  std::vector<std::string> out;
  // Each text is combined with each suffix, e.g. "x" gives "x Titular", "x Dependente" and "x
  // Acumulado".
  for (const std::string& t : texts)
    for (const std::string& q : kWhose) out.push_back(t + q);
  return out;
}

// B: what the bank account is for.
std::string bank_use(const CheckDeclaration& d) {
  // Called only from bank_field, which requires a non-zero IMPPGRE: a positive value picks the
  // debit text, a negative one the refund text.
  return d.result.IMPPGRE > 0 ? " para o Debito automatico" : " para a Devolucao";
}

// The code is padded on the left to a width of two.
std::string code_text(int code) { return " cod. " + text::pad_left(std::to_string(code), 2); }

bool in(int value, std::initializer_list<int> set) {
  return std::find(set.begin(), set.end(), value) != set.end();
}
int code_of(const CheckRow& payment) { return static_cast<int>(payment.number("I6_3").to_int()); }

// Rule 61 tests the I6_2 of payments with these codes for 18 characters, and rule 62 tests those
// of kPersonCodes for 14.
const std::initializer_list<int> kCompanyCodes = {1, 21, 26, 36, 37, 38, 40, 41, 42, 43, 98};
const std::initializer_list<int> kPersonCodes = {9,  10, 11, 12, 13, 14, 30, 31, 33,
                                                 34, 50, 66, 70, 76, 80, 81, 94};
// Codes exempt from rule 19's test for an empty I6_2.
const std::initializer_list<int> kNoPayeeCodes = {2, 15, 16, 17, 18, 19, 20, 22};

Decimal paid_net(const CheckDeclaration& d, int from, int to) {
  Decimal total;
  for (const CheckRow& p : d.payments)
    if (int c = code_of(p); c >= from && c <= to) total += p.number("I6_4") - p.number("I6_5");
  return total;
}

int sale_kind(const CheckRow& sale) { return static_cast<int>(sale.number("TIPO_BEM").to_int()); }
bool earlier_sale(const CheckRow& sale) { return sale.is("VENDAANT", "S"); }

// The fields an income row without payer name (81) or CNPJ (84) must not have, in the order
// tested; "" where the field has no test for that code.
struct PayerField {
  std::vector<std::string_view> fields;  // any of them holding a value
  std::string name_text, cnpj_text;      // appended for 81 and 84
};
// Entry order is the order in which findings are emitted for one row. The second entry has no name
// text, so it takes part only in rule 84; there, a row whose I1_15 has a value yields both "
// rendimento Pessoa Juridica" and " Lucro Real".
const std::vector<PayerField> kPayerFields = {
    {{"I1_4"}, " Pagadora Pessoa Juridica ", ""},
    {{"I1_4", "I1_15"}, "", " rendimento Pessoa Juridica"},
    {{"I1_9"}, " Outros Isento ", ""},
    {{"I1_14"}, " da incorporacao de Reservas", " Incorporacao do capital"},
    {{"I1_15"}, " da distribuicao de lucros/Divendos", " Lucro Real"},
    {{"I1_16"}, " do socio ou titular da empresa", " Socio/titular de ME/EPP"},
    {{"I1_17"}, " da aposentadoria maior 65 anos", " aposen. maior de 65 anos"},
    {{"I1_18"}, " da aposentadoria por molestia", " aposentadoria por molestia"},
    {{"I1_23"}, " ou nome do doador/Espolio", " na doacao/heranca recebida"},
    {{"I1_24"}, " bolsa medico", " na bolsa de medico residente"},
    {{"I1_25"}, " do benificio da FIFA", " voluntario da FIFA"},
    {{"I1_29"}, " Bolsa de Estudo", " Bolsa de Estudo"},
    {{"I1_30"}, " Indenizacoes", " Indenizacoes"},
    {{"I1_31"}, " Imposto compensado", " Imposto compensado"},
    {{"I1_32"}, " Juros capital ", " Juros capital "},
    {{"I1_33"}, " Participacao Lucro", " Participacao Lucro"},
    {{"I1_34"}, " Outros tributado", " Outros Tributado"},
    {{"I1_37"}, " Poupanca ", " Poupanca "},
    {{"I1_38"}, " Aplicacao ", " Aplicacao "},
};

// Lists every extra the rule can emit: each non-empty text of the chosen member combined with each
// Q suffix.
std::vector<std::string> payer_texts(std::string PayerField::*text) {
  std::vector<std::string> out;
  for (const PayerField& f : kPayerFields)
    if (!(f.*text).empty())
      for (const std::string& q : kWhose) out.push_back(f.*text + q);
  return out;
}

// An income row without `key` (I1_2 or I1_3): one finding per field of the list holding a value.
CheckRule payer_rule(int code, std::string_view key, std::string PayerField::*text) {
  return {kIncome, code, payer_texts(text),
          [key, text](const CheckDeclaration& d, const Emit& emit) {
            for (const CheckRow& row : d.income) {
              const std::string q = whose(row);
              // Rows of another kind, or with the key field filled, yield nothing; e.g. a D row
              // without I1_2 but with I1_4 gives rule 81 the extra " Pagadora Pessoa Juridica "
              // followed by " Dependente".
              if (q.empty() || !row.empty(key)) continue;
              for (const PayerField& f : kPayerFields) {
                if ((f.*text).empty()) continue;
                if (std::any_of(f.fields.begin(), f.fields.end(),
                                [&](auto n) { return !row.empty(n); }))
                  emit(f.*text + q);
              }
            }
          }};
}

// One finding when `test` holds, appending `extra`.
CheckRule once(Group group, int code, std::function<bool(const CheckDeclaration&)> test,
               std::string extra = "") {
  // The extras list holds only `extra`, the one text this check can emit.
  return {group, code, {extra}, [test = std::move(test), extra](const CheckDeclaration& d,
                                                                const Emit& emit) {
            if (test(d)) emit(extra);
          }};
}

// One finding for each row of `rows` for which `test` holds.
CheckRule each(Group group, int code, Rows rows, RowTest test) {
  return {group, code, {""}, [rows, test = std::move(test)](const CheckDeclaration& d,
                                                            const Emit& emit) {
            // Emits an empty extra once per matching row, so the finding's text is the message
            // alone.
            for (const CheckRow& row : d.*rows)
              if (test(d, row)) emit("");
          }};
}

// An income row of kinds J, D, A for which `test` holds; appends `extra` + Q, or only `extra`.
CheckRule each_income(int code, std::function<bool(const CheckRow&)> test, std::string extra,
                      bool add_whose) {
  // With add_whose the emitted text is extra + Q, so all three suffixed forms are listed;
  // otherwise only extra itself is listed.
  std::vector<std::string> extras = add_whose ? with_whose({extra}) : std::vector{extra};
  return {kIncome, code, extras, [=](const CheckDeclaration& d, const Emit& emit) {
            for (const CheckRow& row : d.income) {
              const std::string q = whose(row);
              if (!q.empty() && test(row)) emit(extra + (add_whose ? q : ""));
            }
          }};
}

// A payment of a code for which `test` holds, appending " cod. " + its code.
CheckRule each_payment_coded(int code, std::function<bool(const CheckRow&)> test,
                             std::initializer_list<int> codes) {
  std::vector<std::string> extras;
  for (int c : codes) extras.push_back(code_text(c));
  // An empty code list (rule 27) lists every code from 0 to 99 instead.
  if (extras.empty())
    for (int c = 0; c <= 99; ++c) extras.push_back(code_text(c));
  return {kPayments, code, extras, [test = std::move(test)](const CheckDeclaration& d,
                                                            const Emit& emit) {
            for (const CheckRow& row : d.payments)
              if (test(row)) emit(code_text(code_of(row)));
          }};
}

// A dependant with a birth date (the age checks); `test` takes the age and the relation code.
CheckRule dependant_age(int code, std::function<bool(const CheckDeclaration&, int, int)> test) {
  return each(kDependants, code, &CheckDeclaration::dependants,
              [test = std::move(test)](const CheckDeclaration& d, const CheckRow& row) {
                // Dependants without a birth date are skipped by every age rule; rule 17 is the
                // rule that reports a missing date, for codes below 100.
                if (row.date("DATADEPEN").empty()) return false;
                return test(d, age(row, "DATADEPEN"),
                            static_cast<int>(row.number("CODIDEPEN").to_int()));
              });
}

CheckRule payer_number(int code, std::initializer_list<int> codes, std::size_t width) {
  return each_payment_coded(
      code,
      [codes, width](const CheckRow& p) {
        // The width is measured on the trimmed I6_2, so surrounding spaces don't count; e.g. a
        // company code with a 14-character value fails the test for 18.
        return in(code_of(p), codes) && text::trim(p.text("I6_2")).size() != width;
      },
      codes);
}

// The bank fields asked for when there is a result to pay or refund and automatic debit.
CheckRule bank_field(std::string_view field, const std::string& text) {
  return {kRegistry, 83, {text + " para o Debito automatico", text + " para a Devolucao"},
          [field, text](const CheckDeclaration& d, const Emit& emit) {
            // All three conditions must hold: a non-zero IMPPGRE, DEBITAUT "S" and the field
            // empty; the extras list both texts bank_use can give.
            if (!d.result.IMPPGRE.is_zero() && d.result.DEBITAUT == "S" && d.values.empty(field))
              emit(text + bank_use(d));
          }};
}

std::vector<CheckRule> build_rules() {
  using D = CheckDeclaration;
  std::vector<CheckRule> r;
  // Calculations.
  r.push_back(once(kCalculation, 1, [](const D& d) {
    // Element 0 is skipped, so only positions 1 onward are tested for a negative value.
    return std::any_of(d.result.I4.begin() + 1, d.result.I4.end(), [](Decimal v) { return v < 0; });
  }));
  r.push_back(once(kCalculation, 2, [](const D& d) {
    return std::any_of(d.result.I3.begin() + 1, d.result.I3.end(), [](Decimal v) { return v < 0; });
  }));
  r.push_back(once(kCalculation, 91, [](const D& d) {
    const Date deed = d.values.date("DATALAVRA");
    if (!estate_final(d) || deed.empty()) return false;
    const auto persons = monthly(d, 1), from_abroad = monthly(d, 2);
    // Only months after the deed's month count: a deed dated in September tests months 10 to 12,
    // and a December deed never fires.
    for (int m = deed.month() + 1; m <= 12; ++m)
      if (persons[m - 1] > 0 || from_abroad[m - 1] > 0) return true;
    return false;
  }));
  r.push_back(once(kCalculation, 9, [](const D& d) {
    if (!d.values.is("SO_REC", "T")) return false;
    // Columns 6 and 5 of the monthly table; a month fires when column 6 is positive and column 5
    // is exactly zero.
    const auto due = monthly(d, 6), paid = monthly(d, 5);
    for (int m = 0; m < 12; ++m)
      if (due[m] > 0 && paid[m].is_zero()) return true;
    return false;
  }));
  r.push_back(once(kCalculation, 10, [](const D& d) {
    // Column 1 is judged against I13_03 + I13_04 here, and column 3 against I13_18 in the next
    // rule.
    return month_far_above(monthly(d, 1), d.result.I13_03 + d.result.I13_04);
  }));
  r.push_back(once(kCalculation, 11, [](const D& d) {
    return month_far_above(monthly(d, 3), d.result.I13_18);
  }));
  r.push_back(once(kCalculation, 73, [](const D& d) {
    return d.result.I13_18 > d.result.I13_03 + d.result.I13_04;
  }));
  r.push_back(once(kCalculation, 28, [](const D& d) {
    // Fires only when CPFINVENT is filled; then either of the other two fields being empty is
    // enough.
    return !d.values.empty("CPFINVENT") && any_empty(d.values, {"NOMINVENT", "ENDINVENT"});
  }));
  r.push_back(once(kCalculation, 32, [](const D& d) {
    if (!estate_final(d)) return false;
    // DECJUDI "S" selects the judicial list of fields; otherwise the deed's list is tested, and
    // both lists include UFPROCES.
    if (d.values.is("DECJUDI", "S"))
      return any_empty(d.values,
                       {"DATAPARTI", "DATADECIS", "NROPROCES", "VARACIVIL", "COMARCA", "UFPROCES"});
    return any_empty(d.values, {"DATALAVRA", "NOMECARTO", "CNPJCARTO", "MUNICARTO", "LIVRCARTO",
                                "FOLHCARTO", "UFPROCES"});
  }));
  // Income.
  r.push_back(each_income(82, [](const CheckRow& i) { return i.empty("I1_35") && !i.empty("I1_9"); },
                          " no Outros isento", true));
  r.push_back(each_income(82, [](const CheckRow& i) { return i.empty("I1_35") && !i.empty("I1_34"); },
                          " no Outros Tributado na fonte", true));
  r.push_back(payer_rule(81, "I1_2", &PayerField::name_text));
  r.push_back(payer_rule(84, "I1_3", &PayerField::cnpj_text));
  r.push_back(each_income(14, [](const CheckRow& i) {
    return i.number("I1_5") > i.number("I1_4") && i.empty("I1_18");
  }, "", true));
  r.push_back(each_income(45, [](const CheckRow& i) { return i.is("I1_1", "D") && i.empty("I1_8"); },
                          "", false));
  r.push_back(each_income(74, [](const CheckRow& i) {
    // The length below 18 is counted after trimming, so an empty I1_3 also fires when I1_15 is
    // positive.
    return i.number("I1_15") > 0 && text::trim(i.text("I1_3")).size() < 18;
  }, "", false));
  r.push_back(each_income(83, [](const CheckRow& i) { return i.is("I1_1", "A") && i.empty("TIPOCR"); },
                          " com S ou N o campo AA/EF no acumulado", false));
  r.push_back(each_income(75, [](const CheckRow& i) {
    return i.is("I1_1", "A") && i.is("TIPOCR", "N") && i.empty("I1_21");
  }, "", false));
  // Dependants.
  r.push_back(each(kDependants, 15, &D::dependants,
                   [](const D&, const CheckRow& p) { return p.empty("NOMEDEPEN"); }));
  r.push_back(each(kDependants, 16, &D::dependants,
                   [](const D&, const CheckRow& p) { return p.empty("CODIDEPEN"); }));
  r.push_back(each(kDependants, 17, &D::dependants, [](const D&, const CheckRow& p) {
    return p.number("CODIDEPEN") < 100 && p.date("DATADEPEN").empty();
  }));
  // The age rules split by relation code: 22 or 25 are reported at 21 or under by 55 and over 25
  // by 56; 21 or 24 between 22 and 25 by 57; 41 over 21 by 56.
  r.push_back(dependant_age(55, [](const D&, int a, int c) { return a <= 21 && in(c, {22, 25}); }));
  r.push_back(dependant_age(57, [](const D&, int a, int c) {
    return a >= 22 && a <= 25 && in(c, {21, 24});
  }));
  r.push_back(dependant_age(56, [](const D&, int a, int c) {
    return (a > 21 && c == 41) || (a > 25 && in(c, {22, 25}));
  }));
  // Compared with the titular's age from NASCIMENTO: a titular born in 1960 (age 54) and a code-31
  // dependant born in 1970 (age 44) fires, since 44 < 54 + 10.
  r.push_back(dependant_age(85, [](const D& d, int a, int c) {
    return c == 31 && !d.values.date("NASCIMENTO").empty() &&
           a < age(d.values, "NASCIMENTO") + 10;
  }));
  r.push_back(each(kDependants, 46, &D::dependants, [](const D&, const CheckRow& p) {
    // Tested only with a birth date and below code 98; age 16 already counts, e.g. a birth date in
    // 1998.
    return p.number("CODIDEPEN") < 98 && !p.date("DATADEPEN").empty() &&
           age(p, "DATADEPEN") >= 16 && p.empty("CPFDEPEN");
  }));
  // Assets and personal expenses, then payments and donations.
  r.push_back(each(kPayments, 76, &D::assets, [](const D& d, const CheckRow& a) {
    const Decimal code = a.number("I7_5");
    // Fires for asset codes 1..19 with any address field empty, only in a final estate
    // declaration; the rule is filed in the payments group.
    return estate_final(d) && code >= 1 && code <= 19 &&
           any_empty(a, {"ENDEIMO", "NUMIMO", "COMPIMO", "BAIRIMO", "CEPIMO", "MUNICIMO", "UFIMO"});
  }));
  r.push_back(once(kPayments, 24, [](const D& d) {
    // Any single asset with a code from 1 to 28 is enough; DESPNAO must then be filled.
    const bool held = std::any_of(d.assets.begin(), d.assets.end(), [](const CheckRow& a) {
      return a.number("I7_5") >= 1 && a.number("I7_5") <= 28;
    });
    return held && d.values.empty("DESPNAO");
  }));
  r.push_back(once(kPayments, 50, [](const D& d) {
    Decimal total;
    for (const CheckRow& a : d.assets)
      if (a.is("I7_7", "S")) total += a.number("I7_4");
    // Only assets with I7_7 "S" are summed, and the total is divided by kDecemberDollar before
    // being compared with 99999.
    return total / kDecemberDollar > 99999;
  }));
  r.push_back(once(kPayments, 58, [](const D& d) {
    return d.values.is("CODAT", "81") && any_empty(d.values, {"CPFINVENT", "NOMINVENT", "ENDINVENT"});
  }));
  // Rules 51 and 25 share this test and split on CODAT "81", so at most one of them fires.
  const auto no_expenses = [](const D& d) {
    return d.values.empty("OUTRDES") && d.result.DESPADRAO.is_zero();
  };
  r.push_back(once(kPayments, 51, [=](const D& d) {
    return no_expenses(d) && d.values.is("CODAT", "81");
  }));
  r.push_back(once(kPayments, 25, [=](const D& d) {
    return no_expenses(d) && !d.values.is("CODAT", "81");
  }));
  r.push_back(each(kPayments, 18, &D::payments,
                   [](const D&, const CheckRow& p) { return p.empty("I6_1"); }));
  r.push_back(each(kPayments, 19, &D::payments, [](const D&, const CheckRow& p) {
    return p.empty("I6_2") && !in(code_of(p), kNoPayeeCodes);
  }));
  r.push_back(payer_number(61, kCompanyCodes, 18));
  r.push_back(payer_number(62, kPersonCodes, 14));
  r.push_back(each(kPayments, 59, &D::payments, [](const D&, const CheckRow& p) {
    return code_of(p) == 50 && p.empty("I6_7");
  }));
  r.push_back(each(kPayments, 30, &D::payments, [](const D&, const CheckRow& p) {
    return code_of(p) == 50 && p.empty("I6_2");
  }));
  r.push_back(each(kPayments, 31, &D::payments,
                   [](const D&, const CheckRow& p) { return code_of(p) == 0; }));
  r.push_back(each_payment_coded(
      27, [](const CheckRow& p) { return p.empty("I6_4") && p.empty("I6_5"); }, {}));
  const auto education = [](const CheckRow& p) { return code_of(p) >= 30 && code_of(p) <= 34; };
  // I6_6 is compared with the number of dependants: 0 fires rule 35 for codes 30..34, and a value
  // above the count fires rule 48 or 47, e.g. 3 with two dependants.
  const auto person_link = [](const CheckRow& p) { return p.number("I6_6").to_int(); };
  r.push_back(each(kPayments, 35, &D::payments, [=](const D&, const CheckRow& p) {
    return education(p) && person_link(p) == 0;
  }));
  r.push_back(each(kPayments, 48, &D::payments, [=](const D& d, const CheckRow& p) {
    return education(p) && person_link(p) > static_cast<int64_t>(d.dependants.size());
  }));
  r.push_back(each(kPayments, 47, &D::payments, [=](const D& d, const CheckRow& p) {
    return !education(p) && person_link(p) > static_cast<int64_t>(d.dependants.size());
  }));
  r.push_back(each(kPayments, 77, &D::payments, [=](const D&, const CheckRow& p) {
    // Any code above 38 with a non-zero I6_6 fires here, independently of rule 47.
    return code_of(p) > 38 && person_link(p) != 0;
  }));
  r.push_back(each(kPayments, 80, &D::payments,
                   [](const D&, const CheckRow& p) { return in(code_of(p), {80, 81}); }));
  // The net of codes 9..25 must exceed 18000; rule 52 needs both code 26 and codes 9..25 above
  // 10000.
  r.push_back(once(kPayments, 49, [](const D& d) { return paid_net(d, 9, 25) > 18000; }));
  r.push_back(once(kPayments, 52, [](const D& d) {
    return paid_net(d, 26, 26) > 10000 && paid_net(d, 9, 25) > 10000;
  }));
  r.push_back(once(kPayments, 79, [](const D& d) { return d.result.I3[10] > 0; }));
  // original holds unless RETIFICA is "S"; rules 40 and 41 apply when it holds, rule 53 when it
  // doesn't.
  const auto original = [](const D& d) { return !d.values.is("RETIFICA", "S"); };
  r.push_back(once(kPayments, 40, [=](const D& d) {
    return original(d) && d.result.NTOTBANT1 != d.result.I13_39;
  }));
  r.push_back(once(kPayments, 41, [=](const D& d) {
    return original(d) && d.result.NTOTDANT1 != d.result.I13_41;
  }));
  r.push_back(once(kPayments, 53, [=](const D& d) {
    return !original(d) && d.values.empty("NRORECIBO");
  }));
  // Capital gains: sales of real estate (1), movable goods (2) and shareholdings (3).
  r.push_back(each(kGains, 78, &D::sales, [](const D&, const CheckRow& s) {
    if (sale_kind(s) < 1 || sale_kind(s) > 3 || !s.is("VEN_PRAZO", "S")) return false;
    const Decimal received = s.number("VAL_RECOL");
    // The bound is VAL_DIFE for an earlier sale and VAL_ALI otherwise; kinds outside 1..3 and
    // sales without VEN_PRAZO "S" never fire.
    return received > (earlier_sale(s) ? s.number("VAL_DIFE") : s.number("VAL_ALI"));
  }));
  // Kinds 1, 2 and 3 map to codes 60, 63 and 64, and each lambda captures its own kind by value.
  for (const auto& [kind, code] : {std::pair{1, 60}, {2, 63}, {3, 64}})
    r.push_back(each(kGains, code, &D::sales, [kind](const D&, const CheckRow& s) {
      return sale_kind(s) == kind && s.empty("ESPC_BEM");
    }));
  r.push_back(each(kGains, 20, &D::sales, [](const D&, const CheckRow& s) {
    return sale_kind(s) == 1 && any_empty(s, {"ENDEIMO", "CEPIMO", "MUNICIMO"});
  }));
  r.push_back(each(kGains, 23, &D::sales, [](const D&, const CheckRow& s) {
    return sale_kind(s) == 3 && s.empty("CUS_ATUAL") && !earlier_sale(s);
  }));
  r.push_back(once(kGains, 6, [](const D& d) {
    // Fires when I4[2] is positive but no sale of kind 1..3 is listed.
    return d.result.I4[2] > 0 && std::none_of(d.sales.begin(), d.sales.end(), [](const CheckRow& s) {
             return sale_kind(s) >= 1 && sale_kind(s) <= 3;
           });
  }));
  // Registry.
  r.push_back(once(kRegistry, 21, [](const D& d) {
    return any_empty(d.values, {"ENDERECO", "CEP", "MUNICIPIO", "UF"});
  }));
  r.push_back(once(kRegistry, 8, [](const D& d) {
    return d.values.empty("TITULO") && !estate_final(d);
  }));
  r.push_back(once(kRegistry, 22, [](const D& d) { return d.result.SALDO < 0; }));
  r.push_back(once(kRegistry, 34, [](const D& d) { return d.values.empty("CODMUNI"); }));
  r.push_back(once(kRegistry, 54, [](const D& d) { return d.values.empty("RECIBOANT"); }));
  // Code 83 is shared by several registry rules, the bank fields and an income rule; they share
  // one message, so only the extra tells their findings apart.
  r.push_back(once(kRegistry, 83, [](const D& d) { return d.values.empty("EBRASIL"); },
                   " se o Declarante esta no Brasil ou Exterior"));
  const std::pair<std::string_view, std::string> abroad_fields[] = {
      {"PROCBRASIL", " o cpf do procurador no Brasil"},
      {"CODPAIS", std::string(" o País do contribuinte"_cp)},
      {"CODEMB", std::string(" a embaixada no País"_cp)}};
  // field is a string_view into a literal, so the captured copy stays valid after build_rules
  // returns; text becomes the rule's extra.
  for (const auto& [field, text] : abroad_fields)
    r.push_back(once(kRegistry, 83, [field](const D& d) { return abroad(d) && d.values.empty(field); },
                     text));
  r.push_back(once(kRegistry, 83, [](const D& d) { return d.values.empty("EMAIL"); },
                   " o email (nao e obrigatorio)"));
  r.push_back(bank_field("BANCO", " o Nome do Banco"));
  r.push_back(bank_field("AGENCIA", "o Nome da Agencia"));
  r.push_back(bank_field("CONTACO", "o Nro da Conta"));
  // Rural activity.
  r.push_back(once(kRegistry, 65, [](const D& d) {
    return d.values.is("TEMRURAL", "S") && d.properties.empty();
  }));
  const std::string_view property_fields[] = {"I2R_01", "I2R_02", "I2R_03", "I2R_04",
                                              "I2R_05", "I2R_06", "I2R_07"};
  // Codes 66..72 follow the fields in order, with I2R_01 giving 66; [=] copies property_fields and
  // k into each lambda, which is needed because both are local to build_rules.
  for (int k = 0; k < 7; ++k)
    r.push_back(each(kRegistry, 66 + k, &D::properties, [=](const D&, const CheckRow& p) {
      // The federal registration number exists only for a property in Brazil.
      if (property_fields[k] == "I2R_03" && p.is("ATV_BRASIL", "N")) return false;
      return p.empty(property_fields[k]);
    }));
  return r;
}

}  // namespace

const std::vector<CheckRule>& check_rules() {
  // Built on the first call only; a function-local static is initialised once even with concurrent
  // callers, and every later call returns the same rules.
  static const std::vector<CheckRule> rules = build_rules();
  return rules;
}

std::vector<CheckFinding> check_declaration(const CheckDeclaration& d,
                                            const CheckMessages& messages) {
  std::vector<CheckFinding> out;
  // Rules run in build order, so the findings follow the order of build_rules and, within one
  // rule, the order of its emits.
  for (const CheckRule& rule : check_rules()) {
    rule.check(d, [&](const std::string& extra) {
      CheckFinding f;
      f.group = rule.group;
      f.code = rule.code;
      // A code without a message still yields a finding, whose text is just the extra, with grade
      // and page left at their defaults.
      if (auto m = messages.find(rule.code); m != messages.end()) {
        f.text = std::string(text::trim(m->second.DESCRI)) + extra;
        f.grade = m->second.GRAU;
        f.page = m->second.PAGINA;
      } else {
        f.text = extra;
      }
      // The combined text is cut to at most kNoteWidth characters.
      if (f.text.size() > kNoteWidth) f.text.resize(kNoteWidth);
      out.push_back(std::move(f));
    });
  }
  return out;
}

std::vector<std::string> check_message(const std::vector<CheckFinding>& findings, int mode) {
  // Mode 3 returns nothing even without findings; with no findings, every other mode gives the OK
  // line.
  if (mode == 3) return {};
  if (findings.empty()) return {std::string("Declaraçção OK e pronta para transferir"_cp)};
  // When there are findings, only mode 2 produces lines.
  if (mode != 2) return {};
  std::array<bool, 3> grades{};
  // Each finding marks the slot at its grade's enum value minus one.
  for (const Finding& f : findings) grades[static_cast<int>(f.grade) - 1] = true;
  const int kinds = grades[0] + grades[1] + grades[2];
  std::array<std::string_view, 2> lines;
  // More than one grade present gives the general warning; otherwise the single marked slot picks
  // its own pair of lines.
  if (kinds > 1)
    lines = {"Atenção! O programa localizou alguns erros que devem"_cp,
             "ser conferidos. Veja a relação na tela 11(F11)     "_cp};
  else if (grades[0])
    lines = {"Atençção! Essa declaraçção tem erro que não irá passar no programa da"_cp,
             "Receita. Corrija-o antes de enviar. Veja a relação na tela 11(F11)"_cp};
  else if (grades[1])
    lines = {"Atençção! Declaraçção com problemas embora passe no programa da"_cp,
             "Receita. Confira a relaçção na tela 11 (F11) antes de enviar."_cp};
  else
    lines = {"Atenção! Há algum item que pode ser erro de digitação. Ela passará"_cp,
             "no programa da Receita, mas convéÚm ver a relação na tela 11 (F11)"_cp};
  return {std::string(lines[0]), std::string(lines[1])};
}

}  // namespace kx::utility
