/*
 * Builds one synthetic declaration as rows of named values per table, with every value drawn from
 * the Random passed in. synthetic_declaration fills a fresh SyntheticDeclaration by calling the
 * table builders in a fixed order: registry and summary rows, dependants, employment income,
 * sometimes carnê-leão months, payments, and assets and debts. It then sometimes adds variable
 * income, sales and a rural activity from the companion files. The dependants come back as Person
 * values, and the income and payment rows that point at a dependant reuse their numbers and CPFs.
 * Text is converted to CP850 and upper-cased before it is stored.
 */
#include "declaration/synthetic.h"

#include "base/cp850.h"
#include "base/date.h"
#include "declaration/synthetic_gains.h"
#include "ui/identifiers.h"

namespace kx::declaration {

namespace {

// Indices into SyntheticDeclaration::rows; each names the table that the matching builder below
// appends to.
constexpr int kSummary = 1, kIncome = 2, kDependants = 3, kAssets = 4, kDebts = 5,
              kPayments = 6, kRegistry = 9;

// Converts a UTF-8 literal to the CP850 text the rows hold; every name and description passes
// through here before cp850::upper.
std::string cp(std::string_view utf8) { return cp850::from_utf8(utf8); }

// Pools that random.pick chooses from. The accented entries are UTF-8 here and only become CP850
// through cp.
const std::vector<std::string_view> kFirstNames = {
    "José", "João", "Antônio", "Francisco", "Luís", "Sebastião", "Conceição", "Lúcia",
    "Márcia", "Inês", "Fátima", "Cecília", "Mônica", "Vitória", "Letícia", "Júlia",
    "André", "Fábio", "Rogério", "Sérgio", "Otávio", "Flávia", "Cláudio", "Débora"};
const std::vector<std::string_view> kSurnames = {
    "Silva", "Araújo", "Gonçalves", "Conceição", "Simões", "Magalhães", "Assunção", "Brandão",
    "Falcão", "Guimarães", "Romão", "Estêvão", "Patrício", "Lemos", "Nóbrega", "Ribeiro",
    "Damião", "Calixto", "Sá", "Gusmão", "Rebouças", "Pimentel", "Frazão", "Tavares"};
const std::vector<std::string_view> kCompanies = {
    "Padaria São João Ltda", "Indústria Paulista de Plásticos S.A.", "Comércio de Calçados Irmãos Gonçalves",
    "Transportadora Três Corações Ltda", "Construtora Atlântico S.A.", "Farmácia Popular do Paraná",
    "Metalúrgica União Ltda", "Banco Cooperativo do Sertão S.A.", "Hospital Santa Luzia",
    "Prefeitura Municipal de São José"};
const std::vector<std::string_view> kClinics = {
    "Clínica São Lucas", "Laboratório Análises Clínicas Ltda", "Odontologia Sorriso Ltda",
    "Hospital Nossa Senhora da Conceição"};
const std::vector<std::string_view> kSchools = {
    "Colégio Santo Inácio", "Escola Técnica Paulista", "Faculdade de Ciências Econômicas",
    "Instituto de Educação São Bento"};
const std::vector<std::string_view> kPensionFunds = {"Previdência Privada Brasil S.A.",
                                                     "Seguradora Horizonte Previdência"};
const std::vector<std::string_view> kCharities = {"Fundo Municipal da Criança e do Adolescente",
                                                  "Associação Cultural Mãos Dadas"};
// Keeps city, state, district and street together, so one pick gives an address whose parts belong
// to each other.
struct Place { std::string_view city, state, district, street; };
const std::vector<Place> kPlaces = {
    {"São Paulo", "SP", "Vila Mariana", "Rua Domingos de Morais"},
    {"Belo Horizonte", "MG", "Savassi", "Avenida Getúlio Vargas"},
    {"Curitiba", "PR", "Água Verde", "Rua Brigadeiro Franco"},
    {"Recife", "PE", "Boa Viagem", "Avenida Conselheiro Aguiar"},
    {"Goiânia", "GO", "Setor Bueno", "Rua T-30"},
    {"Florianópolis", "SC", "Trindade", "Rua Lauro Linhares"}};

// Builds a first name and a surname. With a 60% chance it adds another surname, and 30% of those
// are joined by " da " instead of a plain space. The result is converted before upper-casing, so
// accented letters are upper-cased in CP850.
std::string person_name(Random& random) {
  std::string name(random.pick(kFirstNames));
  name += " ";
  name += random.pick(kSurnames);
  if (random.chance(60)) {
    name += random.chance(30) ? " da " : " ";
    name += random.pick(kSurnames);
  }
  return cp850::upper(cp(name));
}

// The day is drawn within the month's own length, so from_ymd always succeeds and the dereference
// holds. February of a leap year can give the 29th.
Date random_day(Random& random, int first_year, int last_year) {
  const int year = static_cast<int>(random.between(first_year, last_year));
  const int month = static_cast<int>(random.between(1, 12));
  const int day = static_cast<int>(random.between(1, Date::days_in_month(year, month)));
  return *Date::from_ymd(year, month, day);
}

// Pads the month to two digits: month_field("I1_4", 3) gives "I1_403", and month 11 gives
// "I1_411".
std::string month_field(const std::string& prefix, int month) {
  return prefix + (month < 10 ? "0" : "") + std::to_string(month);
}

// Withholding of an employee's year: a rough share of the income after social security, as
// employers' monthly withholdings add up to.
Decimal withheld(Decimal taxable) {
  // Below 22000 nothing is withheld. Above it, one flat share applies to the whole amount: 50000
  // falls in the 0.07 band and gives 3500.00.
  if (taxable < Decimal(22000)) return Decimal();
  const Decimal share = taxable < Decimal(40000)   ? "0.03"_dec
                        : taxable < Decimal(60000) ? "0.07"_dec
                        : taxable < Decimal(100000) ? "0.12"_dec
                                                   : "0.17"_dec;
  return (taxable * share).cut(2);
}

// A dependant as other rows refer to it: number is its NRODEPEN, counting from 1, and cpf is its
// CPFDEPEN.
struct Person {
  int number;
  std::string cpf;
};

// Writes the single registry row. synthetic_rural later edits this row, so this must run first.
// complete only decides USAPADRAO, which is "N" when complete is true and "S" otherwise.
void registry(Random& random, SyntheticDeclaration& d, bool complete) {
  const Place& place = random.pick(kPlaces);
  d.rows[kRegistry].push_back({
      {"CPF", d.cpf},
      {"NOMECONTR", person_name(random)},
      {"TIPOEND", std::string(cp("RUA"))},
      {"ENDERECO", cp850::upper(cp(place.street))},
      {"NUMERO", std::to_string(random.between(1, 3000))},
      {"BAIRRO", cp850::upper(cp(place.district))},
      {"CEP", random.digits(5) + "-" + random.digits(3)},
      {"MUNICIPIO", cp850::upper(cp(place.city))},
      {"UF", std::string(place.state)},
      {"CODPAIS", std::string("105")},
      {"NASCIMENTO", random_day(random, 1935, 1994)},
      {"CODAT", std::string(random.chance(80) ? "11" : "31")},
      {"EBRASIL", std::string("S")},
      {"EXTERIOR", std::string("N")},
      {"TEMRURAL", std::string("N")},
      {"E_INVALIDO", std::string("N")},
      {"ESTATUS", 2},
      {"I9_4", std::string("N")},
      {"I9_5", std::string("N")},
      {"I9_6", std::string("S")},
      {"SO_SIMPLES", std::string("S")},
      {"USAPADRAO", std::string(complete ? "N" : "S")},
      {"DEBITAUT", std::string("N")},
  });
}

// One summary row with fixed values; nothing in it is drawn from random.
void summary(SyntheticDeclaration& d) {
  d.rows[kSummary].push_back(
      {{"CPF", d.cpf}, {"INDALERTA", 10}, {"CAL_AUTO", 1}, {"SO_REC", true}});
}

// Adds zero to three dependants numbered from 1, each with a fresh valid CPF. The returned list is
// how employment and payments link rows to a dependant, and it is empty when count is 0.
std::vector<Person> dependants(Random& random, SyntheticDeclaration& d) {
  std::vector<Person> people;
  const int count = static_cast<int>(random.between(0, 3));
  for (int n = 1; n <= count; ++n) {
    Person p{n, synthetic_cpf(random)};
    people.push_back(p);
    d.rows[kDependants].push_back({{"CPF", d.cpf},
                                   {"NOMEDEPEN", person_name(random)},
                                   {"CODIDEPEN", random.chance(80) ? 3 : 4},
                                   {"DATADEPEN", random_day(random, 1993, 2013)},
                                   {"CPFDEPEN", p.cpf},
                                   {"NRODEPEN", n}});
  }
  return people;
}

void employment(Random& random, SyntheticDeclaration& d, const std::vector<Person>& people) {
  const int employers = static_cast<int>(random.between(1, 2));
  for (int i = 0; i < employers; ++i) {
    const Decimal income = random.money(14000, 220000);
    // Social security is 11% of income cut to two places and capped at 5645.80: 40000 gives
    // 4400.00, while 60000 would give 6600 and is capped. Withholding is then worked out on income
    // minus that amount.
    const Decimal social = Decimal::min((income * "0.11"_dec).cut(2), "5645.80"_dec);
    d.rows[kIncome].push_back({{"CPF", d.cpf},
                               {"I1_1", std::string("J")},
                               {"I1_2", cp850::upper(cp(random.pick(kCompanies)))},
                               {"I1_3", synthetic_cnpj(random)},
                               {"I1_4", income},
                               {"I1_5", withheld(income - social)},
                               {"I1_6", social},
                               {"I1_7", (income / 12).cut(2)},
                               {"I1_11", std::string("S")},
                               {"NEW2", 1}});
  }
  // Only with at least one dependant, and then in 15% of cases, a "D" row names the first
  // dependant's CPF in I1_8 and sets I1_6 to 8% of its income. This row has no I1_5.
  if (!people.empty() && random.chance(15)) {
    const Decimal income = random.money(6000, 30000);
    d.rows[kIncome].push_back({{"CPF", d.cpf},
                               {"I1_1", std::string("D")},
                               {"I1_2", cp850::upper(cp(random.pick(kCompanies)))},
                               {"I1_3", synthetic_cnpj(random)},
                               {"I1_4", income},
                               {"I1_6", (income * "0.08"_dec).cut(2)},
                               {"I1_8", people.front().cpf},
                               {"I1_11", std::string("N")},
                               {"NEW2", 1}});
  }
}

// Income from individuals in some months and the carnê-leão paid on most of them.
void carne_leao(Random& random, SyntheticDeclaration& d) {
  // Both rows start with the same fixed fields and gain month-suffixed entries. received gets
  // every drawn month, while paid gets only the months that owe tax.
  RowValues received{{"CPF", d.cpf}, {"I1_1", std::string("F")}, {"I1_11", std::string("S")},
                     {"NEW2", 1}};
  RowValues paid{{"CPF", d.cpf}, {"I1_1", std::string("I")}, {"I1_11", std::string("S")},
                 {"NEW2", 1}};
  Decimal total_received, total_paid;
  // first is 1..9 and last is first..12, so at least one month is always drawn; first 4 and last 6
  // give months 4, 5 and 6.
  const int first = static_cast<int>(random.between(1, 9));
  const int last = static_cast<int>(random.between(first, 12));
  for (int m = first; m <= last; ++m) {
    const Decimal amount = random.money(1200, 9000);
    received.push_back({month_field("I1_4", m), amount});
    total_received += amount;
    // Tax applies only to amounts above 1787.78, and then only 75% of the time: 3000 gives (3000 -
    // 1787.78) * 0.15 = 181.833, cut to 181.83.
    if (amount > "1787.78"_dec && random.chance(75)) {
      const Decimal tax = ((amount - "1787.78"_dec) * "0.15"_dec).cut(2);
      paid.push_back({month_field("I1_4", m), tax});
      total_paid += tax;
    }
  }
  // The unsuffixed I1_4 carries the year's total after the monthly entries. The paid row is added
  // only when some month had tax, so a zero total leaves just the received row.
  received.push_back({"I1_4", total_received});
  d.rows[kIncome].push_back(received);
  if (!total_paid.is_zero()) {
    paid.push_back({"I1_4", total_paid});
    d.rows[kIncome].push_back(paid);
  }
}

// Shared shape of a payment row: the code goes to I6_3, and I6_6 holds the dependant's number, or
// 0 when person is null. I6_7 is added only for a dependant.
RowValues payment(const SyntheticDeclaration& d, int code, std::string payee, std::string id,
                  Decimal amount, const Person* person = nullptr) {
  RowValues row{{"CPF", d.cpf}, {"I6_1", std::move(payee)}, {"I6_2", std::move(id)},
                {"I6_3", code},  {"I6_4", amount},           {"I6_6", person ? person->number : 0}};
  if (person) row.push_back({"I6_7", person->cpf});
  return row;
}

void payments(Random& random, SyntheticDeclaration& d, const std::vector<Person>& people) {
  // Returns null when there are no dependants or on a 50% draw, and otherwise a pointer into
  // people. The pointer stays valid because people is not changed while the rows are built.
  auto someone = [&]() -> const Person* {
    if (people.empty() || random.chance(50)) return nullptr;
    return &random.pick(people);
  };
  // Adds zero to three rows with code 10 for entries of kClinics, each with a 20% chance of an
  // extra I6_5 amount of 50..150.
  const int medical = static_cast<int>(random.between(0, 3));
  for (int i = 0; i < medical; ++i) {
    RowValues row = payment(d, 10, cp850::upper(cp(random.pick(kClinics))), synthetic_cnpj(random),
                            random.money(150, 9000), someone());
    if (random.chance(20)) row.push_back({"I6_5", random.money(50, 150)});
    d.rows[kPayments].push_back(row);
  }
  // Only codes 10 and 1 may point at a dependant through someone(); the code 36, 50 and 41 rows
  // never do.
  if (random.chance(40))
    d.rows[kPayments].push_back(payment(d, 1, cp850::upper(cp(random.pick(kSchools))),
                                        synthetic_cnpj(random), random.money(1200, 15000),
                                        someone()));
  if (random.chance(20))
    d.rows[kPayments].push_back(payment(d, 36, cp850::upper(cp(random.pick(kPensionFunds))),
                                        synthetic_cnpj(random), random.money(1000, 18000)));
  // For code 50 the payee is a generated person name. The id is ten random digits plus the NIT
  // check digit, formatted by ui::POEPONTO.
  if (random.chance(15)) {
    const std::string nit = random.digits(10);
    d.rows[kPayments].push_back(payment(d, 50, person_name(random),
                                        ui::POEPONTO(nit + ui::nit_check_digit(nit), 1, 50),
                                        random.money(700, 1400)));
  }
  if (random.chance(5))
    d.rows[kPayments].push_back(payment(d, 41, cp850::upper(cp(random.pick(kCharities))),
                                        synthetic_cnpj(random), random.money(100, 1500)));
}

void assets_and_debts(Random& random, SyntheticDeclaration& d) {
  struct Kind { int code; std::string_view text; int64_t lo, hi; };
  static const std::vector<Kind> kinds = {
      {11, "Apartamento residencial em São Paulo, adquirido de construtora", 150000, 900000},
      {12, "Casa térrea com quintal, escritura lavrada em cartório", 120000, 700000},
      {21, "Veículo automóvel de passeio, adquirido à vista", 20000, 120000},
      {61, "Saldo em conta corrente no Banco Cooperativo do Sertão", 100, 40000},
      {41, "Aplicação em caderneta de poupança", 500, 80000}};
  // Adds one to four assets, and a kind may repeat. I7_0 is ten times the position and I7_1 the
  // position itself, so the third asset gets 30 and 3.
  const int count = static_cast<int>(random.between(1, 4));
  for (int i = 1; i <= count; ++i) {
    const Kind& k = random.pick(kinds);
    // before is zero in 20% of cases and after in 10%; otherwise both are drawn from the kind's
    // own lo..hi range.
    const Decimal before = random.chance(80) ? random.money(k.lo, k.hi) : Decimal();
    const Decimal after = random.chance(90) ? random.money(k.lo, k.hi) : Decimal();
    d.rows[kAssets].push_back({{"CPF", d.cpf}, {"I7_0", 10 * i}, {"I7_1", i},
                               {"I7_2", cp850::upper(cp(k.text))}, {"I7_3", before},
                               {"I7_4", after}, {"I7_5", k.code}, {"I7_8", std::string("105")}});
  }
  // In 30% of declarations there is one debt whose closing balance is before minus paid, floored
  // at zero: 20000 with 25000 paid ends at 0.
  if (random.chance(30)) {
    const Decimal before = random.money(10000, 300000);
    const Decimal paid = random.money(1000, 30000);
    d.rows[kDebts].push_back(
        {{"CPF", d.cpf}, {"I8_0", 10}, {"I8_1", 1},
         {"I8_2", cp850::upper(cp("Financiamento imobiliário com a Caixa Econômica"))},
         {"I8_3", before}, {"I8_4", Decimal::max(before - paid, Decimal())}, {"I8_5", 11},
         {"I8_6", paid}});
  }
}

}  // namespace

// Redraws any nine-digit base made of one repeated digit, such as 111111111. It then appends the
// two check digits from ui::cpf_check_digits, giving eleven digits.
std::string synthetic_cpf(Random& random) {
  for (;;) {
    const std::string base = random.digits(9);
    if (base.find_first_not_of(base[0]) == std::string::npos) continue;
    return base + ui::cpf_check_digits(base);
  }
}

std::string synthetic_cnpj(Random& random) {
  // Eight random digits followed by 0001 make twelve. The two check digits bring the total to
  // fourteen before ui::CONTAPONTO formats them.
  const std::string base = random.digits(8) + "0001";
  return ui::CONTAPONTO(base + ui::cnpj_check_digits(base));
}

// The call order fixes the sequence of draws, so moving one call changes every later value for the
// same seed. registry must precede synthetic_rural, which edits its row. dependants must precede
// employment, payments and synthetic_variable_income, which read the dependants.
SyntheticDeclaration synthetic_declaration(Random& random, const std::string& cpf) {
  SyntheticDeclaration d;
  d.cpf = cpf;
  const bool complete = random.chance(40);
  registry(random, d, complete);
  summary(d);
  const std::vector<Person> people = dependants(random, d);
  employment(random, d, people);
  if (random.chance(20)) carne_leao(random, d);
  payments(random, d, people);
  assets_and_debts(random, d);
  if (random.chance(15)) synthetic_variable_income(random, d);
  if (random.chance(15)) synthetic_sales(random, d);
  if (random.chance(10)) synthetic_rural(random, d, static_cast<int>(random.between(10, 60)));
  return d;
}

}  // namespace kx::declaration
