// The hand-off of a "NAO DOS" print file to the system's printing (IMP_TXT): the file read back
// as pages, a copy named by the taxpayer's CPF, the pages on the screen, and their PDF sent to a
// printer queue.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/session.h"
#include "print/stream_pages.h"

namespace kx::printing {

// The system's printing and the screens the hand-off uses.
struct HandOffServices {
  // MOSTEL: the pages in the viewer until Esc; true when the operator then wants them printed.
  std::function<bool(entry::Session&, const std::vector<print::StreamPage>&)> view;
  // MOSIMP: the queue the operator picks (the default one first); nullopt when none.
  std::function<std::optional<std::string>(entry::Session&)> choose_queue;
  // The system's default queue; "" when there is none.
  std::function<std::string()> default_queue;
  // The PDF of a printer stream's pages.
  std::function<std::string(std::string_view stream)> pdf;
  // Sends `file` to `queue` as one job titled `title`; the reason it failed (CP850), or nullopt.
  std::function<std::optional<std::string>(const std::string& queue, const std::string& file,
                                            std::string_view title)>
      submit;
};

struct HandOff {
  int mode = 1;      // 1 after a run (its output closed), 2 the reprint of the last file
  std::string file;  // the print file (a file-system path)
  std::string cpf;   // mode 1: the taxpayer whose copy <CPF>.TXT is kept (MOSCPF); "" for none
};

// READSTREAM: the file's stream as it is handed on (without a final form feed that would print
// an empty page), written back to the file so that the file, its copy and the pages printed
// agree; nullopt when it cannot be read or holds nothing to print.
std::optional<std::string> READSTREAM(const std::string& file);

// IMP_TXT(mode) for the "NAO DOS" model: "Nada para imprimir!!" for an empty or unreadable file;
// otherwise the copy by CPF (text and PDF), the viewer when MOSTEL is "S", and, when printing,
// the PDF of the pages sent to the queue chosen (MOSIMP "S") or the default one. A job that fails
// is told with its reason and its PDF kept, named.
void IMP_TXT(entry::Session& s, const HandOffServices& services, const HandOff& h);

}  // namespace kx::printing
