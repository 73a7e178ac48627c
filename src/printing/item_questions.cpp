/*
 * Asks the questions a print run needs before it starts, and the file-name prompts with their F1
 * pick lists. ask_item_questions reads QUEIMP, QUEPAG and QUEMOD and sends each item to its
 * helper: code range, status range, user, offset, letter or months. The answers land in
 * RunAnswers. Code ranges are also written to the session globals, so the next run offers them
 * again. read_numbers is the shared dialog for two-digit fields in a line of text, and ESCOLHE_MES
 * and ESCOLHE_COMO build month ranges on it. ask_file_name pairs a message-line prompt with an F1
 * list built by pick_file and file_names.
 */
#include "printing/item_questions.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/list_codes.h"
#include "os/error.h"
#include "os/folder.h"
#include "os/path.h"
#include "print/typed_name.h"
#include "store/folder.h"
#include "ui/colour.h"
#include "ui/form.h"
#include "ui/keys.h"
#include "ui/pick_list.h"

namespace kx::printing {
namespace {

// Field widths of the typed letter name, user name and responsible's name.
constexpr std::size_t kLetterWidth = 12, kUserWidth = 22, kResponsibleWidth = 40;

std::vector<std::string> lines(std::initializer_list<std::string_view> texts) {
  return {texts.begin(), texts.end()};
}

bool yes(entry::Session& s, std::initializer_list<std::string_view> texts) {
  // True only when the answer is exactly "S".
  return std::get<std::string>(s.messages.AVISOSN(lines(texts), 2)) == "S";
}

// The value must hold a Decimal; std::get throws std::bad_variant_access otherwise.
int integer(const ui::Value& v) { return static_cast<int>(std::get<Decimal>(v).to_int()); }

// One line of text with two-digit fields in its gaps, read in a dialog titled "Selecione".
// A field stands a blank after the word `after`, the first found past the field before it. A
// value accepted is stored at once, so the rule of a later field sees it; Esc puts back every
// value and gives false.
struct NumberField {
  int* value;
  std::string_view after;
  std::function<bool(int)> valid;  // empty: any value
};
bool read_numbers(entry::Session& s, std::string_view line, std::vector<NumberField> fields) {
  constexpr int kTop = 10, kLeft = 12;
  // The dialog is the text's length plus 3 wide. Example: a 25-character line gives columns 12 to
  // 40.
  const int right = kLeft + static_cast<int>(line.size()) + 3;
  s.frame.LDLGSHOW(kTop, kLeft, kTop + 2, right, "Selecione").sbDraw({});
  const unsigned char attr = ui::standard_colour(s.colours.CORNORM);
  s.screen.write(kTop + 1, kLeft + 2, line, attr);
  std::vector<ui::Value> values;
  std::vector<int> before;
  values.reserve(fields.size());
  for (const NumberField& f : fields) {
    values.emplace_back(Decimal(*f.value));
    // before keeps the entry values so that Esc can restore them, even after a rule has stored a
    // new one.
    before.push_back(*f.value);
  }
  ui::Form form(s.frame);
  std::size_t at = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // Each word must occur in line at or after the previous field's position. Example, "Do status
    // ao status   ": "status" is at 3, so at = 3+6+1 = 10. The search from 10 finds "status" at
    // 16, so at = 23.
    at = line.find(fields[i].after, at) + fields[i].after.size() + 1;
    ui::Value& v = values[i];
    const NumberField& field = fields[i];
    // values is complete before any field takes its address, so the captured references stay
    // valid. The rule stores an accepted value at once, which is how STAT_FINAL's rule sees the
    // new STAT_INIC.
    form.add({kTop + 1, kLeft + 2 + static_cast<int>(at), &v, "@z 99", {}, [&s, &v, &field] {
                if (field.valid && !field.valid(integer(v))) {
                  s.messages.BEEP_ERRO();
                  return false;
                }
                *field.value = integer(v);
                return true;
              }});
  }
  form.display();
  // Only Esc abandons the dialog; any other key that ends the form counts as accepted.
  const bool read = form.read() != ui::key::kEsc;
  s.frame.LDLGCLOSE();
  for (std::size_t i = 0; i < fields.size(); ++i)
    *fields[i].value = read ? integer(values[i]) : before[i];
  return read;
}

// QUEPAG 7 and 8: everything, or only the codes of a range, offered as last answered.
void ask_code_range(entry::Session& s, RunAnswers& a) {
  print::PageSelection& p = a.choices.pages;
  store::Globals& g = s.globals;
  // The range starts from the last one answered, which is kept in the globals.
  p.NDESINI = g.NDESINI;
  p.NDESFIM = g.NDESFIM;
  if (a.choices.QUEPAG == 7) {
    p.CSOPAG = yes(s, {" Sim - Imprime os Isentos/Trib Exclus. e Pagamentos "_cp,
                       " Não - Imprime só Pagamentos podendo ser selecionado"_cp});
    // The result is ignored: after Esc read_numbers has restored the old codes, and those are
    // stored back.
    if (!p.CSOPAG)
      read_numbers(s, "Imprime os pagamentos do código    ao código   "_cp,
                   {{&p.NDESINI, "código"_cp, {}}, {&p.NDESFIM, "código"_cp, {}}});
    g.NDESINI = p.NDESINI;
    g.NDESFIM = p.NDESFIM;
    return;
  }
  // QUEPAG 8 (assets): "Sim" prints every asset and returns before the globals are touched, so
  // they keep the earlier range.
  p.CSOPAG = yes(s, {" Sim - Imprime todos os bens       ", " Não - Imprime só determinados bens"_cp});
  if (p.CSOPAG) return;
  // Only codes that have a description in the asset code list are accepted; any other code beeps
  // and is refused.
  const auto known = [&s](int code) {
    return declaration::code_description(s, declaration::kAssetCodes, Decimal(code)).has_value();
  };
  read_numbers(s, "Imprime os Bens do código    ao código   "_cp,
               {{&p.NDESINI, "código"_cp, known}, {&p.NDESFIM, "código"_cp, known}});
  g.NDESINI = p.NDESINI;
  g.NDESFIM = p.NDESFIM;
}

// Item 9: every status, or a range of them. False after Esc.
bool ask_status_range(entry::Session& s, RunAnswers& a) {
  const int choice = s.messages.MSGALERT(lines({"Imprimir as anotações dos contribuintes"_cp}),
                                         {"Todos os status", "Faixa de status"}, "", "Selecione");
  // MSGALERT gives 0 for Esc, 1 for every status and 2 for a range.
  if (choice == 0) return false;
  a.status_range = choice == 2;
  if (!a.status_range) return true;
  // Example: a first value of 5 makes a second value of 3 fail its rule, so it is refused with a
  // beep. A first value of 0 is refused by v >= 1.
  return read_numbers(s, "Do status    ao status   ",
                      {{&a.STAT_INIC, "status", [](int v) { return v >= 1; }},
                       {&a.STAT_FINAL, "status", [&a](int v) { return v >= a.STAT_INIC; }}});
}

// Item 15: every user, or the one named.
bool ask_user(entry::Session& s, RunAnswers& a) {
  a.user.clear();
  if (yes(s, {"Relatório de todos usuários?"_cp})) return true;
  // A field of 22 blanks with picture "@!". A blank answer trims to "", which leaves the report
  // for every user.
  ui::Value name = std::string(kUserWidth, ' ');
  ui::MensArgs args;
  args.var = &name;
  args.picture = "@!";
  args.col = 'C';
  s.messages.MENS(4, "Informe o nome do Usuário:"_cp, args);
  a.user = std::string(text::trim(std::get<std::string>(name)));
  return true;
}

// Item 5 on pre-printed slips: the vertical offset.
void ask_offset(entry::Session& s, RunAnswers& a) {
  ui::Value offset = Decimal(a.NDESLOC);
  ui::MensArgs args;
  args.var = &offset;
  args.picture = "@z 99";
  args.col = 'C';
  s.messages.MENS(4, "Informe deslocamento vertical: ", args);
  // Whatever the prompt leaves in the field replaces the earlier offset, so 0 is a valid answer.
  a.NDESLOC = integer(offset);
}

// A one-field prompt on the message line; false when it was left with Esc.
bool read_text(entry::Session& s, std::string_view prompt, ui::MensArgs& args) {
  bool accepted = false;
  // This replaces any valid rule the caller set. accepted turns true only through this rule, which
  // accepts every value.
  args.valid = [&accepted](const ui::Value&) { return accepted = true; };
  s.messages.MENS(4, prompt, args);
  return accepted;
}

void tell(entry::Session& s, std::string_view text) { s.messages.tell({std::string(text)}); }

// ESCOLHE_MES: all months (1), one month (2) or a range (3); 0 after Esc.
int ESCOLHE_MES(entry::Session& s, MonthRange& r) {
  const int choice = s.messages.MSGALERT({"Imprimir"}, lines({"Todos os meses", "Somente o Mês"_cp,
                                                              "Faixa de meses"}),
                                         "", "Selecione");
  // Shared by the single month and by the first month of a range.
  const auto month = [](int v) { return v >= 1 && v <= 12; };
  switch (choice) {
    case 1:
      r.MES_INIC = 1;
      r.MES_FINAL = 12;
      return choice;
    case 2:
      if (!read_numbers(s, "Somente o Mês    "_cp, {{&r.MES_INIC, "Mês"_cp, month}})) return 0;
      // A single month is stored as a range of one, e.g. 5..5.
      r.MES_FINAL = r.MES_INIC;
      return choice;
    case 3:
      // The second rule reads r.MES_INIC, which the first field has already stored. Example: start
      // 4, then end 2 is refused and end 12 is accepted.
      return read_numbers(s, "Faixa de meses do mês    ao    "_cp,
                          {{&r.MES_INIC, "mês"_cp, month},
                           {&r.MES_FINAL, "ao", [&r](int v) { return v >= r.MES_INIC && v <= 12; }}})
                 ? choice
                 : 0;
    default:
      return 0;
  }
}

std::vector<std::string> file_names(const NamePrompt& p) {
  std::vector<std::string> names;
  // An unreadable folder is swallowed and gives an empty list, which then becomes nine blank rows.
  try {
    for (const os::FolderEntry& e : os::list_folder(store::fs_path(p.folder), p.pattern)) {
      if (e.folder) continue;
      std::string name = e.name;
      // Example: "CLIENTES.GRP" with strip ".grp" gives "CLIENTES". A name that is only ".grp" is
      // kept whole, because it must be longer than the suffix.
      if (!p.strip.empty() && name.size() > p.strip.size() &&
          text::iequals(std::string_view(name).substr(name.size() - p.strip.size()), p.strip))
        name.resize(name.size() - p.strip.size());
      names.push_back(name);
    }
  } catch (const os::Error&) {
  }
  // A list of fewer than eight names is filled to nine rows with blank ones.
  if (names.size() < 8) names.resize(9);
  return names;
}

// The files of the prompt's folder in a nine-row list; "" after Esc or on a blank row.
std::string pick_file(entry::Session& s, const NamePrompt& p) {
  std::vector<std::string> names = file_names(p);
  const int width = static_cast<int>(p.width);
  // Each row is padded or cut to exactly the prompt's width so that it fits the list box.
  for (std::string& n : names) n = text::pad_right(n, p.width).substr(0, p.width);
  s.frame.LDLGSHOW(p.list_row, p.list_col, p.list_row + 10, p.list_col + width + 1, "Seleçao"_cp);
  ui::PickList list(s.screen, {p.list_row + 1, p.list_col + 1, p.list_row + 9, p.list_col + width},
                    names, ui::standard_colour(s.colours.CORNORM),
                    ui::standard_colour(s.colours.CORSELE));
  const int chosen = list.run();
  s.frame.LDLGCLOSE();
  // run gives 0 after Esc and otherwise a 1-based row. A blank filler row trims to "".
  if (chosen == 0) return {};
  return std::string(text::trim(names[static_cast<std::size_t>(chosen - 1)]));
}

}  // namespace

std::optional<std::string> ask_file_name(entry::Session& s, const NamePrompt& p) {
  ui::Value name = std::string(p.width, ' ');
  ui::KeyScope keys(s.frame.keys());
  // F1 opens the list while the prompt is read. The name chosen replaces the field being edited,
  // upper-cased when p.upper is set, and nothing happens when no field is being edited.
  keys.set(ui::key::f(1), [&] {
    const std::string chosen = pick_file(s, p);
    if (chosen.empty()) return;
    if (ui::ClipboardField* field = s.frame.editing())
      field->assign(text::pad_right(p.upper ? cp850::upper(chosen) : chosen, p.width));
  });
  ui::MensArgs args;
  args.var = &name;
  args.picture = p.upper ? "@K!" : "@K";
  args.col = 'C';
  if (!read_text(s, p.prompt, args)) return std::nullopt;
  // Trailing and leading blanks go, so a blank answer comes back as "" rather than nullopt.
  return std::string(text::trim(std::get<std::string>(name)));
}

bool ESCOLHE_COMO(entry::Session& s, int kind, MonthRange& range) {
  // Works on a copy, which is assigned back only at the end, so Esc leaves range as it was.
  MonthRange r = range;
  const int choice = ESCOLHE_MES(s, r);
  if (choice == 0) return false;
  // A page per month is asked only when more than one month may print (choices 1 and 3).
  if (choice != 2)
    r.AVANCA_PAG = yes(s, {"Avança página em cada mês ?"_cp});
  // The carried balance is asked only when the range starts after January. Otherwise CALC_SALD
  // keeps the value range came in with.
  if (r.MES_INIC != 1) r.CALC_SALD = yes(s, {"Calcula e Imprime saldo anterior ?"});
  if (kind == 2) r.IMPR_RESU = yes(s, {"Deseja imprimir o Resumo de Todos os meses?"});
  range = r;
  return true;
}

std::optional<std::string> PEGA_CARTA(entry::Session& s) {
  // The F1 hint fills row 24, padded to 79 columns.
  s.messages.AVISO(text::pad_right("Tecle F1 para ver as cartas disponíveis"_cp, 79), 24);
  const std::optional<std::string> typed =
      ask_file_name(s, {"Nome da Carta:", kLetterWidth, true, s.globals.ARQDEF, "*.txt", "", 8, 55});
  if (!typed || typed->empty()) return std::nullopt;
  if (const auto refusal = print::name_refusal(*typed, kLetterWidth)) {
    tell(s, *refusal);
    return std::nullopt;
  }
  std::string name = *typed;
  // Example: "AVISO" becomes "AVISO.TXT"; "AVISO.DOC" stays as typed.
  if (name.find('.') == std::string::npos) name += ".TXT";
  // The check ignores case, but the name returned is the one typed.
  if (!os::find_nocase(store::fs_path(store::in_folder(s.globals.ARQDEF, name)))) {
    tell(s, "Carta não encontrada!"_cp);
    return std::nullopt;
  }
  return name;
}

bool ask_responsible(entry::Session& s, std::string& CNOMERES) {
  // A name already given skips the prompt; a blank answer asks again until a name or Esc.
  while (text::is_blank(CNOMERES)) {
    ui::Value name = std::string(kResponsibleWidth, ' ');
    ui::MensArgs args;
    args.var = &name;
    args.col = 'C';
    if (!read_text(s, "Informe nome do Responsavel: ", args)) return false;
    CNOMERES = std::string(text::trim(std::get<std::string>(name)));
  }
  return true;
}

bool ask_item_questions(entry::Session& s, RunAnswers& a, std::optional<Individual> individual) {
  const RunChoices& c = a.choices;
  // Code ranges apply to items 1 and 2 when printing payments (QUEPAG 7) or assets (QUEPAG 8).
  if ((c.QUEIMP == 1 || c.QUEIMP == 2) && (c.QUEPAG == 7 || c.QUEPAG == 8)) ask_code_range(s, a);
  if ((c.QUEIMP == 1 || c.QUEIMP == 2) && c.QUEPAG == 6) {
    const std::string choice = std::get<std::string>(
        s.messages.AVISOSN(lines({"(1) - Imprime só as Receitas           "_cp,
                            "(2) - Imprime só as despesas do L.Caixa"_cp,
                            "(3) - Imprime Receitas e as Despesas"}),
                           5));
    // The first character's digit becomes the choice, e.g. "2" gives 2; an empty answer means both
    // (3).
    a.choices.pages.page17 = choice.empty() ? 3 : choice[0] - '0';
  }
  switch (c.QUEIMP) {
    case 3:
      // A run of several taxpayers has no individual and skips the rural check.
      if (individual && !individual->TEMRURAL) {
        tell(s, "Contribuinte sem atividade rural");
        return false;
      }
      return true;
    case 4:
      if (individual && !individual->TEMRURAL) {
        tell(s, "Sem atividade rural para o Livro caixa");
        return false;
      }
      // The month range is reset to the whole year, with a new page per month, before each ask.
      a.months = {1, 12, true, false, false};
      return ESCOLHE_COMO(s, 2, a.months);
    case 10:
      a.months = {1, 12, true, false, false};
      return ESCOLHE_COMO(s, 1, a.months);
    case 5:
      // The offset is asked only for pre-printed slips (QUEMOD 3).
      if (c.QUEMOD == 3) ask_offset(s, a);
      return true;
    case 8:
      if (const auto letter = PEGA_CARTA(s)) {
        a.letter = *letter;
        return true;
      }
      return false;
    case 9: return ask_status_range(s, a);
    case 15: return ask_user(s, a);
    default: return true;
  }
}

}  // namespace kx::printing
