/*
 * Maps a terminal's printer record to a file, a system queue or a port. The checks run in a fixed
 * order: the NAO DOS model, then a file when no port is set, then the network queue, then a port.
 */
#include "print/device_target.h"

#include "base/text.h"
#include "os/path.h"
#include "print/page_layout.h"
#include "print/typed_name.h"

namespace kx::print {

namespace {
constexpr std::size_t kSaidaprLength = 8;
}

OutputChoice output_target(const OutputSettings& settings, const std::string& work_folder) {
  using Kind = OutputTarget::Kind;
  if (is_nao_dos(settings.NOMEIMP))
    return {OutputTarget{Kind::file, os::join_path(work_folder, "NAO-DOS.TXT")}, {}};
  if (settings.NROLPT == 0 && settings.NROCOM == 0) {
    const std::string_view name = text::rtrim(settings.SAIDAPR);
    if (name.empty())
      return {OutputTarget{Kind::file, os::join_path(work_folder, "RELATOR.TXT")}, {}};
    // A name that name_refusal rejects for kSaidaprLength yields no target, only its refusal text.
    if (auto refusal = name_refusal(name, kSaidaprLength)) return {std::nullopt, *refusal};
    return {OutputTarget{Kind::file, os::join_path(work_folder, std::string(name) + ".TXT")}, {}};
  }
  if (settings.LOCIMPR == "R")
    return {OutputTarget{Kind::queue, std::string(text::trim(settings.NOMEREDE))}, {}};
  // LPT wins when both port numbers are set: NROLPT 2 with NROCOM 1 gives "LPT2".
  const std::string port = settings.NROLPT != 0 ? "LPT" + std::to_string(settings.NROLPT)
                                                : "COM" + std::to_string(settings.NROCOM);
  return {OutputTarget{Kind::port, port}, {}};
}

}  // namespace kx::print
