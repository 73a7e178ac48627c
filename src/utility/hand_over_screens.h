// The hand-over to the official program on the screen: one taxpayer (PREPARA, from the taxpayer
// list and after a final save), the marked or all taxpayers of the folder (menu 62, 63) and the
// recovery of the official program's index (menu 68). The files themselves are written by
// exchange/handover.h; here are the questions, the messages and the status change.
#pragma once

#include <string>

#include "entry/session.h"

namespace kx::utility {

// PREPARA: hands over the declaration of `cpf` as stored in the current work folder: the
// official program's folder set, a negative cash balance and a delivered declaration confirmed,
// the warnings shown, the files written, the outcome told and, with ENV_STAT 1, the taxpayer's
// status set to OPC_TRAN. True when handed over.
bool PREPARA(entry::Session& s, const std::string& cpf);

// Menu 62 (the taxpayers marked on list 51) and 63 (every taxpayer of the folder), after
// AVISOSRF: each declaration prepared in registry order (Esc asks whether to stop), then every
// file written and the index updated once; failures told, the count of those handed over last.
void hand_over_many(entry::Session& s, int code);

// Menu 68: RECUP_INDICE, the index of the official program rebuilt from its CPF folders.
void RECUP_INDICE(entry::Session& s);

}  // namespace kx::utility
