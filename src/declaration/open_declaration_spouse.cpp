// INFO_CONJU, at the load of a declaration that fetches its spouse's values (I9_4 "S") and as the
// rule of the spouse form: the spouse's declaration is found in the folder recorded in DIRCONJU,
// in the current one, else in the other folders of the folder list, and its values computed
// afresh are taken.
#include <algorithm>
#include <filesystem>

#include "base/cp850.h"
#include "base/text.h"
#include "declaration/command_environment.h"
#include "declaration/folder_search.h"
#include "declaration/open_declaration.h"
#include "declaration/tax_adapter.h"
#include "declaration/work_folder.h"
#include "declaration/write_back.h"
#include "os/path.h"
#include "store/folder.h"

namespace kx::declaration {

namespace {

bool has_registry(const std::string& path) {
  return os::find_nocase(os::join_path(path, store::declaration_table_name(9) + ".DBF"))
      .has_value();
}

}  // namespace

bool OpenDeclaration::INFO_CONJU() {
  auto clear_values = [this] {
    for (const char* name : {"I13_1C", "I13_2C", "I13_3C", "I13_4C", "I13_5C", "I9_2", "I9_3",
                             "I13_43"})
      if (values_.has(name)) values_.set(name, Decimal());
  };
  const std::string spouse(text::trim(values_.text("CPFCONJU")));
  const bool fetch = text::trim(values_.text("I9_4")) == "S";
  const bool typed = text::trim(values_.text("I9_5")) == "S";
  if (spouse.empty() || spouse == cpf_ || (!fetch && !typed)) {
    clear_values();
    values_.set("I9_4", std::string("N"));
    return false;
  }
  if (typed) {
    if (!fetch) return true;
    values_.set("I9_5", std::string("N"));
    clear_values();
  }
  // The folder recorded, this one, then the other folders of the list: a spouse moved from the
  // folder recorded into this one is found here.
  const std::string& current = a_.settings.LOCARQ;
  std::vector<std::string> candidates = {std::string(text::trim(values_.text("DIRCONJU"))),
                                         current};
  for (std::string& f : listed_folders(a_)) candidates.push_back(std::move(f));
  std::vector<std::string> folders;
  for (const std::string& f : candidates)
    if (!f.empty() && std::none_of(folders.begin(), folders.end(), [&](const std::string& seen) {
          return store::same_folder(f, seen);
        }))
      folders.push_back(f);

  const tax::Context context = tax_context({a_.clock, detail::folder_path(a_.settings.ARQDEF)});
  for (const std::string& folder : folders) {
    const std::string path = detail::folder_path(folder);
    if (!has_registry(path)) continue;
    try {
      WorkFolder spouse_folder(path, WorkFolder::Use::write, a_.clock);
      if (!spouse_folder.seek_registry(spouse)) continue;
      FolderRows rows(spouse_folder, spouse);
      std::optional<tax::SpouseFetch> fetched = fetch_spouse(rows, context);
      if (fetched && fetched->outcome == tax::SpouseTake::ask)
        fetched = fetch_spouse(rows, context, a_.op.ask(fetched->lines));
      if (!fetched) continue;
      switch (fetched->outcome) {
        case tax::SpouseTake::taken: {
          const tax::SpouseValues& v = fetched->values;
          values_.set("CONJPAD", v.CONJPAD);
          values_.set("I13_1C", v.I13_1C);
          values_.set("I13_2C", v.I13_2C);
          values_.set("I13_3C", v.I13_3C);
          values_.set("I13_4C", v.I13_4C);
          values_.set("I13_5C", v.I13_5C);
          values_.set("I9_2", v.I9_2);
          values_.set("I9_3", v.I9_3);
          break;
        }
        case tax::SpouseTake::not_defined:
          a_.op.message_box(fetched->lines);
          clear_values();
          break;
        default:  // refused: this declaration keeps no spouse values
          values_.set("I9_5", std::string("N"));
          clear_values();
          values_.set("I9_4", std::string("N"));
          values_.set("I9_6", std::string("S"));
          return false;
      }
      if (store::same_folder(folder, current)) {
        values_.set("DIRCONJU", std::string());
      } else {
        values_.set("DIRCONJU", folder);
        try {  // only a shortcut for the spouse's own search: a row held elsewhere keeps it
          rows.store({{9, {{"DIRCONJU", std::string(text::rtrim(current))}}}});
        } catch (const StoreError&) {
        }
      }
      return true;
    } catch (const StoreError& e) {
      a_.op.message_box({e.what()});
      values_.set("I9_4", std::string("N"));
      values_.set("I9_6", std::string("S"));
      return false;
    } catch (const dbf::TableError& e) {
      a_.op.message_box({e.what()});
      return false;
    } catch (const FolderError&) {
      continue;
    }
  }
  a_.op.message_box(
      {std::string("ATENÇÃO!CPF do conjuge não foi localizado nenhuma pasta."_cp)});
  return false;
}

}  // namespace kx::declaration
