/*
 * Runs the form for one DARF menu choice. It asks for the quota or month (and the last one of a
 * range), computes the slip through darf::make_slip and draws it on a screen laid out like the
 * printed slip. DarfForm keeps every field as a ui::Value: compute copies the fields into the
 * request's choice, and show copies a computed slip back into them. run first looks for the first
 * number with something to pay. It then reads the slip fields, recomputing after each edit, and on
 * confirmation returns the request with `shown` set to the number displayed and choice.number set
 * back to the number typed.
 */
#include "printing/darf_form.h"

#include <array>
#include <string_view>

#include "base/cp850.h"
#include "base/text.h"
#include "darf/dates.h"
#include "darf/slip.h"
#include "tax/late_payment.h"
#include "ui/colour.h"
#include "ui/form.h"
#include "ui/keys.h"
#include "ui/picture.h"

namespace kx::printing {
namespace {

constexpr int kTop = 2, kLeft = 0, kBottom = 22, kRight = 79;
constexpr int kEntryCol = 28, kValueCol = 65, kRateCol = 58, kTextCol = 2;
constexpr int kFirstRow = 7, kPayRow = 8, kLastRow = 9, kFirstLateRow = 10, kNameRow = 13,
              kTextRow = 16;
// Each month number n becomes due_ = ULTIMO_DIA(n, kBaseYear) in valid_number.
constexpr int kBaseYear = 2014;
// Names, phones and the five free text lines are padded or cut to 35 columns, so a longer name
// loses its tail and a shorter one still overwrites what was there before.
constexpr std::size_t kNameWidth = 35;
constexpr std::string_view kAmount = "@Ez 99,999,999.99", kDate = "@D", kRate = "@EZ 99.99";

struct Label {
  int row, col;
  std::string_view text;
};

// These labels are written once, in the constructor; field values are drawn at their own rows and
// columns by the forms.
constexpr std::array<Label, 18> kLabels{{
    {3, 2, "MINISTÉRIO DA FAZENDA SRF"_cp},
    {5, 10, "D A R F"},
    {kFirstRow, 2, "Quota ou mês Inicial"_cp},
    {kPayRow, 2, "Data Pgto."},
    {kLastRow, 2, "Quota ou mês Final"_cp},
    {kFirstLateRow, 2, "Prim. dia útil após Vcto"_cp},
    {12, 2, "01-Nome / Telefone"},
    {3, 39, "02-Período de apuração"_cp},
    {5, 39, "03-Número do CPF/CNPJ"_cp},
    {7, 39, "04-Código da receita"_cp},
    {9, 39, "05-Nro de referência"_cp},
    {11, 39, "06-Data de Vencimento"},
    {13, 39, "07-Valor do principal"},
    {15, 39, "08-Valor da Multa"},
    {15, kRateCol + 5, "%"},
    {17, 39, "09-Valor dos juros"},
    {17, kRateCol + 5, "%"},
    {19, 39, "10-Valor Total"},
}};

// Each accessor takes a fixed alternative of the variant, so a field must keep the type its
// initialiser gave it, or std::get throws std::bad_variant_access.
Decimal number(const ui::Value& v) { return std::get<Decimal>(v); }
int whole(const ui::Value& v) { return static_cast<int>(number(v).to_int()); }
Date date(const ui::Value& v) { return std::get<Date>(v); }
std::string text_of(const ui::Value& v) { return std::get<std::string>(v); }

class DarfForm {
 public:
  DarfForm(entry::Session& s, const darf::Sources& sources, DarfRequest start, bool range,
           DarfAudience audience)
      : s_(s), sources_(sources), request_(std::move(start)), range_(range),
        audience_(audience), dialog_(s.frame.LDLGSHOW(kTop, kLeft, kBottom, kRight, "Darfes")) {
    const darf::Choice& c = request_.choice;
    first_ = Decimal(c.number);
    last_ = Decimal(request_.last);
    pay_ = c.DF_PGTO;
    cpf_ = sources.CPF;
    // The code starts as four blanks, matching its four-digit picture "@r 9999".
    code_ = std::string(4, ' ');
    for (ui::Value& line : lines_) line = std::string(kNameWidth, ' ');
    draw_labels();
  }
  // Every way out of run, including a nullopt return, passes through here, so the window is always
  // closed.
  ~DarfForm() { dialog_.close(); }
  DarfForm(const DarfForm&) = delete;
  DarfForm& operator=(const DarfForm&) = delete;

  std::optional<DarfRequest> run();

 private:
  darf::Kind kind() const { return request_.choice.kind; }
  // Late filing and free slips have no quota or month to ask; run sets both first and last to 1
  // for them.
  bool numbered() const { return kind() != darf::Kind::late_filing && kind() != darf::Kind::free; }
  bool free() const { return kind() == darf::Kind::free; }
  // A free slip and the late-filing fine may have nothing to pay until the operator types their
  // values or payment date.
  bool payable_after_edits() const { return free() || kind() == darf::Kind::late_filing; }
  // Quotas run from 1 to 9 and months from 1 to 12; valid_number rejects anything outside [low,
  // highest()].
  int highest() const { return kind() == darf::Kind::quota ? 9 : 12; }

  void draw_labels();
  void draw_person(const darf::Slip* slip);
  bool ask_numbers();
  bool valid_number(ui::Value& v, int low);
  // The request from the fields; make_slip of it.
  darf::Outcome compute();
  // After an edit: the slip computed again and shown; false (told) when the payment date is
  // refused.
  bool recompute();
  void show(const darf::Slip& slip);
  void add_slip_fields(ui::Form& form);

  entry::Session& s_;
  const darf::Sources& sources_;
  DarfRequest request_;
  bool range_;
  DarfAudience audience_;
  ui::LDialog& dialog_;
  // The number fields hold Decimal, the dates hold Date and the text fields hold std::string;
  // refer_ is 19 blanks and is only ever displayed.
  ui::Value first_, last_, pay_, first_late_ = Date(), period_ = Date(), cpf_, code_,
      refer_ = std::string(19, ' '), due_ = Date(), principal_ = Decimal(), fine_rate_ = Decimal(),
      fine_ = Decimal(), interest_rate_ = Decimal(), interest_ = Decimal(), total_ = Decimal();
  std::array<ui::Value, 5> lines_;
  // Set once the operator edits a free slip's interest rate. From then on compute passes that
  // rate; until then DF_JURO is nullopt.
  bool rate_typed_ = false;
  int typed_ = 1;  // the first quota or month typed; the dialog shows the first payable one
};

void DarfForm::draw_labels() {
  const unsigned char attr = ui::standard_colour(s_.frame.csColorWin);
  for (const Label& l : kLabels) s_.screen.write(l.row, l.col, l.text, attr);
  draw_person(nullptr);
}

// The name and phone of one taxpayer (a dependant's for the dependant's carnê-leão), or the
// selection of a run over several.
void DarfForm::draw_person(const darf::Slip* slip) {
  const unsigned char attr = ui::standard_colour(s_.frame.csColorWin);
  std::string name, phone;
  if (audience_.several()) {
    // QUECON 3 shows every registered name. Any other several-taxpayer value shows the marked
    // names plus a hint on the phone row.
    const bool all = audience_.QUECON == 3;
    name = all ? "Todos nomes Cadastrados " : "  Todos Marcados  ";
    if (!all) phone = "Nomes marcados com S conforme lista";
  } else {
    name = slip ? slip->NOME : sources_.NOMECONTR;
    const std::string& tel = slip ? slip->TELEFO : sources_.TELEFO;
    phone = ui::transform(tel, "@R 99999-9999");
  }
  const auto cut = [](const std::string& t) {
    return text::pad_right(t, kNameWidth).substr(0, kNameWidth);
  };
  s_.screen.write(kNameRow, kTextCol, cut(name), attr);
  s_.screen.write(kNameRow + 1, kTextCol, cut(phone), attr);
}

bool DarfForm::valid_number(ui::Value& v, int low) {
  const int n = whole(v);
  // A number out of range beeps and returns false; a month in range also sets due_, for example
  // month 3 gives ULTIMO_DIA(3, kBaseYear), while a quota leaves due_ untouched.
  if (n < low || n > highest()) {
    s_.messages.BEEP_ERRO();
    return false;
  }
  if (kind() != darf::Kind::quota) due_ = darf::ULTIMO_DIA(n, kBaseYear);
  return true;
}

// The quota or month (and the last of a range); false after Esc.
bool DarfForm::ask_numbers() {
  const std::string picture = kind() == darf::Kind::quota ? "@Z 9" : "@Z 99";
  ui::Form form(s_.frame);
  form.add({kFirstRow, kEntryCol, &first_, picture, {}, [&] { return valid_number(first_, 1); }});
  // The last number is checked against the first as its lower bound, so first 3 with last 2 beeps.
  if (range_)
    form.add({kLastRow, kEntryCol, &last_, picture, {},
              [&] { return valid_number(last_, whole(first_)); }});
  ++dialog_.reading;
  const int key = form.read();
  --dialog_.reading;
  if (key == ui::key::kEsc || key == ui::key::kReadKilled || s_.frame.read_killed()) return false;
  // For a single choice, last equals first, so the loops in run and darf_slips cover exactly one
  // number.
  if (!range_) last_ = first_;
  // For a quota range the operator is asked whether future-dated slips print interest and total;
  // only "S" sets it. A single quota sets it without asking.
  if (kind() == darf::Kind::quota && range_) {
    request_.choice.CDARFUTU = std::get<std::string>(s_.messages.AVISOSN(
        {"Ao imprimir Darfs com data futura imprime o Juros e o Total? (S/N) ",
         std::string("Obs. Utilizar quando for quitar mais de uma quota no mesmo mês ou "_cp),
         "para a segunda quota, pois o juros e conhecido de 1% "},
        2)) == "S";
  } else if (kind() == darf::Kind::quota) {
    request_.choice.CDARFUTU = true;
  }
  return true;
}

darf::Outcome DarfForm::compute() {
  darf::Choice& c = request_.choice;
  // Every call writes the fields back into request_, so request_ always holds the most recent
  // edits.
  c.number = whole(first_);
  request_.last = whole(last_);
  c.DF_PGTO = date(pay_);
  c.first_late = date(first_late_);
  // Only a free slip takes the typed period, code, principal, rate and text lines; make_slip works
  // these out for the other kinds.
  if (free()) {
    c.due = date(due_);
    c.free.DF_PERIODO = date(period_);
    c.free.DF_CODIG = std::string(text::trim(text_of(code_)));
    c.free.IMPO_REAL = number(principal_);
    c.free.DF_JURO = rate_typed_ ? std::optional<Decimal>(number(interest_rate_)) : std::nullopt;
    for (std::size_t i = 0; i < lines_.size(); ++i) c.free.DF_OUTR[i] = text_of(lines_[i]);
  }
  // A copy carries the request's due dates, so an edited quota due date reaches make_slip without
  // changing the caller's sources or the globals.
  darf::Sources sources = sources_;
  sources.DAT_VENC = request_.DAT_VENC;
  return darf::make_slip(sources, c);
}

void DarfForm::show(const darf::Slip& slip) {
  period_ = slip.DF_PERIODO;
  cpf_ = slip.CPF;
  code_ = slip.DF_CODIG;
  due_ = slip.DF_VCTO;
  first_late_ = slip.DDATAUTIL;
  principal_ = slip.IMPO_REAL;
  fine_rate_ = slip.DF_MULTA;
  fine_ = slip.VAL_MULTA;
  interest_rate_ = slip.DF_JURO;
  interest_ = slip.VAL_JURO;
  total_ = slip.VAL_TOTAL;
  for (std::size_t i = 0; i < lines_.size(); ++i) lines_[i] = slip.DF_OUTR[i];
  if (!audience_.several()) draw_person(&slip);
  s_.messages.MENS(0, slip.selic_outdated ? tax::selic_outdated_notice() : std::string_view());
}

bool DarfForm::recompute() {
  const darf::Outcome outcome = compute();
  // A refused payment date is reported and returns false. Nothing to pay returns true without
  // calling show, so the screen keeps the previous slip's values.
  switch (outcome.status) {
    case darf::Outcome::Status::slip:
      show(outcome.slip);
      return true;
    case darf::Outcome::Status::payment_refused:
      s_.messages.tell({outcome.message});
      return false;
    case darf::Outcome::Status::nothing_to_pay:
      return true;  // a free slip not typed in full yet
  }
  return true;
}

// The slip's fields in screen order: the ones the operator may change for this kind enabled,
// the others shown only.
void DarfForm::add_slip_fields(ui::Form& form) {
  // The fifth element decides whether a field can be entered; `shown` always returns false, so its
  // fields are display only.
  const auto shown = [] { return false; };
  const auto is_free = [this] { return free(); };
  const auto edit = [this] { return recompute(); };
  // Editing the due date clears the first day late so it can be worked out again. For a quota the
  // new date is stored in request_.DAT_VENC at index first − 1 (quota 2 goes to DAT_VENC[1]), and
  // compute then passes that array on.
  const auto due_edit = [this] {
    first_late_ = Date();
    if (kind() == darf::Kind::quota)
      request_.DAT_VENC[static_cast<std::size_t>(whole(first_) - 1)] = date(due_);
    return recompute();
  };
  const auto rate_edit = [this] {
    rate_typed_ = true;
    return recompute();
  };
  const std::string numbers = kind() == darf::Kind::quota ? "@Z 9" : "@Z 99";
  // The first day late can be entered only when both dates are set and the due date comes before
  // the payment date.
  const auto late = [this] {
    return !date(due_).empty() && !date(pay_).empty() && date(due_) < date(pay_);
  };
  form.add({kFirstRow, kEntryCol, &first_, numbers, shown, {}});
  form.add({kPayRow, kEntryCol, &pay_, std::string(kDate), {}, edit});
  form.add({kLastRow, kEntryCol, &last_, numbers, shown, {}});
  form.add({kFirstLateRow, kEntryCol, &first_late_, std::string(kDate), late, edit});
  form.add({3, kValueCol, &period_, std::string(kDate), is_free, edit});
  form.add({5, 61, &cpf_, "@r 999.999.999-99", shown, {}});
  form.add({7, kValueCol, &code_, "@r 9999", is_free, edit});
  form.add({9, 60, &refer_, "", shown, {}});
  form.add({11, kValueCol, &due_, std::string(kDate),
            [this] { return kind() == darf::Kind::quota || free(); }, due_edit});
  form.add({13, kValueCol, &principal_, std::string(kAmount), is_free, edit});
  form.add({15, kRateCol, &fine_rate_, std::string(kRate), shown, {}});
  form.add({15, kValueCol, &fine_, std::string(kAmount), shown, {}});
  for (std::size_t i = 0; i < lines_.size(); ++i)
    form.add({kTextRow + static_cast<int>(i), kTextCol, &lines_[i], "", is_free, edit});
  // A typed rate may reach 999.99: one column more, to the left.
  form.add({17, free() ? kRateCol - 1 : kRateCol, &interest_rate_,
            free() ? "@ez 999.99" : std::string(kRate),
            is_free, rate_edit});
  form.add({17, kValueCol, &interest_, std::string(kAmount), shown, {}});
  form.add({19, kValueCol, &total_, std::string(kAmount), shown, {}});
}

std::optional<DarfRequest> DarfForm::run() {
  for (;;) {
    // Numbered kinds come back here after each nothing-to-pay message and ask for the numbers
    // again.
    if (numbered() && !ask_numbers()) return std::nullopt;
    if (!numbered()) first_ = last_ = Decimal(1);
    // A range starts at its first quota or month with something to pay.
    darf::Outcome outcome;
    typed_ = whole(first_);
    const int last = whole(last_);
    // Example: for range 2..5 where 2 and 3 have nothing to pay, compute runs for 2, 3 and 4 and
    // stops with first_ at 4. Free and late-filing slips keep their first result even when it is
    // nothing to pay.
    for (int n = typed_; n <= last; ++n) {
      first_ = Decimal(n);
      outcome = compute();
      if (outcome.status != darf::Outcome::Status::nothing_to_pay || payable_after_edits()) break;
    }
    // When no number in the range has anything to pay, first_ goes back to the typed number, the
    // last outcome's message is shown and the numbers are asked again.
    if (outcome.status == darf::Outcome::Status::nothing_to_pay && !payable_after_edits()) {
      first_ = Decimal(typed_);
      s_.messages.tell({outcome.message});
      continue;
    }
    if (outcome.status == darf::Outcome::Status::slip) show(outcome.slip);
    break;
  }
  ui::Form form(s_.frame);
  add_slip_fields(form);
  ++dialog_.reading;
  std::optional<DarfRequest> out;
  for (;;) {
    form.display();
    const int key = form.read(1);
    if (key == ui::key::kEsc || key == ui::key::kReadKilled || s_.frame.read_killed()) break;
    // Each exit from the read recomputes from all fields; any result other than a slip shows its
    // message and reopens the form instead of asking for confirmation.
    const darf::Outcome outcome = compute();
    if (outcome.status != darf::Outcome::Status::slip) {
      s_.messages.tell({outcome.message});
      continue;
    }
    const std::string answer =
        std::get<std::string>(s_.messages.AVISOSN({std::string("Confirma a alteração ?"_cp)}, 3));
    // "N" reads the form again, "S" returns the request, and any other answer leaves with nullopt.
    if (answer == "N") continue;
    if (answer == "S") {
      out = request_;
      // Example: typed 2 and shown 4 makes darf_slips run from 2 to last and apply the due-date
      // and first-day-late edits to slip 4 only.
      out->shown = out->choice.number;
      out->choice.number = typed_;
    }
    break;
  }
  --dialog_.reading;
  return out;
}

}  // namespace

std::optional<DarfRequest> FAZ_O_DARF(entry::Session& s, const darf::Sources& sources,
                                      DarfRequest start, bool range, DarfAudience audience) {
  DarfForm form(s, sources, std::move(start), range, audience);
  return form.run();
}

}  // namespace kx::printing
