// The lpt1 printer over a file or device (CP437, CR LF) or a pipe to lp or lpr (UTF-8, LF).
#include "printer.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system/environment.hpp"
#include "platform/system/process.hpp"
#include "platform/terminal/signals.hpp"
#include "platform/text/cp437.hpp"

namespace platform {

namespace {

std::optional<std::string> find_spooler() {
  const std::vector<std::string> dirs = path_dirs();
  for (const char* name : {"lp", "lpr"})
    if (auto found = find_executable(name, dirs)) return found;
  return std::nullopt;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void exec_spooler(const char* path, int input_fd) {
  dup2(input_fd, 0);
  const int null_fd = ::open("/dev/null", O_WRONLY);
  if (null_fd >= 0) {
    dup2(null_fd, 1);
    dup2(null_fd, 2);
  }
  reset_signals_in_child();
  const char* slash = path;
  for (const char* c = path; *c != '\0'; ++c)
    if (*c == '/') slash = c + 1;
  char* const argv[] = {const_cast<char*>(slash), nullptr};
  execv(path, argv);
  _exit(127);
}

PrinterFault fault_of(int error_number) {
  return error_number == ENOSPC ? PrinterFault::kOutOfPaper : PrinterFault::kNotReady;
}

}  // namespace

std::unique_ptr<Printer> Printer::open_lpt1(Writer writer) {
  return open(get_env("TIZAMAR_LPT1").value_or(""), std::move(writer));
}

std::unique_ptr<Printer> Printer::open(const std::string& device, Writer writer) {
  if (!writer) writer = [](int fd, const char* data, std::size_t size) { return static_cast<long>(::write(fd, data, size)); };
  std::unique_ptr<Printer> printer(
      new Printer(device.empty() ? Kind::kSpooler : Kind::kDevice, device, std::move(writer)));
  if (!printer->connect()) return nullptr;
  return printer;
}

Printer::~Printer() { close(); }

bool Printer::connect() {
  broken_ = false;
  if (kind_ == Kind::kDevice) {
    // Opened without waiting (a FIFO nobody reads is a printer that is not there),
    // and written to without waiting: the player watches the keyboard meanwhile.
    fd_ = ::open(device_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
    return fd_ >= 0;
  }
  const std::optional<std::string> spooler = find_spooler();
  if (!spooler) return false;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (pid == 0) {
    ::close(fds[1]);
    exec_spooler(spooler->c_str(), fds[0]);
  }
  ::close(fds[0]);
  fd_ = fds[1];
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  spooler_pid_ = pid;
  return true;
}

bool Printer::disconnect() {
  bool fine = true;
  if (fd_ >= 0 && ::close(fd_) != 0 && errno != EINTR) fine = false;
  fd_ = -1;
  if (spooler_pid_ > 0) {
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(spooler_pid_, &status, 0)) < 0 && errno == EINTR) {
    }
    if (waited != spooler_pid_ || !WIFEXITED(status) || WEXITSTATUS(status) != 0) fine = false;
  }
  spooler_pid_ = -1;
  return fine;
}

PrinterFault Printer::send_pending() {
  if (fd_ < 0) return PrinterFault::kNotReady;
  const IgnoredSignal no_sigpipe(SIGPIPE);  // a broken pipe comes back as EPIPE instead of ending the player
  while (!pending_.empty()) {
    const long n = writer_(fd_, pending_.data(), pending_.size());
    const int error_number = errno;
    if (n < 0) {
      if (error_number == EINTR) continue;
      // The printer takes no more for now: the rest waits for the next try.
      if (error_number == EAGAIN) return PrinterFault::kNone;
      // Full media (out of paper) keeps the connection; anything else breaks it.
      if (error_number != ENOSPC) broken_ = true;
      return fault_of(error_number);
    }
    pending_.erase(0, static_cast<std::size_t>(n));
  }
  return PrinterFault::kNone;
}

PrinterFault Printer::write(std::string_view cp437_text, std::span<const std::size_t> glyphs) {
  auto glyph = glyphs.begin();
  std::size_t from = 0;  // start of the bytes not yet taken
  const auto take_bytes = [&](std::size_t to) {
    const std::string_view bytes = cp437_text.substr(from, to - from);
    if (kind_ == Kind::kSpooler) {
      pending_ += cp437::to_utf8_stream(bytes);
      return;
    }
    for (char c : bytes) {
      if (c == '\n') pending_ += '\r';
      pending_ += c;
    }
  };
  for (; glyph != glyphs.end() && *glyph < cp437_text.size(); ++glyph) {
    if (*glyph < from) continue;  // offsets out of order or twice: each byte goes once
    take_bytes(*glyph);
    const std::string_view one = cp437_text.substr(*glyph, 1);
    const auto code = static_cast<unsigned char>(one[0]);
    if (kind_ == Kind::kSpooler) pending_ += cp437::to_utf8(one);
    else pending_ += code < 0x20 || code == 0x7F ? std::string_view("?") : one;
    from = *glyph + 1;
  }
  take_bytes(cp437_text.size());
  return send_pending();
}

PrinterFault Printer::retry() {
  if (broken_ || fd_ < 0) {
    disconnect();
    if (!connect()) return PrinterFault::kNotReady;
  }
  return send_pending();
}

void Printer::discard() { pending_.clear(); }

PrinterFault Printer::close() {
  if (fd_ < 0 && spooler_pid_ <= 0) return PrinterFault::kNone;  // closed already
  return disconnect() ? PrinterFault::kNone : PrinterFault::kNotReady;
}

}  // namespace platform
