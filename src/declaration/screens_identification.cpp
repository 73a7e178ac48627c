// Screens 6 (identification) and 11 (status and notes).
#include "base/cp850.h"
#include "base/text.h"
#include "declaration/lookup_lists.h"
#include "declaration/lookup_run.h"
#include "declaration/screens.h"
#include "declaration/taxpayer_age.h"
#include "store/access.h"
#include "ui/identifiers.h"
#include "ui/keys.h"

namespace kx::declaration {
namespace {

namespace key = ui::key;
using entry::FormId;

// Workspace reference tables, each opened through store::ABERTURA before it is read.
constexpr int kBanksTable = 55, kOccupationsTable = 58, kNaturesTable = 59, kCountriesTable = 60,
              kEmbassiesTable = 61, kTownsTable = 64, kStreetTypesTable = 65;

std::string field_text(const dbf::RecordView& row, std::string_view name) {
  // Only trailing spaces are removed, so leading spaces of a code stay part of the comparison.
  return std::string(text::rtrim(row.text(*row.schema().find(name))));
}

}  // namespace

void DeclarationScreens::show_age() {
  // A missing years or months part of the age is shown as 0.
  const Age age = DIZANOS(v().date("NASCIMENTO"), s_.clock.today());
  set("ANOS", Decimal(age.years.value_or(0)));
  set("MESES", Decimal(age.months.value_or(0)));
}

// The names of the country and the embassy of an address abroad.
void DeclarationScreens::show_place_names() {
  store::Access a = s_.access();
  // Both names end empty when their code is blank, the table cannot be opened or the code is not
  // found.
  std::string country, embassy;
  if (!text("CODPAIS").empty() && store::ABERTURA(a, kCountriesTable)) {
    dbf::Table& t = s_.workspace.table(kCountriesTable);
    t.set_order(1);
    // The country name is cut to 40 characters.
    if (t.seek(text("CODPAIS"))) country = text::rtrim(t.get_text("NOMPAIS")).substr(0, 40);
  }
  if (!text("CODEMB").empty() && store::ABERTURA(a, kEmbassiesTable)) {
    dbf::Table& t = s_.workspace.table(kEmbassiesTable);
    t.set_order(1);
    if (t.seek(text("CODEMB")))
      embassy = std::string(text::rtrim(t.get_text("NM_CIDADE"))) + ", " +
                std::string(text::rtrim(t.get_text("NM_PAIS"))) + ", " +
                std::string(text::rtrim(t.get_text("NM_REP")));
  }
  set("NOMPAIS", country);
  set("EMBAIXADA", embassy);
}

int DeclarationScreens::identification() {
  legend(11);
  // When either flag is blank, both are reset to an address in Brazil.
  if (text("EBRASIL").empty() || text("EXTERIOR").empty()) {
    set("EBRASIL", std::string("S"));
    set("EXTERIOR", std::string("N"));
  }
  auto f = form(FormId::identification);
  Showing showing(*this, f);
  show_age();
  show_place_names();
  f.draw();
  f.show();
  for (;;) {
    const int end = ending(f.read());
    // Keys that do not end the screen keep the form reading.
    if (!end) continue;
    if (end == key::kEsc) {
      // On leaving with Esc, a taxpayer with rural activity and no ATV_BRASIL gets "S" stored in
      // the registry.
      if (text("TEMRURAL") == "S" && text("ATV_BRASIL").empty()) {
        set("ATV_BRASIL", std::string("S"));
        d().store_registry();
      }
      editor_.state().ULTTECLA = key::kEsc;
    }
    return end;
  }
}

int DeclarationScreens::status_notes() {
  legend(20);
  auto f = form(FormId::status_notes);
  Showing showing(*this, f);
  f.draw();
  // The notes area lies inside the form's window, from its 7th to its 21st row and one column in
  // from each side.
  const ui::Rect notes{f.form().window.top + 7, f.form().window.left + 1,
                       f.form().window.top + 21, f.form().window.right - 1};
  list(11, notes, true);
  VE_STAT(*lookup_, static_cast<int>(number("ESTATUS").to_int()), 2);
  f.show();
  for (;;) {
    const int k = f.read();
    // Esc or leaving still moves on to the notes list, with TELA set to 0; Enter or Tab moves on
    // to it as well, and any other ending key leaves at once.
    if (editor_.leaving() || k == key::kEsc) {
      editor_.state().TELA = 0;
      break;
    }
    if (k == key::kEnter || k == key::kTab) break;
    if (const int end = ending(k)) return end;
  }
  editor_.forget_screen();
  legend(18);
  const int k = list(11, notes);
  if (editor_.leaving() || k == key::kEsc) editor_.state().TELA = 0;
  return ending(k) ? ending(k) : key::kEsc;
}

// The code or description of `f` sought in a reference table (in order `order`, by `key`): an
// exact hit, or with `nearest` the first entry that begins with it, gives the declaration values
// their fields; otherwise the field's lookup list is opened.
bool DeclarationScreens::code_lookup(const Field& f, int table, int order, std::string_view key,
                                     bool nearest, Copies copies) {
  store::Access a = s_.access();
  if (!key.empty() && store::ABERTURA(a, table)) {
    dbf::Table& t = s_.workspace.table(table);
    t.set_order(order);
    if (t.seek(key, nearest ? dbf::SeekMode::prefix : dbf::SeekMode::exact)) {
      // Each pair copies a table field, right-trimmed, into a declaration value named by the first
      // member.
      for (const auto& [value, field] : copies) set(value, std::string(text::rtrim(t.get_text(field))));
      return true;
    }
  }
  // A blank key, a table that cannot be opened or a miss opens the field's list; the rule accepts
  // either way.
  if (const auto choice = lookup_->GERAL(request(f))) set(f.name, choice->value);
  return true;
}

// VEESTADO kind 1: the municipality of the taxpayer's address.
bool DeclarationScreens::town(const Field& f) {
  // An address abroad has no municipality to check.
  if (text("EBRASIL") != "S") return true;
  const std::string state = text("UF");
  const ListDef& towns = *find_list("M->MUNICIPIO");
  auto of_state = [](std::string state_code) {
    return [state_code](const dbf::RecordView& row) {
      return field_text(row, "UNIFED") == state_code;
    };
  };
  // Without a valid state, the list shows the rows that have no state, so choosing one fills
  // M->UF; TEMHLP is set only around that run.
  if (!is_state_code(state)) {
    // The list of the states (the rows without a state); a state row chosen gives its code.
    lookup_->QUALHLP = "M->MUNICIPIO";
    lookup_->TEMHLP = true;
    LookupRequest req = request(f);
    req.field = "M->UF";
    run_list(*lookup_, towns, req, of_state(""));
    lookup_->TEMHLP = false;
    return true;
  }
  set("CODPAIS", std::string());
  set("CODEMB", std::string());
  // A Brazilian address clears the country and embassy codes first, then compares names in upper
  // case.
  const std::string typed = cp850::upper(text("MUNICIPIO"));
  std::optional<std::pair<std::string, std::string>> hit;
  store::Access a = s_.access();
  if (!typed.empty() && store::ABERTURA(a, kTownsTable)) {
    s_.workspace.table(kTownsTable).scan([&](uint32_t, const dbf::RecordView& row) {
      if (field_text(row, "UNIFED") != state) return true;
      const std::string name = field_text(row, "NOMEMUNI");
      const std::string upper = cp850::upper(name);
      // The first name that begins with the typed text is kept; an exact match replaces it and
      // stops the scan. Typing "SAO" with "SAO PAULO" ahead of "SAO" ends on "SAO".
      if (upper == typed || (!hit && upper.rfind(typed, 0) == 0))
        hit = std::pair{name, field_text(row, "NROMUNI")};
      return upper != typed;
    });
  }
  if (hit) {
    set("MUNICIPIO", hit->first);
    set("CODMUNI", hit->second);
    return true;
  }
  // Without a hit, the list opens on the towns of this state, starting from what was typed.
  LookupRequest req = request(f);
  req.field = "M->MUNICIPIO";
  req.value = *v().find("MUNICIPIO");
  run_list(*lookup_, towns, req, of_state(state));
  return true;
}

bool DeclarationScreens::identification_rule(Rule r, Phase p, const Field& f) {
  const std::string answer = typed(f);
  switch (r) {
    case Rule::temrural:
      // Not asked again while another screen has been requested.
      if (editor_.screen_asked()) return true;
      if (!yes_no(f, true)) return false;
      if (answer == "N") set("ATV_BRASIL", std::string());
      return true;
    case Rule::has_rural:
      return text("TEMRURAL") == "S";
    case Rule::atv_brasil:
      if (!yes_no_words("ATV_BRASIL", "")) return false;
      // Keeping the current value needs no change; otherwise a protected status or a failed switch
      // restores the current value and keeps the field.
      if (answer == d().country()) return true;
      if (editor_.protected_status()) {
        editor_.protection_message();
        set("ATV_BRASIL", d().country());
        return false;
      }
      if (!d().switch_rural(answer)) {
        refuse({d().reason()});
        set("ATV_BRASIL", d().country());
        return false;
      }
      calc();
      return true;
    case Rule::birth:
      show_age();
      return true;
    case Rule::not_final_estate:
      return text("DECFINAL") != "S";
    case Rule::retifica:
      if (!yes_no(f, true)) return false;
      // Answering "S" moves a receipt number from RECIBOATU into NRORECIBO and clears RECIBOATU.
      if (answer == "S" && !text("RECIBOATU").empty()) {
        set("NRORECIBO", v().text("RECIBOATU"));
        set("RECIBOATU", std::string());
      }
      return true;
    case Rule::rectifying:
      return text("RETIFICA") == "S";
    case Rule::receipt:
    case Rule::receipt_previous: {
      const std::optional<std::string> number = ui::check_receipt(v().text(f.name));
      // The checked receipt number is stored back in place of what was typed.
      if (!number) return refuse({std::string("Número do recibo inválido"_cp)});
      set(f.name, *number);
      return true;
    }
    case Rule::debitaut_enabled: {
      const int quotas = static_cast<int>(number("QTD_QUOTA").to_int());
      // Automatic debit needs at least one quota, and after the fixed cutoff in the code more than
      // one; when disabled the answer is cleared.
      const bool enabled =
          quotas > 0 && (s_.clock.today() < *Date::from_ymd(2015, 4, 1) || quotas > 1);
      if (!enabled) set("DEBITAUT", std::string());
      return enabled;
    }
    case Rule::bank: {
      if (answer.empty()) return true;
      // With automatic debit of a tax due, the bank's row must also have OK equal to "S".
      const bool debit = number("I13_36") > 0 && text("DEBITAUT") == "S";
      bool found = false;
      store::Access a = s_.access();
      if (store::ABERTURA(a, kBanksTable)) {
        dbf::Table& t = s_.workspace.table(kBanksTable);
        t.set_order(1);
        found = t.seek(answer) && (!debit || text::trim(t.get_text("OK")) == "S");
      }
      if (found) return true;
      s_.messages.AVISOSN(
          {std::string("A maioria dos bancos estão autorizados a receber os depósitos "_cp),
           std::string("da restituição, porém para o débito automático são poucos. "_cp),
           std::string("A lista mostrada a seguir Ú a mesma do programa Receita Federal. "_cp),
           std::string("Se o código do banco não estiver nessa relação não será aceito "_cp),
           std::string("quando for enviado para o programa da receita.          "_cp)},
          0);
      // A bank that is not found is still accepted after the notice if nothing is chosen from the
      // list.
      if (const auto choice = lookup_->GERAL(request(f))) set(f.name, choice->value);
      return true;
    }
    case Rule::address_flag:
      // The other address flag is set to the opposite, e.g. EBRASIL "S" sets EXTERIOR "N".
      if (!yes_no_words(f.name, "")) return false;
      set(f.name == "EBRASIL" ? "EXTERIOR" : "EBRASIL", std::string(answer == "S" ? "N" : "S"));
      return true;
    case Rule::address_abroad:
      return text("EBRASIL") != "S";
    case Rule::address_brazil:
      return text("EBRASIL") == "S";
    case Rule::proxy_cpf:
      return cpf_rule("PROCBRASIL", true);
    case Rule::street_type:
      // In the enable phase the field is skipped for an address abroad.
      if (p == Phase::enable) return text("EXTERIOR") != "S";
      if (answer.empty()) return true;
      return code_lookup(f, kStreetTypesTable, 1, cp850::upper(answer), true,
                         {{"TIPOEND", "NOMELOGRA"}});
    case Rule::town:
      return town(f);
    case Rule::country:
      code_lookup(f, kCountriesTable, 1, answer, false, {{"CODPAIS", "CODPAIS"}});
      // With no embassy code yet, the embassy list opens through a copy of the field renamed
      // CODEMB.
      if (text("CODEMB").empty()) {
        Field embassy = f;
        embassy.name = "CODEMB";
        if (const auto choice = lookup_->GERAL(request(embassy))) set("CODEMB", choice->value);
      }
      show_place_names();
      return true;
    case Rule::embassy:
      code_lookup(f, kEmbassiesTable, 1, answer, false, {{"CODEMB", "CD_EX"}});
      show_place_names();
      return true;
    case Rule::nature:
    case Rule::nature_description:
      // Order 1 seeks by code and order 2 by description; both fields are copied on a hit.
      code_lookup(f, kNaturesTable, r == Rule::nature ? 1 : 2, cp850::upper(answer), false,
                  {{"CODAT", "CODAT"}, {"DESCRAT", "DESCRAT"}});
      if (text("CODAT").empty()) set("DESCRAT", std::string());
      // CODAT 81 clears the occupation and shows a notice.
      if (text("CODAT") == "81") {
        s_.messages.AVISOSN({std::string("O código "_cp) + text("CODAT") +
                             std::string(" não tem a ocupação principal"_cp)},
                            0);
        set("CDPRO", std::string());
        set("OCUPACAO", std::string());
      }
      return true;
    case Rule::nature_empty:
      return text("CODAT").empty();
    case Rule::occupation:
    case Rule::occupation_description:
      // A blank occupation code is accepted; a description is sought by prefix.
      if (answer.empty() && r == Rule::occupation) return true;
      code_lookup(f, kOccupationsTable, r == Rule::occupation ? 1 : 2, cp850::upper(answer), true,
                  {{"CDPRO", "CDPRO"}, {"OCUPACAO", "OCUPACAO"}});
      if (text("CDPRO").empty()) set("OCUPACAO", std::string());
      return true;
    case Rule::occupation_enabled:
      // CODAT 81 clears the occupation and disables its fields; otherwise they are enabled unless
      // DECFINAL is "S".
      if (text("CODAT") == "81") {
        set("CDPRO", std::string());
        set("OCUPACAO", std::string());
        return false;
      }
      return text("DECFINAL") != "S";
    case Rule::occupation_description_enabled:
      return text("CODAT") != "81" && text("CDPRO").empty();
    case Rule::status: {
      const StatusCheck c =
          VE_STAT(*lookup_, static_cast<int>(number("ESTATUS").to_int()), 1, request(f));
      // The status changes only when one is chosen.
      if (c.chosen) set("ESTATUS", c.chosen->value);
      return true;
    }
    default:
      return true;
  }
}

}  // namespace kx::declaration
