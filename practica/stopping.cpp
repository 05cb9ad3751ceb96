// Recording a stopping signal and waking the runner's poll through a pipe of its own.
#include "practica/stopping.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace practica {

namespace {

constexpr std::array<int, 3> kStopping = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t g_signal = 0;
int g_pipe[2] = {-1, -1};
struct sigaction g_old[kStopping.size()];
bool g_installed[kStopping.size()] = {};

void on_signal(int sig) {
  if (g_signal == 0) g_signal = sig;
  const int saved = errno;
  const char byte = 1;
  // The pipe is non-blocking: a full pipe has woken the poll already.
  const ssize_t ignored = write(g_pipe[1], &byte, 1);
  (void)ignored;
  errno = saved;
}

void restore() {
  for (std::size_t i = 0; i < kStopping.size(); ++i)
    if (g_installed[i]) {
      sigaction(kStopping[i], &g_old[i], nullptr);
      g_installed[i] = false;
    }
  for (int& fd : g_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

}  // namespace

StopSignals::StopSignals() {
  g_signal = 0;
  if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;
  struct sigaction act {};
  act.sa_handler = on_signal;
  sigemptyset(&act.sa_mask);
  for (int sig : kStopping) sigaddset(&act.sa_mask, sig);
  // Without SA_RESTART, so that a read waiting for the compiler's pipe ends at once too.
  act.sa_flags = 0;
  for (std::size_t i = 0; i < kStopping.size(); ++i) {
    struct sigaction old {};
    sigaction(kStopping[i], nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;  // nohup, or a background job's SIGINT
    g_installed[i] = sigaction(kStopping[i], &act, &g_old[i]) == 0;
  }
}

StopSignals::~StopSignals() { restore(); }

void StopSignals::end_if_stopped() {
  const int sig = g_signal;
  restore();
  if (sig == 0) return;
  signal(sig, SIG_DFL);
  raise(sig);
  // A signal blocked by whoever started practica: end with the status a shell gives it.
  _exit(128 + sig);
}

int stop_signal() { return g_signal; }

int stop_descriptor() { return g_pipe[0]; }

}  // namespace practica
