// Raw mode on standard input, untranslated output, and giving the terminal back on every way out.
#include "raw_terminal.hpp"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

namespace platform {

namespace {

// Everything a signal handler needs, in static storage: it may not allocate.
struct Saved {
  std::atomic<bool> active{false};
  bool raw = false;
  termios original{};
  termios raw_modes{};
  char restore[512]{};
  std::size_t restore_len = 0;
  char resume[512]{};
  std::size_t resume_len = 0;
  std::atomic<bool> resumed{false};
};
Saved saved;

constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previous_actions[sizeof kEndingSignals / sizeof kEndingSignals[0]];
struct sigaction previous_stop_action;

void write_all(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{STDOUT_FILENO, POLLOUT, 0};
        ::poll(&p, 1, 100);
        continue;
      }
      return;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void give_back() {
  write_all(saved.restore, saved.restore_len);
  if (saved.raw) tcsetattr(STDIN_FILENO, TCSANOW, &saved.original);
}

void on_ending_signal(int sig) {
  if (saved.active.exchange(false)) give_back();
  signal(sig, SIG_DFL);
  raise(sig);
}

void on_stop_signal(int) {
  const int saved_errno = errno;
  if (saved.active) give_back();
  // Stop as the default action would: the signal is blocked inside its own
  // handler, so it is let through for the moment of the stop.
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop_only, old_mask;
  sigemptyset(&stop_only);
  sigaddset(&stop_only, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop_only, &old_mask);
  raise(SIGTSTP);  // stops here until SIGCONT
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  signal(SIGTSTP, on_stop_signal);
  if (saved.active) {
    if (saved.raw) tcsetattr(STDIN_FILENO, TCSANOW, &saved.raw_modes);
    write_all(saved.resume, saved.resume_len);
    saved.resumed = true;
  }
  errno = saved_errno;
}

void at_exit() {
  if (saved.active.exchange(false)) give_back();
}

void copy_text(char* to, std::size_t& len, std::size_t capacity, std::string_view text) {
  len = std::min(text.size(), capacity);
  if (len > 0) std::memcpy(to, text.data(), len);
}

std::int64_t now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

std::unique_ptr<RawTerminal> RawTerminal::open() {
  std::unique_ptr<RawTerminal> t(new RawTerminal);
  t->strings_ = look_up_terminal();
  t->terminal_ = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  saved.raw = false;
  saved.restore_len = saved.resume_len = 0;
  saved.resumed = false;
  if (t->terminal_ && tcgetattr(STDIN_FILENO, &saved.original) == 0) {
    termios raw = saved.original;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    raw.c_cflag = (raw.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    saved.raw_modes = raw;
    saved.raw = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
  }
  static bool exit_hook = false;
  if (!exit_hook) {
    std::atexit(at_exit);
    exit_hook = true;
  }
  struct sigaction action{};
  action.sa_handler = on_ending_signal;
  sigemptyset(&action.sa_mask);
  // A signal the process was started with ignored (nohup, a shell's background job) stays ignored.
  const auto install = [](int sig, const struct sigaction& handler, struct sigaction& previous) {
    sigaction(sig, nullptr, &previous);
    if (previous.sa_handler != SIG_IGN) sigaction(sig, &handler, nullptr);
  };
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) install(kEndingSignals[i], action, previous_actions[i]);
  struct sigaction stop{};
  stop.sa_handler = on_stop_signal;
  sigemptyset(&stop.sa_mask);
  stop.sa_flags = SA_RESTART;
  install(SIGTSTP, stop, previous_stop_action);
  saved.active = true;
  return t;
}

RawTerminal::~RawTerminal() {
  flush();
  if (saved.active.exchange(false)) give_back();
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &previous_actions[i], nullptr);
  sigaction(SIGTSTP, &previous_stop_action, nullptr);
}

void RawTerminal::set_restore_text(std::string_view restore, std::string_view resume) {
  // Blocked signals while the texts change, so a handler never sees half of one.
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  copy_text(saved.restore, saved.restore_len, sizeof saved.restore, restore);
  copy_text(saved.resume, saved.resume_len, sizeof saved.resume, resume);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void RawTerminal::flush() {
  if (out_.empty()) return;
  write_all(out_.data(), out_.size());
  out_.clear();
}

bool RawTerminal::wait_keys(std::deque<KeyCode>& keys, int timeout_ms) {
  flush();
  const std::size_t before = keys.size();
  const std::int64_t deadline = timeout_ms < 0 ? -1 : now_ms() + timeout_ms;
  while (!ended_) {
    const std::int64_t now = now_ms();
    decoder_.expire(now, keys);
    if (keys.size() > before) return true;
    std::int64_t wait = deadline < 0 ? -1 : std::max<std::int64_t>(0, deadline - now);
    if (decoder_.pending()) {
      const std::int64_t hold = std::max<std::int64_t>(0, decoder_.deadline_ms() - now);
      wait = wait < 0 ? hold : std::min(wait, hold);
    } else if (deadline >= 0 && now >= deadline) {
      return true;
    }
    pollfd p{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(wait));
    if (ready < 0 && errno != EINTR) ended_ = true;
    if (ready <= 0) continue;
    char buffer[256];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      ended_ = true;
      decoder_.expire(decoder_.deadline_ms(), keys);
      break;
    }
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), now_ms(), keys);
  }
  return keys.size() > before;
}

WindowSize RawTerminal::size() const {
  const std::optional<WindowSize> reported = reported_window_size(STDOUT_FILENO);
  return reported && reported->cols > 0 && reported->rows > 0 ? *reported : WindowSize{};
}

bool RawTerminal::take_resumed() { return saved.resumed.exchange(false); }

}  // namespace platform
