// contribuinte, dependentes, alimentandos, conjuge, herdeiros, espolio and saida.
#include <cctype>

#include "exchange/item_writing.h"
#include "exchange/sections.h"

namespace kx::exchange {

namespace {

// Number of the table that holds dependants, alimony recipients and heirs alike; write_people and
// write_heirs tell them apart only by the CODIDEPEN ranges their predicates accept.
constexpr int kDependants = 3;

// Only "S" in the registry's EXTERIOR counts as living abroad, so a blank flag is treated as
// Brazil. These two predicates decide which of each Brazil/abroad attribute pair in kTaxpayer is
// written, exactly one of the two.
bool abroad(const ExportInput& in) { return in.registry().text("EXTERIOR") == "S"; }
bool in_brazil(const ExportInput& in) { return !abroad(in); }
// An estate declaration is marked by DECFINAL "S" on the summary row; it gates anoObito and
// cpfMeeiro and turns the spouse amounts into zero.
bool estate(const ExportInput& in) { return in.summary().text("DECFINAL") == "S"; }
bool not_estate(const ExportInput& in) { return !estate(in); }

// E_INVALIDO as stored, with an empty field written as "N".
Value disabled(const Row& r, const ExportInput&) {
  const std::string v = r.text("E_INVALIDO");
  return v.empty() ? std::string("N") : v;
}
// Reads the row's own EBRASIL, not the registry's EXTERIOR that abroad() uses: only "N" gives "1",
// and blank or anything else gives "0".
Value lives_abroad(const Row& r, const ExportInput&) {
  return std::string(r.text("EBRASIL") == "N" ? "1" : "0");
}
// Abroad, the stored CODPAIS is written; in Brazil the code is always "105", whatever the row
// holds.
Value country(const Row& r, const ExportInput& in) {
  return abroad(in) ? r.text("CODPAIS") : std::string("105");
}
// Upper-cases TIPOEND byte by byte; the cast to unsigned char keeps bytes above 127 from reaching
// toupper as negative values, and bytes it does not map are left as they are.
Value street_kind(const Row& r, const ExportInput&) {
  std::string v = r.text("TIPOEND");
  for (char& c : v) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return v;
}

// Fields are read from the row write_taxpayer passes (the registry), except anoObito, which comes
// from the summary. Pairs such as cep/cepExt and ddd/ddi read the same field and differ only in
// their in_brazil/abroad predicate.
constexpr Attr kTaxpayer[] = {
    {"anoObito", Form::count, "ANOOBITO", nullptr, From::summary, estate},
    {"bairro", Form::clean, {}, first<"BAIRRO", 19>, From::row, in_brazil},
    {"bairroExt", Form::clean, {}, first<"BAIRRO", 19>, From::row, abroad},
    {"cep", Form::text, "CEP", nullptr, From::row, in_brazil},
    {"cepExt", Form::text, "CEP", nullptr, From::row, abroad},
    {"cidade", Form::clean, "MUNICIPIO"},
    {"codigoExterior", Form::text, "CODEMB", nullptr, From::row, abroad},
    {"complemento", Form::clean, "COMPLEM", nullptr, From::row, in_brazil},
    {"complementoExt", Form::clean, "COMPLEM", nullptr, From::row, abroad},
    {"cpfMeeiro", Form::cpf, "CPFCONJU", nullptr, From::row, estate},
    {"cpfProcurador", Form::text, "PROCBRASIL", nullptr, From::row, abroad},
    {"dataNascimento", Form::date, "NASCIMENTO"},
    {"ddd", Form::text, "DDDTEL", nullptr, From::row, in_brazil},
    {"ddi", Form::text, "DDDTEL", nullptr, From::row, abroad},
    {"deficiente", Form::text, {}, disabled},
    {"exterior", Form::literal, {}, lives_abroad},
    {"logradouro", Form::clean, "ENDERECO", nullptr, From::row, in_brazil},
    {"logradouroExt", Form::clean, "ENDERECO", nullptr, From::row, abroad},
    {"municipio", Form::text, "CODMUNI", nullptr, From::row, in_brazil},
    {"naturezaOcupacao", Form::clean, "CODAT"},
    {"nomePais", Form::text, "CODPAIS", nullptr, From::row, abroad},
    {"numero", Form::clean, "NUMERO", nullptr, From::row, in_brazil},
    {"numeroExt", Form::clean, "NUMERO", nullptr, From::row, abroad},
    {"ocupacaoPrincipal", Form::clean, "CDPRO"},
    {"pais", Form::text, {}, country},
    {"telefone", Form::text, "TELEFO", nullptr, From::row, in_brazil},
    {"telefoneExt", Form::text, "TELEFO", nullptr, From::row, abroad},
    {"tipoLogradouro", Form::clean, {}, street_kind, From::row, in_brazil},
    {"tituloEleitor", Form::text, "TITULO"},
    {"uf", Form::text, "UF", nullptr, From::row, in_brazil},
};

// Unlike the other flags, this writes an empty value rather than "0" when SAIUJUNT is not "S".
Value left_with(const Row& r, const ExportInput&) {
  return std::string(r.text("SAIUJUNT") == "S" ? "1" : "");
}

constexpr Attr kDependant[] = {
    {"codigo", Form::whole, "CODIDEPEN"},
    {"cpfDependente", Form::cpf, "CPFDEPEN"},
    {"dataNascimento", Form::full_date, "DATADEPEN"},
    {"indSaidaPaisMesmaData", Form::literal, {}, left_with},
    {"nome", Form::clean, "NOMEDEPEN"},
};

// "1" only for relation code 98, so the other codes the alimony list takes (97 and 99) are written
// as "0".
Value resident(const Row& r, const ExportInput&) {
  return std::string(r.number("CODIDEPEN") == Decimal(98) ? "1" : "0");
}

constexpr Attr kAlimony[] = {
    {"cpf", Form::cpf, "CPFDEPEN"},
    {"dtNascimento", Form::full_date, "DATADEPEN"},
    {"nome", Form::clean, "NOMEDEPEN"},
    {"residente", Form::literal, {}, resident},
};

constexpr Attr kHeir[] = {
    {"niHerdeiro", Form::text, "CPFHERDE"},
    {"nome", Form::clean, "NOMEDEPEN"},
};

// A spouse amount of the registry; 0 in an estate declaration.
template <FieldName F>
Value spouse(const Row& r, const ExportInput& in) {
  // Decimal() is zero, so in an estate declaration every spouse amount is written as 0,00 instead
  // of being left out.
  return estate(in) ? Decimal() : r.number(F.view());
}

// Zero for an estate, or when CPFCONJU is blank, does not parse or is not above zero. Otherwise
// the sum is base + exempt + exclusive + suspended − withheld; e.g. 1000 + 200 + 50 + 0 − 100 =
// 1150.
Value spouse_result(const Row& r, const ExportInput& in) {
  const auto cpf = Decimal::parse(r.text("CPFCONJU"));
  if (estate(in) || !cpf || !(*cpf > Decimal())) return Decimal();
  return r.number("I13_1C") + r.number("I13_2C") + r.number("I13_3C") + r.number("I13_5C") -
         r.number("I13_4C");
}

// Read from the registry row. In an estate the two identification attributes are dropped, while
// the amounts stay and become zero through spouse<> and spouse_result.
constexpr Attr kSpouse[] = {
    {"baseCalculoImposto", Form::money, {}, spouse<"I13_1C">},
    {"carneComImpComplementar", Form::literal, "0,00"},
    {"cpfConjuge", Form::text, "CPFCONJU", nullptr, From::row, not_estate},
    {"decEntregou", Form::text, "I9_6", nullptr, From::row, not_estate},
    {"impRetidoFonte", Form::money, {}, spouse<"I13_4C">},
    {"rendIsentoNaoTributaveis", Form::money, {}, spouse<"I13_2C">},
    {"rendPJExigibilidadeSuspensa", Form::money, {}, spouse<"I13_5C">},
    {"rendSujeitosTribExcl", Form::money, {}, spouse<"I13_3C">},
    {"resultado", Form::money, {}, spouse_result},
};

// Needs a CPFINVENT on the summary and DECSAIDA not "S". A departure declaration keeps its
// attorney in the same CPFINVENT/NOMINVENT/ENDINVENT fields (see kDeparture), so the estate
// attributes are kept out then.
bool has_administrator(const ExportInput& in) {
  return !in.summary().text("CPFINVENT").empty() && in.summary().text("DECSAIDA") != "S";
}

// Three-valued: "2" when MORTE2 is not "S"; otherwise "1" for a joint inventory (INVCONJ "S") or
// "0" when it is not joint.
Value both_died(const Row& r, const ExportInput&) {
  if (r.text("MORTE2") != "S") return std::string("2");
  return std::string(r.text("INVCONJ") == "S" ? "1" : "0");
}
Value judicial(const Row& r, const ExportInput&) {
  return std::string(r.text("DECJUDI") == "S" ? "1" : "0");
}

// Every attribute carries has_administrator, so without an administrator espolio is written with
// none of these.
constexpr Attr kEstate[] = {
    {"comarca", Form::clean, "COMARCA", nullptr, From::row, has_administrator},
    {"cpfConjugeCompanheiro", Form::text, "CPFCOMPA", nullptr, From::row, has_administrator},
    {"cpfInventariante", Form::text, "CPFINVENT", nullptr, From::row, has_administrator},
    {"dtDecisaoJud", Form::full_date, "DATAPARTI", nullptr, From::row, has_administrator},
    {"dtTransito", Form::full_date, "DATADECIS", nullptr, From::row, has_administrator},
    {"endInventariante", Form::clean, {}, first<"ENDINVENT", 70>, From::row, has_administrator},
    {"idVaraCivil", Form::clean, "VARACIVIL", nullptr, From::row, has_administrator},
    {"morteAmbosConjugesInventarioConjunto", Form::literal, {}, both_died, From::row,
     has_administrator},
    {"nomeConjugeCompanheiro", Form::clean, "NOMCOMPA", nullptr, From::row, has_administrator},
    {"nomeInventariante", Form::clean, "NOMINVENT", nullptr, From::row, has_administrator},
    {"numProcessoJudicial", Form::text, "NROPROCES", nullptr, From::row, has_administrator},
    {"tipoJudicial", Form::literal, {}, judicial, From::row, has_administrator},
    {"uf", Form::text, "UFPROCES", nullptr, From::row, has_administrator},
};

// Same condition as kEstate; uf reads UFPROCES, the same field espolio's uf uses.
constexpr Attr kDeed[] = {
    {"cnpjCartorio", Form::cnpj, "CNPJCARTO", nullptr, From::row, has_administrator},
    {"dataLavratura", Form::full_date, "DATALAVRA", nullptr, From::row, has_administrator},
    {"folhas", Form::count, "FOLHCARTO", nullptr, From::row, has_administrator},
    {"livro", Form::count, "LIVRCARTO", nullptr, From::row, has_administrator},
    {"municipio", Form::clean, "MUNICARTO", nullptr, From::row, has_administrator},
    {"nome", Form::clean, {}, first<"NOMECARTO", 60>, From::row, has_administrator},
    {"uf", Form::text, "UFPROCES", nullptr, From::row, has_administrator},
};

// Written with no conditions, from the same summary fields the estate's administrator uses, with
// DATADECIS as the date of resident status.
constexpr Attr kDeparture[] = {
    {"cpfProcurador", Form::text, "CPFINVENT"},
    {"dtCondicaoNaoResidente", Form::full_date, "DATASAIDA"},
    {"dtCondicaoResidente", Form::full_date, "DATADECIS"},
    {"endProcurador", Form::clean, {}, first<"ENDINVENT", 70>},
    {"nomeProcurador", Form::clean, "NOMINVENT"},
};

// A list of dependants-table rows: start tag with its item type, one closed item per row with
// a name and a relation code the list takes, then `end` as written.
void write_people_list(Writing& out, std::string_view element, std::string_view kind,
                       std::span<const Attr> attrs, bool (*takes)(int code),
                       std::string_view end) {
  write_list_start(out.w, element, kind, true);
  // Rows with no NOMEDEPEN are skipped before the code is looked at. A row whose code passes two
  // callers' predicates appears in both lists.
  for (const Row& r : out.in.rows(kDependants)) {
    if (r.text("NOMEDEPEN").empty() || !takes(static_cast<int>(r.number("CODIDEPEN").to_int())))
      continue;
    write_element(out.w, "item", attrs, r, out.in, false);
  }
  // The closing text is written verbatim, so each caller passes it exactly as it must appear,
  // spacing included.
  out.w.raw(end);
}

}  // namespace

void write_taxpayer(Writing& out) {
  write_element(out.w, "contribuinte", kTaxpayer, out.in.registry(), out.in, false);
}

// Code ranges: dependants take up to 97 and alimony recipients take 97 to 99, so a code-97 row is
// written in both lists; heirs (100 and up) are in neither.
void write_people(Writing& out) {
  write_people_list(out, "dependentes", "dependentes.Dependente", kDependant,
                    [](int code) { return code <= 97; }, "</dependentes>");
  write_people_list(out, "alimentandos", "alimentandos.Alimentando", kAlimony,
                    [](int code) { return code >= 97 && code <= 99; }, "</alimentandos>");
  // conjuge is always written, even in an estate, from the registry row.
  write_element(out.w, "conjuge", kSpouse, out.in.registry(), out.in, false);
}

void write_heirs(Writing& out) {
  write_people_list(out, "herdeiros", "herdeiros.Herdeiro", kHeir,
                    [](int code) { return code >= 100; }, " </herdeiros>");
}

void write_estate(Writing& out) {
  // The true leaves espolio open, so escrituracaoPublica below is written inside it; the end call
  // closes it.
  write_element(out.w, "espolio", kEstate, out.in.summary(), out.in, true);
  write_element(out.w, "escrituracaoPublica", kDeed, out.in.summary(), out.in, false);
  out.w.end("espolio");
}

void write_departure(Writing& out) {
  write_element(out.w, "saida", kDeparture, out.in.summary(), out.in, false);
}

// Each array is paired with the table its fields are checked against: the registry table (9) for
// contribuinte and conjuge, the summary (1) for the estate and departure arrays, and kDependants
// for the list items.
std::vector<SectionTable> people_tables() {
  return {{"contribuinte", 9, kTaxpayer}, {"dependentes", kDependants, kDependant},
          {"alimentandos", kDependants, kAlimony}, {"conjuge", 9, kSpouse},
          {"herdeiros", kDependants, kHeir},    {"espolio", 1, kEstate},
          {"escrituracaoPublica", 1, kDeed},     {"saida", 1, kDeparture}};
}

}  // namespace kx::exchange
