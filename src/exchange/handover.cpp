/*
 * Writes prepared declarations into the official program's data folder and keeps its index in
 * step. prepare_hand_over builds each HandOver from the export input: the file bytes, the warnings
 * and the identification attributes. hand_over writes the files one by one, collecting an index
 * item for each one written and message lines for each one that failed. Only then does it take
 * IndexLock, read the index, merge the items through updated_index and replace the index once.
 * Every failure reaches the caller as HandoverError lines, either per declaration or thrown for
 * the whole batch.
 */
#include "exchange/handover.h"

#include <utility>

#include "exchange/handover_files.h"
#include "exchange/index_file.h"
#include "exchange/value_forms.h"
#include "os/error.h"
#include "os/folder.h"
#include "os/path.h"
#include "os/replace.h"

namespace kx::exchange {

// what() is the first line, or an empty string when there are none.
HandoverError::HandoverError(std::vector<std::string> lines)
    : std::runtime_error(lines.empty() ? std::string() : lines.front()), lines_(std::move(lines)) {}

// Both cautions can be returned: a negative SALDO first, flagged as alarm, then a filled
// RECIBOATU; neither gives an empty vector.
std::vector<Caution> cautions(const ExportInput& in) {
  std::vector<Caution> out;
  if (in.registry().number("SALDO").negative())
    out.push_back({true,
                   {std::string("ATENÇÃO! Essa declaração NÂO DEVE ser transferida "_cp),
                    std::string("nessas condições. Ela está com PROBLEMAS de CAIXA."_cp),
                    std::string("            Continua assim mesmo ?            "_cp)}});
  if (!in.registry().text("RECIBOATU").empty())
    out.push_back({false,
                   {std::string("ATENÇÃO! Essa declaração já  foi entregue na receita.  "_cp),
                    std::string("Se transferir novamente pode alterar dados já transmitidos"_cp),
                    std::string("             Continua assim mesmo ?                "_cp)}});
  return out;
}

// The identification is written into its own writer, and the text it gives is later prefixed with
// "<item" to form the index item.
HandOver prepare_hand_over(const ExportInput& in) {
  DeclarationFile file = declaration_file(in);
  XmlWriter w;
  write_identification(w, in);
  return {in.cpf, std::move(file.bytes), w.take(), std::move(file.warnings)};
}

// Example: folder D and a CPF c give D/c/c.xml, the same folder write_declaration_file creates.
std::string declaration_path(const std::string& data_folder, std::string_view cpf) {
  return os::join_path(os::join_path(data_folder, cpf), std::string(cpf) + ".xml");
}

namespace {

// A folder that cannot be made gives the kFolderFailed lines followed by the folder path; a failed
// write goes through file_failed and its VEJAERRO message.
void write_declaration_file(const std::string& data_folder, const HandOver& d) {
  const std::string folder = os::join_path(data_folder, d.cpf);
  if (!os::create_folders(folder).ok()) {
    std::vector<std::string> lines(kFolderFailed.begin(), kFolderFailed.end());
    lines.push_back(folder);
    throw HandoverError(std::move(lines));
  }
  try {
    os::replace_file(declaration_path(data_folder, d.cpf), d.file);
  } catch (const os::Error& e) {
    file_failed(e);
  }
}

}  // namespace

std::vector<std::vector<std::string>> hand_over(const std::string& data_folder,
                                                const std::vector<HandOver>& declarations,
                                                DateTime now) {
  // One entry per declaration, by position; an entry left empty means that file was written.
  std::vector<std::vector<std::string>> outcome(declarations.size());
  std::vector<IndexItem> items;
  for (std::size_t i = 0; i < declarations.size(); ++i) {
    const HandOver& d = declarations[i];
    try {
      write_declaration_file(data_folder, d);
      items.push_back({cpf(d.cpf), "<item" + d.identification});
    } catch (const HandoverError& e) {
      outcome[i] = e.lines();
    }
  }
  // When no file was written the index is neither locked nor touched.
  if (items.empty()) return outcome;
  // The lock lives until the function returns, so the read, the update and the replacement all
  // happen under it.
  IndexLock lock(data_folder);
  const std::string path = index_path(data_folder);
  const std::optional<std::string> old = read_index(path);
  std::string index;
  try {
    index = updated_index(old, items, moment(now));
  } catch (const UnreadableIndex&) {
    throw HandoverError({std::string(kUnreadableIndex)});
  }
  replace_index(path, index);
  return outcome;
}

// hand_over gets a one-element vector, so front() is this declaration's message, thrown when not
// empty.
void hand_over_one(const std::string& data_folder, const HandOver& declaration, DateTime now) {
  const auto outcome = hand_over(data_folder, {declaration}, now);
  if (!outcome.front().empty()) throw HandoverError(outcome.front());
}

}  // namespace kx::exchange
