// The printer settings of the terminal: the model chosen from the catalogue (ESC_IMP), the port
// dialog (MUDA_PORTA), and the question asked while a printer port is not ready (PRONTO).
#pragma once

#include <functional>

#include "entry/session.h"
#include "store/globals.h"
#include "ui/messages.h"

namespace kx::printing {

// Builds STRING0..STRING4 and TEM_LASER again from the sequences SEQ0..SEQ3.
using ControlStrings = std::function<void(store::Globals&)>;

// ESC_IMP: the printer catalogue (PRINTS, program folder) in a list titled "Selecao da
// impressora", whose cells are edited in place (a new model on the blank row, Del deletes one).
// The row left with Esc becomes the model: CONFIM "S" on the catalogue's rows of its name and
// "N" on the others, its name and sequences into the printer settings and the terminal's printer
// record, TEM_LASER cleared and the control strings built again. Leaving on the blank row or on
// a row without a name changes nothing. True when a model was taken.
bool ESC_IMP(entry::Session& s, const ControlStrings& control_strings);

// MUDA_PORTA: the dialog "Seleção da porta da impressora" over LOCIMPR, NROLPT, NROCOM and
// SAIDAPR, read again until Esc. LOCIMPR is "L" or "R"; a parallel port clears the serial one
// and the other way round; the serial port is at most 4; SAIDAPR, a file name in the work
// folder, is typed only while both ports are 0. The values go into the printer settings, and
// with NOMEREDE into the terminal's printer record when it can be locked.
void MUDA_PORTA(entry::Session& s);

// PRONTO: true when `ready` says the printer is ready; otherwise the operator chooses between
// "Abandona" (false), "Pronto" (asks `ready` again) and "Ignore" (true).
bool PRONTO(ui::Messages& m, const std::function<bool()>& ready);

}  // namespace kx::printing
