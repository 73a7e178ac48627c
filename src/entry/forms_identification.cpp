// Screens 6 (identification) and 11 (status and notes).
#include "base/cp850.h"
#include "entry/forms_data.h"

namespace kx::entry {
namespace {

// kReceipt serves the three receipt fields. kPhone serves the phone field here and the three
// phones on the status form.
constexpr std::string_view kCpfMask = "@r 999.999.999-99", kReceipt = "@r 9999999999-99",
                           kPhone = "@R #9999-9999";

// Rules at rows 4, 7, 10 and 18 separate identity, rectification, refund and bank, and address
// from the nature and occupation codes at the bottom. The two texts at (8, 1) share one spot and
// are chosen by Cond::no_quotas or Cond::quotas.
constexpr Drawing kIdentificationBackground[] = {
    frame(0, 21),
    rule(4),
    rule(7),
    rule(10),
    rule(18),
    text(at(1, 1), "CPF"),
    text(at(1, 20), "Tem Atividade Rural"),
    text(at(1, 42), "no Brasil"),
    text(at(2, 1), "Nome"),
    text(at(2, 58), "Idade   anos   meses"),
    text(at(3, 1), "Nascimento"),
    text(at(3, 23), "Tit.Eleitor"),
    text(at(5, 1), "Retificadora?"),
    text(at(5, 19), "Nro. do recibo da declaração Anterior de 2015"_cp),
    text(at(6, 1), "Último recibo de 2015"_cp),
    text(at(6, 43), "Último recibo de 2014"_cp),
    text(at(8, 1), "     Devolução"_cp, Cond::no_quotas),
    text(at(8, 1), "     Débito automatico?"_cp, Cond::quotas),
    text(at(8, 29), "Banco"),
    text(at(8, 40), "Agência"_cp),
    text(at(8, 56), "Conta"),
    text(at(9, 1), "Um dos declarantes é pessoa com doença grave ou deficiente?"_cp),
    text(at(11, 1), "   Brasil   Exterior  CPF do procurador no Brasil"),
    text(at(12, 1), "Tipo"),
    text(at(12, 18), "Logradouro"),
    text(at(12, 66), "Novo End."),
    text(at(13, 1), "Número        Complemento                        Bairro"_cp),
    text(at(14, 1), "CEP           UF      Município"_cp),
    text(at(14, 65), "Código"_cp),
    text(at(15, 1), "País"_cp),
    text(at(15, 50), "DDD      Telefone"),
    text(at(16, 1), "Embaixada"),
    text(at(17, 1), "Correio Eletrônico (Email)"_cp),
    text(at(19, 1), "Nat"),
    text(at(20, 1), "Cód"_cp),
};

// CPF, age and the name at (1, 55) are shown, never typed. The municipality code, country name and
// embassy name sit just right of their typed counterparts. CODMUNI depends on Cond::brazil, and
// the other two on Cond::abroad.
constexpr ShownValue kIdentificationShown[] = {
    {at(1, 5), "CPF", kCpfMask},
    {at(1, 55), "NOMEAG", ""},
    {at(2, 64), "ANOS", "@Z 99"},
    {at(2, 71), "MESES", "@Z 99"},
    {at(14, 73), "CODMUNI", "", Cond::brazil},
    {at(15, 10), "NOMPAIS", "", Cond::abroad},
    {at(16, 15), "EMBAIXADA", "", Cond::abroad},
};

// EBRASIL and EXTERIOR share address_flag. PROCBRASIL, CODPAIS and CODEMB take address_abroad as
// their first rule, while UF takes address_brazil. TIPOEND names street_type in both rule slots.
// The DDD and phone come after the embassy in the array, although they share row 15 with the
// country. DESCRAT and OCUPACAO follow their numeric codes on rows 19 and 20.
constexpr FormField kIdentificationFields[] = {
    {at(1, 40), "TEMRURAL", "!", Rule::none, Rule::temrural},
    {at(1, 52), "ATV_BRASIL", "!", Rule::has_rural, Rule::atv_brasil},
    {at(2, 5), "NOMECONTR", ""},
    {at(3, 12), "NASCIMENTO", "@d", Rule::none, Rule::birth},
    {at(3, 35), "TITULO", "@r 99999999999-99", Rule::not_final_estate},
    {at(5, 15), "RETIFICA", "!", Rule::none, Rule::retifica},
    {at(5, 65), "NRORECIBO", kReceipt, Rule::rectifying, Rule::receipt_previous},
    {at(6, 24), "RECIBOATU", kReceipt, Rule::none, Rule::receipt},
    {at(6, 65), "RECIBOANT", kReceipt, Rule::none, Rule::receipt},
    {at(8, 27), "DEBITAUT", "!", Rule::debitaut_enabled, Rule::yes_no_blank},
    {at(8, 35), "BANCO", "@r ###", Rule::none, Rule::bank},
    {at(8, 48), "AGENCIA", "@r !!!!!-!"},
    {at(8, 62), "CONTACO", "@r !!!!!!!!!!!!!-!!"},
    {at(9, 62), "E_INVALIDO", "!", Rule::none, Rule::yes_no_blank},
    {at(11, 2), "EBRASIL", "!", Rule::none, Rule::address_flag},
    {at(11, 11), "EXTERIOR", "!", Rule::none, Rule::address_flag},
    {at(11, 51), "PROCBRASIL", kCpfMask, Rule::address_abroad, Rule::proxy_cpf},
    {at(12, 6), "TIPOEND", "", Rule::street_type, Rule::street_type},
    {at(12, 28), "ENDERECO", ""},
    {at(12, 76), "NOVOEND", "!", Rule::none, Rule::yes_no_blank},
    {at(13, 8), "NUMERO", ""},
    {at(13, 28), "COMPLEM", ""},
    {at(13, 57), "BAIRRO", ""},
    {at(14, 5), "CEP", "@r 99999-999"},
    {at(14, 18), "UF", "@!", Rule::address_brazil, Rule::town},
    {at(14, 33), "MUNICIPIO", "", Rule::none, Rule::town},
    {at(15, 6), "CODPAIS", "", Rule::address_abroad, Rule::country},
    {at(16, 11), "CODEMB", "", Rule::address_abroad, Rule::embassy},
    {at(15, 54), "DDDTEL", "@R ##99"},
    {at(15, 67), "TELEFO", kPhone},
    {at(17, 29), "EMAIL", "", Rule::not_final_estate},
    {at(19, 6), "CODAT", "99", Rule::none, Rule::nature},
    {at(19, 9), "DESCRAT", "@k ", Rule::nature_empty, Rule::nature_description},
    {at(20, 5), "CDPRO", "999", Rule::occupation_enabled, Rule::occupation},
    {at(20, 9), "OCUPACAO", "@K ", Rule::occupation_description_enabled,
     Rule::occupation_description},
};

// Unlike the identification form, the status form uses plus() offsets throughout, with rule 6
// closing it below the access code.
constexpr Drawing kStatusNotesBackground[] = {
    frame(0, 22),
    rule(6),
    text(plus(1, 1), "Situação da Declaração"_cp),
    text(plus(1, 45), "DDD"),
    text(plus(2, 1), "Celular           Escritório           Secretária"_cp),
    text(plus(3, 1), "última alienação Residencial usando Lei 11.196"_cp),
    text(plus(4, 1), "última alienação de imóvel a qualquer título"_cp),
    text(plus(5, 1), "Verificar situação:Senha"_cp),
    text(plus(5, 42), "Código"_cp),
};

// Only ESTATUS carries a rule; the phones, dates and access fields keep the defaults.
constexpr FormField kStatusNotesFields[] = {
    {plus(1, 24), "ESTATUS", "99", Rule::none, Rule::status},
    {plus(1, 49), "DDDFAX", "@R ##99"},
    {plus(2, 9), "TELCELU", kPhone},
    {plus(2, 30), "TELESCR", kPhone},
    {plus(2, 51), "TELSECR", kPhone},
    {plus(3, 50), "ULTRESI", "@D"},
    {plus(4, 50), "ULTIMOV", "@D"},
    {plus(5, 26), "SENACESSO", ""},
    {plus(5, 49), "CODACESSO", "@ 999999999999"},
};

// Screen 6 fills a full-width window. Screen 11 is a narrower popup and the only one here using
// ThirdColour::tel3.
constexpr Form kForms[] = {
    {FormId::identification, 6, {2, 0, 27, 78}, ThirdColour::enche, kIdentificationBackground,
     kIdentificationShown, kIdentificationFields},
    {FormId::status_notes, 11, {1, 9, 23, 70}, ThirdColour::tel3, kStatusNotesBackground, {},
     kStatusNotesFields},
};

}  // namespace

// Returns a view of the static table, valid for the whole run of the program.
std::span<const Form> identification_forms() { return kForms; }

}  // namespace kx::entry
