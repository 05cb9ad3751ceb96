// Standard input's terminal giving each key as it is typed, given back for a stop and taken again on fg.
#include "platform/terminal/keys_one_by_one.hpp"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace platform {

namespace {

// The modes found and the modes of KeysOneByOne, for the handlers of a stop (Ctrl+Z):
// the shell gets the terminal as it gave it, and a `fg` takes the keys again.
termios g_found_modes{};
termios g_key_modes{};
volatile std::sig_atomic_t g_keys_taken = 0;
struct sigaction g_old_stop {};
struct sigaction g_old_resume {};
bool g_stop_handled = false;

void on_stop(int);

void handle_stops() {
  struct sigaction act {};
  act.sa_handler = on_stop;
  sigemptyset(&act.sa_mask);
  act.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &act, nullptr);
}

void on_stop(int) {
  const int saved = errno;
  tcsetattr(STDIN_FILENO, TCSANOW, &g_found_modes);
  // Stopped by the default action once this handler returns and the signal is unblocked.
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  errno = saved;
}

void on_resume(int) {
  const int saved = errno;
  if (g_keys_taken) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_key_modes);
    handle_stops();
  }
  errno = saved;
}

}  // namespace

KeysOneByOne::KeysOneByOne() {
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved_) != 0) return;
  termios keys = saved_;
  keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  changed_ = tcsetattr(STDIN_FILENO, TCSANOW, &keys) == 0;
  if (!changed_) return;
  g_found_modes = saved_;
  g_key_modes = keys;
  g_keys_taken = 1;
  // A stop that was ignored when practica started (no job control) stays ignored.
  sigaction(SIGTSTP, nullptr, &g_old_stop);
  g_stop_handled = g_old_stop.sa_handler != SIG_IGN;
  if (!g_stop_handled) return;
  struct sigaction act {};
  act.sa_handler = on_resume;
  sigemptyset(&act.sa_mask);
  act.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &act, &g_old_resume);
  handle_stops();
}

KeysOneByOne::~KeysOneByOne() { restore(); }

void KeysOneByOne::restore() {
  if (!changed_) return;
  g_keys_taken = 0;
  if (g_stop_handled) {
    sigaction(SIGTSTP, &g_old_stop, nullptr);
    sigaction(SIGCONT, &g_old_resume, nullptr);
    g_stop_handled = false;
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  changed_ = false;
}

}  // namespace platform
