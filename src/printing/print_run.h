// A print run on the screen (SELECIONA, FAZIMP, IMPRESSAO): the taxpayers chosen by QUECON, the
// item's questions, each declaration loaded as command 51 loads it and printed into one output
// opened at the first taxpayer, the operator's Esc after every page, the output closed and then
// handed to the system's printing.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "darf/choice.h"
#include "declaration/open_declaration.h"
#include "entry/session.h"
#include "print/declaration_print.h"
#include "print/device_sink.h"
#include "print/device_target.h"
#include "print/page.h"
#include "printing/hand_off.h"
#include "printing/taxpayer_pages.h"

namespace kx::printing {

// What the run takes from the rest of the program.
struct RunServices {
  // PREP_IMP's step 5: the output for `target`; throws print::OutputError (or os::Error) when it
  // cannot be opened.
  std::function<std::unique_ptr<print::ByteSink>(const print::OutputTarget& target,
                                                 const std::string& work_folder,
                                                 std::string_view title)>
      open_output;
  // PRONTO for a local parallel port: whether to print on it (the operator was asked while it
  // was not ready). Empty: always ready.
  std::function<bool(entry::Session&, const std::string& port)> ready;
  // The print value of the declaration of `cpf` in the session's work folder; nullopt when it is
  // not there. May throw (a folder or table that cannot be opened).
  std::function<std::optional<print::DeclarationPrint>(entry::Session&, const std::string& cpf)>
      read;
  // The DARF sources of `cpf` in the session's work folder (item 5); nullopt when it is not
  // there. May throw as `read` does.
  std::function<std::optional<darf::Sources>(entry::Session&, const std::string& cpf)> read_darf;
  // One taxpayer's pages (IMPRESSAO steps 6-8); false when abandoned.
  std::function<bool(print::Page&, const print::DeclarationPrint&, const RunChoices&,
                     const std::function<bool()>& PAREIMP, const ReportStatus& status)>
      print_taxpayer;
  // F7 of the taxpayer list: the folder dialog (may change LOCARQ). May be empty.
  std::function<void()> choose_folder;
  HandOffServices hand_off;
};

// What a run did.
struct RunOutcome {
  int printed = 0;         // taxpayers whose pages were all printed
  bool abandoned = false;  // CAN_IMP
  bool handed_off = false;  // IMP_TXT(1) ran
};

// SELECIONA: the run of the terminal's print selection (QUEIMP, QUEMOD, QUEPAG, QUECON,
// NRO_VIAS) over the current folder's registry (slot 9).
RunOutcome SELECIONA(entry::Session& s, const RunServices& services);

// BUSGRUPO(mode): 1 marks taxpayers and writes them as the group, 2 marks the group's
// taxpayers (IMPRE "S", every other row "N"). False when nothing was marked (Esc, or the file
// could not be read).
bool BUSGRUPO(entry::Session& s, int mode);

// PAREIMP: the keys typed meanwhile, up to an Esc; on Esc "Abandona a impressão ?". True when
// the operator abandons.
bool PAREIMP(entry::Session& s);

}  // namespace kx::printing
