/*
 * Reads a print file back as its printer stream and hands it to the system's printing. IMP_TXT
 * runs the steps in order: it finds the file whatever its case, reads and trims it through
 * READSTREAM, keeps the CPF copy in mode 1, shows the pages when MOSTEL is "S", and then sends
 * their PDF to a queue. Every outside step goes through a HandOffServices callback, and a missing
 * callback skips its step or is reported as not available. Failures reach the operator as session
 * messages instead of leaving as exceptions.
 */
#include "printing/hand_off.h"

#include <exception>
#include <initializer_list>

#include "base/cp850.h"
#include "base/text.h"
#include "os/error.h"
#include "os/file.h"
#include "os/folder.h"
#include "os/path.h"
#include "os/replace.h"
#include "store/folder.h"

namespace kx::printing {
namespace {

constexpr std::string_view kNothingToPrint = "Nada para imprimir!!";

void tell(entry::Session& s, std::vector<std::string> lines) { s.messages.tell(lines); }

// commit is the last step, so an exception thrown by write leaves it uncalled.
void write_whole(const std::string& path, std::string_view bytes) {
  os::AtomicReplace out(path);
  out.write(bytes);
  out.commit();
}

// `file` with its extension replaced by ".PDF".
std::string pdf_name(const std::string& file) {
  // Example: "C:/OUT/REL.TXT" gives name "REL.TXT" and dot 3, so the result is "C:/OUT/" + "REL" +
  // ".PDF". rfind keeps inner dots, so "A.B.TXT" becomes "A.B.PDF", and "NOTAS" with no dot
  // becomes "NOTAS.PDF".
  const std::string name = os::name_of(file);
  const std::size_t dot = name.rfind('.');
  return file.substr(0, file.size() - name.size()) +
         (dot == std::string::npos ? name : name.substr(0, dot)) + ".PDF";
}

// MOSCPF: the file kept as <CPF>.TXT beside it, with its PDF. A copy that fails is told.
void keep_copy(entry::Session& s, const HandOffServices& services, const std::string& file,
               const std::string& stream, const std::string& cpf) {
  // The copy goes in the print file's own folder; an existing <CPF>.TXT there is the target of the
  // copy.
  const std::string copy = os::join_path(os::parent_of(file), cpf + ".TXT");
  try {
    os::copy_file(file, copy);
    // The PDF is built from the stream already in memory, not read back from the copy, and is
    // skipped when there is no pdf service.
    if (services.pdf) write_whole(pdf_name(copy), services.pdf(stream));
  } catch (const std::exception& e) {
    // A failed copy is only reported, so the printing after it still goes ahead.
    tell(s, {e.what()});
  }
}

// The pages' PDF sent to the queue; a failure is told and the PDF kept.
void send(entry::Session& s, const HandOffServices& services, const std::string& file,
          const std::string& stream) {
  const store::Globals& g = s.globals;
  std::optional<std::string> queue;
  if (g.MOSIMP == "S" && services.choose_queue) {
    // A nullopt from the picker means the operator gave up, so this returns with no message.
    queue = services.choose_queue(s);
    if (!queue) return;
  } else if (services.default_queue) {
    queue = services.default_queue();
  }
  // Covers both a missing default_queue callback and one that returns "".
  if (!queue || queue->empty()) {
    tell(s, {std::string("Nenhuma impressora instalada."_cp)});
    return;
  }
  if (!services.pdf || !services.submit) {
    tell(s, {std::string(ui::kNotAvailable)});
    return;
  }
  const std::string pdf = pdf_name(file);
  std::optional<std::string> failure;
  // Errors from building or writing the PDF and from submitting all become one failure text.
  try {
    write_whole(pdf, services.pdf(stream));
    failure = services.submit(*queue, pdf, os::name_of(file));
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure) {
    // Only a job that was accepted has its PDF removed; on failure the PDF is kept for the
    // operator.
    os::remove_file(pdf, os::Flush::system);
    return;
  }
  std::vector<std::string> lines{std::string("A impressão não foi feita:"_cp), *failure};
  // The PDF may not exist when writing it was what failed, so it is named only when it is on disk.
  if (os::file_exists(pdf)) lines.push_back("O arquivo foi mantido: " + cp850::from_utf8(pdf));
  tell(s, lines);
}

}  // namespace

std::optional<std::string> READSTREAM(const std::string& file) {
  std::string stream;
  try {
    const std::string bytes = os::read_file(file);
    stream = print::without_final_form_feed(bytes);
    // The empty-page check comes before the write-back, so a file with nothing to print is left
    // untouched.
    if (print::stream_pages(stream).empty()) return std::nullopt;
    // The file is rewritten only when a final form feed was actually removed.
    if (stream != bytes) write_whole(file, stream);
  } catch (const os::Error&) {
    return std::nullopt;
  }
  return stream;
}

void IMP_TXT(entry::Session& s, const HandOffServices& services, const HandOff& h) {
  const std::optional<std::string> found = os::find_nocase(h.file);
  if (!found) {
    // A missing file is reported only for the reprint (mode 2); after a run (mode 1) the return is
    // silent.
    if (h.mode == 2) tell(s, {"Gere antes o arquivo NAO DOS usando no item acima"});
    return;
  }
  const std::optional<std::string> stream = READSTREAM(*found);
  if (!stream) {
    tell(s, {std::string(kNothingToPrint)});
    return;
  }
  // The copy is made before the viewer, so it is kept even when the operator then declines to
  // print.
  if (h.mode == 1 && !h.cpf.empty()) keep_copy(s, services, *found, *stream, h.cpf);
  bool print = true;
  // Without a view service print stays true and the pages go straight to the queue.
  if (s.globals.MOSTEL == "S" && services.view)
    print = services.view(s, print::stream_pages(*stream));
  if (print) send(s, services, *found, *stream);
}

}  // namespace kx::printing
