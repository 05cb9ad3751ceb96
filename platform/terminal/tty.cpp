// The taken terminal's modes and signal handlers; everything a handler touches is in static storage.
#include "tty.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

namespace platform::tty {

namespace {

struct Text {
  char data[1024];
  std::size_t size;
};

// Two buffers for each text, so that one can be rewritten while a handler may
// be reading the one published.
struct DoubleText {
  Text text[2]{};
  std::atomic<int> index{0};
  const Text& current() const { return text[index.load()]; }
  void publish(std::string_view s) {
    const int next = 1 - index.load();
    text[next].size = std::min(s.size(), sizeof text[next].data);
    if (text[next].size > 0) std::memcpy(text[next].data, s.data(), text[next].size);
    index.store(next);
  }
};

struct Shared {
  int in_fd = -1;
  int out_fd = -1;
  bool have_modes = false;  // in_fd is a terminal whose modes were saved
  termios shell_modes{};    // as found
  termios raw_modes{};
  DoubleText leave;
  DoubleText resume;
  int wake[2] = {-1, -1};
  volatile sig_atomic_t active = 0;  // taken
  volatile sig_atomic_t child = 0;   // lent to a child process
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t resumed = 0;
  volatile sig_atomic_t child_pid = 0;  // the child waited for, 0 for none
  volatile sig_atomic_t child_pidfd = -1;
};
Shared g;

constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kOtherSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};
struct sigaction previous[NSIG];

void wake_up() {
  const char c = 1;
  if (g.wake[1] >= 0) {
    [[maybe_unused]] const ssize_t n = ::write(g.wake[1], &c, 1);
  }
}

// Async-signal-safe: writes and a tcsetattr.
void give_back_now(int when) {
  const Text& t = g.leave.current();
  write_all(g.out_fd, t.data, t.size);
  if (g.have_modes) tcsetattr(g.in_fd, when, &g.shell_modes);
}

// Async-signal-safe: a child left running would go on reading the terminal after
// us. It gets the signal first, a moment to end (a player among them gives its
// terminal back), then SIGKILL.
void end_waited_child(int sig) {
  const pid_t pid = g.child_pid;
  if (pid <= 0) return;
  g.child_pid = 0;
  const bool own_crash = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL || sig == SIGABRT;
  kill(pid, own_crash ? SIGTERM : sig);
  constexpr int kGraceMs = 500;
  if (g.child_pidfd >= 0) {
    pollfd ended{g.child_pidfd, POLLIN, 0};
    while (poll(&ended, 1, kGraceMs) < 0 && errno == EINTR) {
    }
  } else {
    timespec grace{0, kGraceMs * 1000000L};
    while (waitpid(pid, nullptr, WNOHANG) == 0 && nanosleep(&grace, &grace) != 0 && errno == EINTR) {
    }
  }
  if (waitpid(pid, nullptr, WNOHANG) == 0) kill(pid, SIGKILL);
}

void on_ending_signal(int sig) {
  const int saved_errno = errno;
  end_waited_child(sig);
  errno = saved_errno;
  if (g.active) {
    g.active = 0;
    give_back_now(TCSAFLUSH);
  }
  // The signal stays blocked until the handler returns, then takes its usual effect.
  signal(sig, SIG_DFL);
  raise(sig);
}

void on_stop_signal(int);

void install_stop_handler() {
  struct sigaction stop {};
  stop.sa_handler = on_stop_signal;
  sigemptyset(&stop.sa_mask);
  stop.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &stop, nullptr);
}

void on_stop_signal(int) {
  const int saved_errno = errno;
  if (g.active && !g.child) give_back_now(TCSADRAIN);
  // Stop as the default action would: the signal is blocked inside its own
  // handler, so it is let through for the moment of the stop.
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);  // stops here until SIGCONT
  install_stop_handler();
  errno = saved_errno;
}

void on_continue_signal(int) {
  const int saved_errno = errno;
  if (g.active && !g.child) {
    if (g.have_modes) tcsetattr(g.in_fd, TCSADRAIN, &g.raw_modes);
    const Text& t = g.resume.current();
    write_all(g.out_fd, t.data, t.size);
    g.resumed = 1;
    wake_up();
  }
  errno = saved_errno;
}

void on_resize_signal(int) {
  const int saved_errno = errno;
  g.resized = 1;
  wake_up();
  errno = saved_errno;
}

void at_exit() {
  if (g.active) {
    g.active = 0;
    give_back_now(TCSADRAIN);
  }
}

termios raw_from(termios t, KeySignals keys) {
  if (keys == KeySignals::kKept) {
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  } else {
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR);
    // Carriage returns and line feeds move the cursor as written: the picture is drawn with them.
    t.c_oflag &= ~static_cast<tcflag_t>(ONLCR | OCRNL | ONOCR | ONLRET);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    // The interrupt and quit characters come in as keys (Ctrl-C is the break key);
    // the suspend character (Ctrl-Z) stops the program as in any job of a shell.
    t.c_cc[VINTR] = _POSIX_VDISABLE;
    t.c_cc[VQUIT] = _POSIX_VDISABLE;
  }
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

void make_wake_pipe() {
  if (g.wake[0] >= 0) return;
  // Close-on-exec from the start: no program started meanwhile inherits it.
  if (pipe2(g.wake, O_CLOEXEC | O_NONBLOCK) != 0) g.wake[0] = g.wake[1] = -1;
}

void install_handlers() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  // A signal the process was started with ignored (nohup, a shell's background
  // job) stays ignored: whoever started it asked for that.
  const auto install = [](int sig, const struct sigaction& handler) {
    sigaction(sig, nullptr, &previous[sig]);
    if (previous[sig].sa_handler != SIG_IGN) sigaction(sig, &handler, nullptr);
  };
  action.sa_handler = on_ending_signal;
  for (int sig : kEndingSignals) install(sig, action);
  action.sa_handler = on_stop_signal;
  action.sa_flags = SA_RESTART;
  install(SIGTSTP, action);
  action.sa_handler = on_continue_signal;
  sigaction(SIGCONT, &action, &previous[SIGCONT]);
  action.sa_handler = on_resize_signal;
  sigaction(SIGWINCH, &action, &previous[SIGWINCH]);
}

void remove_handlers() {
  for (int sig : kEndingSignals) sigaction(sig, &previous[sig], nullptr);
  for (int sig : kOtherSignals) sigaction(sig, &previous[sig], nullptr);
}

}  // namespace

bool take(int in_fd, int out_fd, KeySignals keys) {
  if (g.active) return false;
  g.in_fd = in_fd;
  g.out_fd = out_fd;
  g.have_modes = isatty(in_fd) && isatty(out_fd) && tcgetattr(in_fd, &g.shell_modes) == 0;
  if (g.have_modes) {
    g.raw_modes = raw_from(g.shell_modes, keys);
    g.have_modes = tcsetattr(in_fd, TCSADRAIN, &g.raw_modes) == 0;
  }
  g.leave.publish({});
  g.resume.publish({});
  make_wake_pipe();
  g.child = 0;
  g.resized = 0;
  g.resumed = 0;
  static bool at_exit_registered = false;
  if (!at_exit_registered) at_exit_registered = std::atexit(at_exit) == 0;
  install_handlers();
  g.active = 1;
  return true;
}

bool taken() { return g.active != 0; }
bool raw() { return g.active && g.have_modes; }

void set_leave_text(std::string_view text) { g.leave.publish(text); }
void set_resume_text(std::string_view text) { g.resume.publish(text); }

void give_back() {
  if (!g.active) return;
  g.active = 0;
  give_back_now(TCSADRAIN);
  g.child = 0;
  remove_handlers();
}

void lend_to_child() {
  use_shell_modes();
  g.child = 1;
}

void take_back_from_child() {
  use_raw_modes();
  g.child = 0;
}

bool lent_to_child() { return g.child != 0; }

void set_waited_child(int pid, int pidfd) {
  g.child_pid = 0;
  g.child_pidfd = pidfd;
  g.child_pid = pid;
}

void use_shell_modes() {
  if (g.have_modes) tcsetattr(g.in_fd, TCSADRAIN, &g.shell_modes);
}

void use_raw_modes() {
  if (g.have_modes) tcsetattr(g.in_fd, TCSADRAIN, &g.raw_modes);
}

bool take_resized() {
  const bool was = g.resized != 0;
  g.resized = 0;
  return was;
}

bool take_resumed() {
  const bool was = g.resumed != 0;
  g.resumed = 0;
  return was;
}

int wake_fd() { return g.wake[0]; }

void drain_wake_ups() {
  if (g.wake[0] < 0) return;
  char buf[64];
  while (::read(g.wake[0], buf, sizeof buf) > 0) {
  }
}

void write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 100);
        continue;
      }
      return;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

std::int64_t monotonic_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace platform::tty
