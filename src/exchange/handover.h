// The hand-over of declarations to the official program's data folder: each taxpayer's
// declaration file (DATA/CPF/CPF.xml) and the index of the declarations it knows
// (DATA/iddeclaracoes.xml, found without regard to case). Files are written first, then the
// index once, read, changed and replaced under one lock held until after its rename; each file
// is replaced in one step. Nothing is drawn or asked: failures are thrown as HandoverError with
// the lines of their message box.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/cp850.h"
#include "exchange/declaration_file.h"
#include "exchange/export_input.h"

namespace kx::exchange {

// The messages (CP850).
inline constexpr std::string_view kUnreadableIndex =
    "Erro de leitura! Execute uma vez o programa da receita."_cp;
inline constexpr std::string_view kWriteFailed = "Problemas na gravação da Declaração."_cp;
inline constexpr std::array<std::string_view, 3> kFolderFailed = {
    "Problemas ao criar a pasta indicada abaixo. Confira se o "_cp,
    "programa da Receita foi instalado nesse micro e na pasta indicada abaixo"_cp,
    " Não sendo igual, corrija esse endereço no menu Env. Receita        "_cp,
};

// A hand-over that failed; lines() are the message box's lines (CP850), what() the first.
class HandoverError : public std::runtime_error {
 public:
  explicit HandoverError(std::vector<std::string> lines);
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// VEJAERRO: the message of a file that could not be made or written, by its system error:
// "Erro! Arquivo FILE não encontrado", "Erro! Caminho não encontrado", "Erro! Muitos arquivos
// abertos. ...", "Erro! Acesso negado. Outro terminal usando? ", else "Erro nro: " and the code
// in 3 columns. A disk that is full or failing gives kWriteFailed, as a short write does.
std::string VEJAERRO(int code, std::string_view file);

// The index file's name in the data folder.
inline constexpr std::string_view kIndexName = "iddeclaracoes.xml";

// One declaration ready to be handed over.
struct HandOver {
  std::string cpf;              // 11 digits
  std::string file;             // the declaration file's bytes
  std::string identification;   // the IDENTIF attributes, closed by "/>"
  std::vector<Warning> warnings;
};

// What a hand-over asks first: a declaration with problems of cash (a negative balance, with a
// beep) and one already delivered (this year's receipt filled). Each is a question: its lines
// (CP850), the last the question itself. The screens ask it; the command line refuses the
// declaration without --force.
struct Caution {
  bool alarm = false;
  std::vector<std::string> lines;
};
std::vector<Caution> cautions(const ExportInput& in);

// The declaration file and identification of `in`. Throws ExportError when a value does not fit
// its form.
HandOver prepare_hand_over(const ExportInput& in);

// "DATA/CPF/CPF.xml"
std::string declaration_path(const std::string& data_folder, std::string_view cpf);

// Writes every declaration file in order (its CPF folder made when missing), then puts one index
// item per declaration whose file was written, replacing any item of its CPF, in one update of
// the index. Returns, per declaration, the lines (CP850) of the message that stopped
// it (empty when handed over). Throws HandoverError when the index cannot be read or written
// (then no declaration counts as handed over, though its file is in place for a later run or the
// index recovery).
std::vector<std::vector<std::string>> hand_over(const std::string& data_folder,
                                   const std::vector<HandOver>& declarations, DateTime now);

// One declaration; throws HandoverError on any failure.
void hand_over_one(const std::string& data_folder, const HandOver& declaration, DateTime now);

// The registry row (table 9) of an 11-digit CPF: the work folder's first, then other folders';
// nullopt when in none.
using TaxpayerLookup = std::function<std::optional<Row>(std::string_view cpf)>;

// The outcome of rebuilding the index from the CPF folders of the data folder.
struct Recovery {
  int folders = 0;            // CPF folders seen
  int recovered = 0;          // items written
  int registered = 0;         // of those, with the CPF in a work folder
  int unregistered = 0;       // of those, named "........"
  int empty = 0;              // folders without a declaration file (removed when empty)
  int unreadable = 0;         // declaration files that could not be read
  int unrepairable = 0;       // files without the identification copy, taxpayer nowhere
  std::vector<std::string> messages;  // per folder, in CPF order (CP850)
  // The summary box's lines (CP850); empty when there was nothing to recover.
  std::vector<std::string> summary() const;
};

// Title of the summary box (CP850).
inline constexpr std::string_view kRecoveryTitle = "Recuperação de CPF´s do IRPF"_cp;
inline constexpr std::string_view kNothingToRecover =
    "Não existem arquivos para serem recuperados! A Pasta esta correta?"_cp;

// Rebuilds the index of `data_folder` from its folders named by 11 digits, in CPF order,
// repairing declaration files without the identification copy. Throws HandoverError when the
// index cannot be written. `progress` receives each "Recuperando o CPF ..." line.
Recovery recover_index(const std::string& data_folder, const TaxpayerLookup& lookup, DateTime now,
                       const std::function<void(const std::string&)>& progress = {});

}  // namespace kx::exchange
