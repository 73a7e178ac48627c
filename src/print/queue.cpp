/*
 * Talks to CUPS through the lp and lpstat programs. Names and texts arrive in CP850 and are
 * converted to UTF-8 for the programs and back for the caller. submit first asks lpstat -p whether
 * the queue is disabled, then runs lp within two minutes and turns a failure into a JobResult
 * carrying lp's own message. default_queue and queues read lpstat output and give empty results
 * when lpstat cannot run or fails.
 */
#include "print/queue.h"

#include <chrono>
#include <optional>

#include "base/cp850.h"
#include "base/text.h"
#include "os/error.h"
#include "os/spawn.h"
#include "print/system_message.h"

namespace kx::print {
namespace {

using namespace std::chrono_literals;

// What lpstat prints is read in the C locale, so its words are always the same.
os::SpawnResult lpstat(std::vector<std::string> arguments) {
  // The program name goes first, so callers pass only options.
  arguments.insert(arguments.begin(), "lpstat");
  os::SpawnOptions options;
  options.environment = {"LC_ALL=C"};
  options.timeout = 3s;
  try {
    return os::run_program(arguments, options);
  } catch (const os::Error&) {
    return {};  // no CUPS client
  }
}

// Each line is trimmed, blank lines are dropped and the rest are joined with single spaces: "lp:
// error\n\n  queue\n" gives "lp: error queue".
std::string lines_joined(std::string_view text) {
  std::string joined;
  for (std::string_view line : text::split(text, '\n')) {
    line = text::trim(line);
    if (line.empty()) continue;
    if (!joined.empty()) joined += ' ';
    joined += line;
  }
  return joined;
}

// Why `queue` (UTF-8) holds its jobs, from `lpstat -p`: the state message that follows
// "printer Q disabled since ... -"; nullopt when it is enabled or cannot be asked.
std::optional<std::string> disabled_reason(const std::string& queue) {
  const os::SpawnResult r = lpstat({"-p", queue});
  if (!r.succeeded()) return std::nullopt;  // lp gives the reason of an unknown queue
  const std::string heading = "printer " + queue + " disabled";
  const auto lines = text::split(r.out, '\n');
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The indented lines after this queue's heading form the message, up to a blank or unindented
    // line. "printer Q disabled since ... -\n\tPaused\n" gives "Paused"; with no such lines the
    // message is empty but still counts as disabled.
    if (lines[i].substr(0, heading.size()) != heading) continue;
    std::string message;
    for (std::size_t j = i + 1; j < lines.size() && !lines[j].empty() &&
                                (lines[j][0] == '\t' || lines[j][0] == ' ');
         ++j)
      message += std::string(message.empty() ? "" : " ") + std::string(text::trim(lines[j]));
    return message;
  }
  return std::nullopt;
}

// A path lp cannot take for one of its options.
std::string as_operand(const std::string& file) {
  // "-x.prn" becomes "./-x.prn", so lp reads it as a file.
  return !file.empty() && file[0] == '-' ? "./" + file : file;
}

JobResult not_sent(std::string reason) { return {false, std::move(reason)}; }

}  // namespace

JobResult submit(std::string_view queue, const std::string& file, std::string_view title,
                 JobFormat format) {
  const std::string name = cp850::to_utf8(text::trim(queue));
  if (name.empty()) return not_sent("nenhuma impressora informada");
  if (const auto reason = disabled_reason(name))
    return not_sent("impressora desativada" +
                    (reason->empty() ? "" : ": " + cp850::from_utf8(*reason)));

  std::vector<std::string> lp = {"lp", "-d", name};
  // With -o raw, CUPS passes the bytes to the printer without filtering them.
  if (format == JobFormat::raw) lp.insert(lp.end(), {"-o", "raw"});
  lp.insert(lp.end(), {"-t", cp850::to_utf8(title), as_operand(file)});
  os::SpawnOptions options;
  options.timeout = 120s;
  os::SpawnResult r;
  try {
    r = os::run_program(lp, options);
  } catch (const os::Error& e) {
    return not_sent(std::string("não foi possível iniciar o lp: "_cp) + system_message(e.code()));
  }
  if (r.succeeded()) return {true, {}};
  if (r.timed_out) return not_sent(std::string("o lp não terminou em dois minutos"_cp));
  // lp's standard error is preferred, then its standard output, then the exit code when both are
  // empty.
  std::string said = lines_joined(r.err.empty() ? r.out : r.err);
  if (said.empty()) said = "lp terminou com o código " + std::to_string(r.exit_code);
  return not_sent(cp850::from_utf8(said));
}

std::string default_queue_in(std::string_view lpstat_output) {
  constexpr std::string_view kLabel = "system default destination:";
  for (std::string_view line : text::split(lpstat_output, '\n')) {
    line = text::trim(line);
    // "system default destination: Office" gives "Office"; "no system default destination" matches
    // no line and gives empty.
    if (line.substr(0, kLabel.size()) == kLabel)
      return std::string(text::trim(line.substr(kLabel.size())));
  }
  return {};
}

std::string default_queue() { return cp850::from_utf8(default_queue_in(lpstat({"-d"}).out)); }

std::vector<std::string> queues() {
  const os::SpawnResult r = lpstat({"-e"});
  std::vector<std::string> names;
  if (!r.succeeded()) return names;
  for (std::string_view line : text::split(r.out, '\n'))
    if (!text::trim(line).empty()) names.push_back(cp850::from_utf8(text::trim(line)));
  return names;
}

}  // namespace kx::print
