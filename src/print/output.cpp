#include "print/output.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <stdexcept>

#include "base/cp850.h"
#include "os/error.h"
#include "os/file.h"
#include "os/path.h"
#include "print/port.h"
#include "print/queue.h"
#include "print/system_message.h"

namespace kx::print {
namespace {

// Runs `step`, turning a failure of the file system into OutputError naming `file`.
template <typename Step>
void on_file(std::string_view failure, const std::string& file, Step step) {
  try {
    step();
  } catch (const os::Error& e) {
    throw OutputError(std::string(failure) + " " + file + ": " + system_message(e.code()));
  }
}

constexpr std::string_view kCannotCreate = "Não foi possível criar o arquivo"_cp;
constexpr std::string_view kCannotWrite = "Erro ao gravar o arquivo"_cp;

// A print file whose failures are OutputErrors.
class FileOutput : public ByteSink {
 public:
  explicit FileOutput(const std::string& target) : target_(target) {
    on_file(kCannotCreate, target_, [&] { file_.emplace(target_); });
  }
  void write(std::string_view bytes) override {
    on_file(kCannotWrite, target_, [&] { file_->write(bytes); });
  }
  void close() override {
    on_file(kCannotWrite, target_, [&] { file_->close(); });
  }

 private:
  std::string target_;
  std::optional<FileSink> file_;
};

// A visible, new file of the work folder, so a job that fails leaves something to find.
os::File create_job_file(const std::string& work_folder) {
  static std::atomic<unsigned> counter{0};
  const std::string prefix =
      os::join_path(work_folder, "IMPRESSAO-" + std::to_string(::getpid()) + "-");
  for (int attempt = 0;; ++attempt) {
    const std::string path = prefix + std::to_string(counter++) + ".PRN";
    try {
      return os::File::open(path, os::File::Mode::create_new);
    } catch (const os::Error& e) {
      if (e.code() != EEXIST || attempt >= 1000)
        throw OutputError(std::string(kCannotCreate) + " " + path + ": " + system_message(e.code()));
    }
  }
}

// The output for a queue, collected in a file of the work folder and sent as one raw job when it
// closes: the exact bytes written, without the end-of-file byte of a print file. The file is
// removed once CUPS has taken the job and kept when it has not. Nothing is sent for an output
// closed empty or never closed.
class QueueOutput : public ByteSink {
 public:
  QueueOutput(std::string queue, const std::string& work_folder, std::string title)
      : queue_(std::move(queue)), title_(std::move(title)), file_(create_job_file(work_folder)) {}
  ~QueueOutput() override {
    if (!closed_) ::unlink(file_.path().c_str());
  }

  void write(std::string_view bytes) override {
    if (closed_) throw std::logic_error("print output written after it was closed");
    on_file(kCannotWrite, file_.path(), [&] { file_.pwrite(bytes.data(), bytes.size(), end_); });
    end_ += static_cast<int64_t>(bytes.size());
  }

  void close() override {
    if (closed_) return;
    const std::string path = file_.path();
    on_file(kCannotWrite, path, [&] { file_.close(); });
    closed_ = true;
    const JobResult job =
        end_ == 0 ? JobResult{true, {}} : submit(queue_, path, title_, JobFormat::raw);
    if (!job.sent)
      throw OutputError("A impressora " + queue_ + std::string(" não recebeu a impressão ("_cp) +
                        job.reason + std::string("). O texto está no arquivo "_cp) + path);
    ::unlink(path.c_str());
  }

 private:
  std::string queue_, title_;
  os::File file_;
  int64_t end_ = 0;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<ByteSink> open_output(const OutputTarget& target, const std::string& work_folder,
                                      std::string_view title) {
  switch (target.kind) {
    case OutputTarget::Kind::file: return std::make_unique<FileOutput>(target.name);
    case OutputTarget::Kind::port: return open_port(target.name);
    case OutputTarget::Kind::queue:
      if (target.name.find_first_not_of(' ') == std::string::npos)
        throw OutputError("Nenhuma impressora de rede informada");
      return std::make_unique<QueueOutput>(target.name, work_folder, std::string(title));
  }
  throw std::logic_error("unknown print output");
}

}  // namespace kx::print
