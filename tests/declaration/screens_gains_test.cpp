// Screen 8 over a real declaration: the sale list of one kind and person, a sale entered through
// its form with its questions answered both ways, refused values with their messages, leaving a
// sale without buyer, deleting a sale.
#include "lists_fixture.h"

namespace kx::declaration::testing {
namespace {

namespace key = ui::key;

const std::string kBuyer = "529.982.247-25";
const std::string kDependant = "52998224725";

// A new sale of real estate or other goods up to its sale date: item 0 (and its notice), the
// operation chosen in the pick list ("Venda" by default), one buyer, the description and both
// dates.
std::string up_to_dates(const std::string& acquired, const std::string& sold,
                        const std::string& operation = "<Enter>") {
  return "<Ins>0<Enter><Enter>" + operation + "<Enter>" + kBuyer + "<Enter>JOSE<Enter>CASA<Enter>" +
         acquired + sold;
}

class GainScreen : public ListsTest {
 protected:
  void SetUp() override { taxpayer(kTaxpayer); }
  void reopen() { open(); }
  static std::string enters(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "<Enter>";
    return out;
  }
  int gain(int option, const std::string& keys) {
    editor.state().TIPO_BEM = option > 83 ? option - 83 : option - 80;
    return run(8, option, keys);
  }
  // The number of rows of a working copy.
  int rows(int table) {
    int n = 0;
    editing.open()->copy(table).scan([&](uint32_t, const dbf::RecordView&) {
      ++n;
      return true;
    });
    return n;
  }
  Decimal sale_number(const std::string& field) {
    return Decimal::parse(copy_field(7, field)).value_or(Decimal());
  }
};

TEST_F(GainScreen, ARealEstateSaleConfirmedIsTaxedAndShowsItsFigures) {
  reopen();
  watch();
  // 500.000,00 above every limit: no value question; the reinvestment question answered "N";
  // the address, parts, instalments, deferral and tax paid left as they are; Enter on the last
  // field confirms, Esc saves and leaves.
  const std::string keys = up_to_dates("10051990", "15062014") +
                           "500000<Enter>200000<Enter><Enter>N" + enters(13) + "<Esc><Esc>";
  EXPECT_EQ(gain(81, keys), key::kEsc);
  EXPECT_TRUE(saw("Art. 39 da lei 11.196. Ele será usado ?"));
  EXPECT_EQ(copy_field(7, "CPFADQ"), kBuyer);
  EXPECT_EQ(copy_field(7, "USA_ART31"), "N");
  EXPECT_EQ(copy_field(7, "PEQ_VALOR"), "N");
  // The single cost became part 0 dated the acquisition.
  ASSERT_EQ(rows(8), 1);
  EXPECT_EQ(copy_field(8, "VALOR_CUST"), "200000.00");
  EXPECT_EQ(copy_field(8, "RVAR_NRO"), "0");
  // Gain 300.000,00 less FR1 (119 months at 0,6 %) and FR2 (103 months at 0,35 %): the taxable
  // gain lies between a third and a half of it, and pays 15 %, cut.
  const Decimal taxable = sale_number("GAN_TRIV");
  EXPECT_GT(taxable, Decimal(100000));
  EXPECT_LT(taxable, Decimal(150000));
  EXPECT_EQ(sale_number("VAL_IMPOSV"), (taxable * "0.15"_dec).cut(2));
  EXPECT_EQ(number("I4_02"), taxable);
  EXPECT_TRUE(saw("300.000,00"));
  EXPECT_TRUE(saw("Imposto 15%"));
}

TEST_F(GainScreen, ConfirmingAnInstalmentSaleInPartsOpensItsLists) {
  reopen();
  // Acquisition in parts and instalments answered "S": confirming opens the cost parts (part 0
  // already there, Esc) and the month grid, where January receives 10.000,00.
  gain(81, up_to_dates("10051990", "15062014") + "500000<Enter>200000<Enter><Enter>N" +
               enters(9) + "SS<Enter><Esc>10000<Enter><Esc><Esc><Esc>");
  ASSERT_EQ(rows(8), 1);
  EXPECT_EQ(copy_field(8, "VALOR_CUST"), "200000.00");
  EXPECT_EQ(copy_field(7, "REC_MES01"), "10000.00");
  EXPECT_EQ(copy_field(7, "VAL_RECOL"), "10000.00");
  // The instalment's taxable share is the sale's taxable percentage of it (cut to centavos).
  const Decimal taxable = sale_number("VAL_TRIBU");
  EXPECT_GT(taxable, Decimal());
  EXPECT_LT((Decimal(10000) * sale_number("PER_TRI") / 100 - taxable).abs(), "0.02"_dec);
  EXPECT_EQ(sale_number("VAL_IMPOSP"), (taxable * "0.15"_dec).cut(2));
}

TEST_F(GainScreen, TheValueQuestionsDecideTheExemptions) {
  struct Case {
    int option;
    const char* value;
    const char* answer;
    const char* question;
    const char* field;
    const char* stored;
    const char* tax;  // "" when the tax is above 0
  } cases[] = {
      // Other goods of 30.000,00 bought for 10.000,00: small value.
      {82, "30000", "N", "é superior a  R$ 35.000,00?", "PEQ_VALOR", "S", "0.00"},
      {82, "30000", "S", "é superior a  R$ 35.000,00?", "PEQ_VALOR", "N", "3000.00"},
      {82, "35000.01", "", "", "PEQ_VALOR", "N", "3750.00"},
      // The only property sold for 440.000,00: the five-year question.
      {81, "440000", "N", "de imóvel a qualquer título, tributada ou não?", "USU_440", "N", "0.00"},
      {81, "440000", "S", "de imóvel a qualquer título, tributada ou não?", "USU_440", "S", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + c.answer);
    taxpayer("71428793860");
    open("71428793860");
    seen_.clear();
    watch();
    const std::string cost = c.option == 82 ? "10000" : "200000";
    gain(c.option, up_to_dates("10052010", "15062014") + c.value + "<Enter>" + c.answer + cost +
                       "<Enter><Esc><Esc>");
    if (*c.question) {
      EXPECT_TRUE(saw(c.question)) << c.question;
    } else {
      EXPECT_FALSE(saw("é superior a"));
    }
    EXPECT_EQ(copy_field(7, c.field), c.stored);
    if (*c.tax)
      EXPECT_EQ(copy_field(7, "VAL_IMPOSV"), c.tax);
    else
      EXPECT_GT(sale_number("VAL_IMPOSV"), Decimal());
    editing.discard();
    fx.workspace.close_all();
  }
}

TEST_F(GainScreen, OwningMoreThanOnePropertyAsksNothingAndRecordsIt) {
  for (int item : {1, 2})
    add(4, {{"CPF", kTaxpayer}, {"I7_1", std::to_string(item)}, {"I7_2", "APTO"},
            {"I7_3", "100000"}, {"I7_4", "100000"}, {"I7_5", "11"}});
  reopen();
  watch();
  gain(81, up_to_dates("10052010", "15062014") + "400000<Enter>200000<Enter><Esc><Esc>");
  EXPECT_FALSE(saw("Nos últimos 5 anos"));
  EXPECT_EQ(copy_field(7, "USU_440"), "S");
  EXPECT_GT(sale_number("VAL_IMPOSV"), Decimal());
}

TEST_F(GainScreen, RefusedValuesShowTheirMessages) {
  add(4, {{"CPF", kTaxpayer}, {"I7_1", "3"}, {"I7_2", "TERRENO"}, {"I7_3", "0"},
          {"I7_4", "0"}, {"I7_5", "13"}});
  struct Case {
    const char* keys;
    const char* message;
  } cases[] = {
      {"<Ins>7<Enter><Enter><Esc>S<Esc>", "Item não localizado"},
      {"<Ins>3<Enter><Enter><Enter><Esc>S<Esc>", "ATENÇÃO! Valor de aquisição nao localizado."},
      {"<Ins>0<Enter><Enter><Enter>X<Enter><Esc>S<Esc>", "se serão mais que um adquirente"},
      {"<Ins>0<Enter><Enter><Enter>S<Enter>JOSE,529.982.247-25<Enter><Enter><Esc>S<Esc>",
       "Atencao! Sempre digitar antes o CPF e so depois o Nome"},
      {"<Ins>0<Enter><Enter><Enter>S<Enter>529.982.247-25<Enter><Enter><Esc>S<Esc>",
       "Esta faltando um nome apos o ultimo CPF/CNPJ"},
      {"<Ins>0<Enter><Enter><Enter>S<Enter>529.982.247-25,111.444.777-35<Enter><Enter><Esc>S<Esc>",
       "Atencao! Apos o CPF deve ser o Nome do adquirente"},
      {"<Ins>0<Enter><Enter><Enter><Enter>123.456.789-00<Enter><Enter><Esc>S<Esc>", "está incorreto"},
  };
  reopen();
  for (const Case& c : cases) {
    seen_.clear();
    watch();
    gain(81, c.keys);
    EXPECT_TRUE(saw(c.message)) << c.keys;
  }
}

TEST_F(GainScreen, TheSaleDateIsCheckedAgainstTheYearAndTheAcquisition) {
  struct Case {
    const char* acquired;
    const char* keys;  // from the sale date on
    const char* message;
    const char* VENDAANT;
  } cases[] = {
      {"10052010", "15062015<Enter>", "só é válido para o ano base de 2014.", "N"},
      {"10052014", "01012014<Enter>", "Confira! A data de aquisição está posterior a da alienação!",
       "N"},
      // An earlier year: "N" refuses the date, "S" makes the sale one of instalments.
      {"10052010", "15062013N", "A data informada para esse ganho de capital", "N"},
      {"10052010", "15062013S", "A data informada para esse ganho de capital", "S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    taxpayer("71428793860");
    open("71428793860");
    seen_.clear();
    watch();
    gain(82, up_to_dates(c.acquired, "") + c.keys + "<Esc><Esc>");
    EXPECT_TRUE(saw(c.message));
    EXPECT_EQ(copy_field(7, "VENDAANT"), c.VENDAANT);
    if (std::string(c.VENDAANT) == "S") {
      EXPECT_EQ(copy_field(7, "VEN_PRAZO"), "S");
    }
    editing.discard();
    fx.workspace.close_all();
  }
}

TEST_F(GainScreen, LeavingWithoutBuyerDeletesTheSaleOrGoesBack) {
  reopen();
  watch();
  // "S": the incomplete sale goes.
  gain(82, "<Ins>0<Enter><Enter><Enter><Enter><Esc>S<Esc>");
  EXPECT_TRUE(saw("Falta o CPF adquirente! Termina esse ganho incompleto?"));
  EXPECT_EQ(rows(7), 0);
  // "N": back to the form, where the buyer is typed.
  gain(82, "<Ins>0<Enter><Enter><Enter><Enter><Esc>N0<Enter><Enter><Enter><Enter>" + kBuyer +
               "<Enter><Esc><Esc>");
  EXPECT_EQ(rows(7), 1);
  EXPECT_EQ(copy_field(7, "CPFADQ"), kBuyer);
  EXPECT_EQ(copy_field(7, "BEM_NRO"), "1");
}

TEST_F(GainScreen, DeletingASaleAsksAndTakesItsCostsAndRegistryDate) {
  for (const char* answer : {"N", "S"}) {
    taxpayer("71428793860", {{"ULTIMOV", "15/06/2014"}});
    add(7, {{"CPF", "71428793860"}, {"CPFALIEN", "71428793860"}, {"BEM_NRO", "1"},
            {"TIPO_BEM", "1"}, {"ESPC_BEM", "APTO CENTRO"}, {"DATA_ALI", "15/06/2014"},
            {"VAL_ALI", "100000"}, {"CPFADQ", kBuyer}});
    add(8, {{"CPF", "71428793860"}, {"BEM_NRO", "1"}, {"RVAR_NRO", "0"}, {"VALOR_CUST", "50000"}});
    open("71428793860");
    seen_.clear();
    watch();
    gain(81, std::string("<Del>") + answer + "<Esc>");
    EXPECT_TRUE(saw("APTO CENTRO"));
    EXPECT_TRUE(saw("Deseja mesmo eliminar esse Ganho de Capital?"));
    const bool deleted = std::string(answer) == "S";
    EXPECT_EQ(rows(7), deleted ? 0 : 1);
    EXPECT_EQ(rows(8), deleted ? 0 : 1);
    EXPECT_EQ(values().date("ULTIMOV").empty(), deleted);
    editing.discard();
    fx.workspace.close_all();
  }
}

TEST_F(GainScreen, TheListShowsTheSalesOfItsKindAndPerson) {
  add(3, {{"CPF", kTaxpayer}, {"NOMEDEPEN", "FILHO"}, {"CODIDEPEN", "21"},
          {"CPFDEPEN", kDependant}});
  struct Row {
    const char* seller;
    const char* kind;
    const char* description;
  } stored[] = {{kTaxpayer.c_str(), "1", "CASA DO TITULAR"},
                {kDependant.c_str(), "1", "CASA DO FILHO"},
                {kTaxpayer.c_str(), "2", "CARRO DO TITULAR"},
                {kTaxpayer.c_str(), "4", "RENDA VARIAVEL"}};
  int number = 1;
  for (const Row& r : stored)
    add(7, {{"CPF", kTaxpayer}, {"CPFALIEN", r.seller}, {"BEM_NRO", std::to_string(number++)},
            {"TIPO_BEM", r.kind}, {"ESPC_BEM", r.description}});
  reopen();
  struct Case {
    int option;
    const char* shown;
  } cases[] = {{81, "CASA DO TITULAR"}, {84, "CASA DO FILHO"}, {82, "CARRO DO TITULAR"}};
  for (const Case& c : cases) {
    std::string list;
    fx.h.terminal.on_key = [&](const ui::Event&) { list = fx.h.terminal.dump(); };
    gain(c.option, "<Esc>");
    for (const Row& r : stored)
      EXPECT_EQ(list.find(r.description) != std::string::npos,
                std::string(r.description) == c.shown)
          << c.option << " " << r.description;
  }
}

TEST_F(GainScreen, ADependantsSaleAsksForTheDependant) {
  add(3, {{"CPF", kTaxpayer}, {"NOMEDEPEN", "FILHO"}, {"CODIDEPEN", "21"},
          {"CPFDEPEN", kDependant}});
  reopen();
  watch();
  // Esc at the dependants' list asks; "S" abandons the sale.
  gain(85, "<Ins><Esc>S<Esc>");
  EXPECT_TRUE(saw("E obrigatório o preenchimento do CPF do dependente!"));
  EXPECT_EQ(rows(7), 0);
  gain(85, "<Ins><Enter>" + up_to_dates("10052010", "15062014").substr(5) +
               "50000<Enter>10000<Enter><Esc><Esc>");
  EXPECT_EQ(copy_field(7, "CPFALIEN"), kDependant);
  EXPECT_EQ(copy_field(7, "TIPO_BEM"), "2");
}

TEST_F(GainScreen, AParticipationPaysItsRateAndRefusesAnUnknownKind) {
  struct Case {
    const char* kind;
    const char* tax;
  } cases[] = {{"3", "10000.00"}, {"2", "7500.00"}};
  for (const Case& c : cases) {
    taxpayer("71428793860");
    open("71428793860");
    seen_.clear();
    watch();
    // The kind (4 refused first), one buyer, the sale date, description, company, value 50.000,00
    // without movements: the whole value is gain.
    gain(83, std::string("<Ins>4<Enter>") + c.kind + "<Enter>" + kBuyer +
                 "<Enter>JOSE<Enter>15062014ACOES<Enter><Enter><Enter><Enter><Enter>"
                 "50000<Enter><Esc><Esc>");
    EXPECT_TRUE(saw(" 3 se Fundo de Investimento"));
    EXPECT_EQ(copy_field(7, "TIPOPART"), c.kind);
    EXPECT_EQ(copy_field(7, "VAL_IMPOSV"), c.tax);
    editing.discard();
    fx.workspace.close_all();
  }
}

TEST_F(GainScreen, ThePropertysAddressFollowsTheReinvestmentChoice) {
  reopen();
  gain(81, up_to_dates("10051990", "15062014") + "500000<Enter>200000<Enter><Enter>N<Enter>" +
               "RUA<Enter>DAS FLORES<Enter>12<Enter>01310100APTO 3<Enter>CENTRO<Enter>"
               "SPSAO PAULO<Enter><Esc><Esc>");
  const std::pair<const char*, const char*> typed[] = {
      {"RUAIMO", "RUA"},     {"ENDEIMO", "DAS FLORES"}, {"NUMIMO", "12"}, {"CEPIMO", "01310100"},
      {"COMPIMO", "APTO 3"}, {"BAIRIMO", "CENTRO"},     {"UFIMO", "SP"},  {"MUNICIMO", "SAO PAULO"}};
  for (const auto& [name, value] : typed) EXPECT_EQ(copy_field(7, name), value) << name;
}

TEST_F(GainScreen, LeavingASwapShowsTheCostOfItsBalance) {
  std::string ninth;  // "Permuta com recebimento torna"
  for (int i = 0; i < 8; ++i) ninth += "<Down>";
  struct Case {
    std::string operation;
    bool notice;
  } cases[] = {
      // The balance's cost: 500.000 / (300.000 + 500.000) of the cost 300.000.
      {ninth, true},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    taxpayer("71428793860");
    open("71428793860");
    seen_.clear();
    watch();
    gain(81, up_to_dates("10051990", "15062014", c.operation + "<Enter>") +
                 "500000<Enter>300000<Enter><Enter>N<Esc>" + (c.notice ? "<Enter>" : "") + "<Esc>");
    EXPECT_EQ(saw("Atenção! Ao informar o valor do Bem objeto dessa torna"), c.notice);
    EXPECT_EQ(saw("na coluna de 2014 o valor deve  ser R$ 187.500,00"), c.notice);
    EXPECT_EQ(copy_field(7, "CPFADQ"), kBuyer);
    editing.discard();
    fx.workspace.close_all();
  }
}

TEST_F(GainScreen, TheReinvestmentIsRefusedWithinFiveYearsOfTheLastOne) {
  struct Case {
    const char* cpf;
    const char* ULTRESI;
    bool refused;
  } cases[] = {
      // More than 180 days before the sale of 15/06/2014, within five years.
      {"71428793860", "10/03/2012", true},
      // Within 180 days: the same purchase may still take it.
      {"12345678909", "01/03/2014", false},
      {"98765432100", "15/06/2014", false},  // this very sale
      {"52998224725", "10/03/2009", false},  // five years have passed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ULTRESI);
    taxpayer(c.cpf, {{"ULTRESI", c.ULTRESI}});
    open(c.cpf);
    seen_.clear();
    watch();
    gain(81, up_to_dates("10051990", "15062014") + "500000<Enter>200000<Enter><Enter>" +
                 (c.refused ? "<Enter>" : "N") + "<Esc><Esc>");
    EXPECT_EQ(saw("A lei 11.119 não pode ser usada nesse imóvel."), c.refused);
    EXPECT_EQ(saw("Só poderá ser usado novamente no ano de 2017"), c.refused);
    EXPECT_EQ(saw("Art. 39 da lei 11.196. Ele será usado ?"), !c.refused);
    EXPECT_EQ(copy_field(7, "USA_ART31"), "N");
    editing.discard();
    fx.workspace.close_all();
  }
}

TEST_F(GainScreen, AnEarlierYearSaleKeepsItsTypedValuesAndShowsWhatRemains) {
  reopen();
  watch();
  // Other goods sold in 2012, 40 % taxable: total 50.000, deferred from before 35.000, nothing
  // received yet. Confirming on the deferred value opens the month grid (Esc) and shows 35.000
  // to receive with its tax 35.000 x 0,40 x 0,15 = 2.100.
  gain(82, up_to_dates("10051990", "15062012") + "S40<Enter>80000<Enter><Enter><Enter>N" +
               "<Enter><Enter>50000<Enter>35000<Enter><Esc><Esc><Esc>");
  EXPECT_EQ(copy_field(7, "VENDAANT"), "S");
  EXPECT_EQ(copy_field(7, "VAL_ANTE"), "50000.00");
  EXPECT_EQ(copy_field(7, "VAL_DIFE"), "35000.00");
  EXPECT_EQ(copy_field(7, "IMP_ANTE"), "3000.00");
  EXPECT_EQ(copy_field(7, "IMP_DIFE"), "2100.00");
  EXPECT_TRUE(saw("A receber"));
  EXPECT_TRUE(saw("2.100,00"));
}

}  // namespace
}  // namespace kx::declaration::testing
