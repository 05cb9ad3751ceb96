// Ctrl-Q let through a terminal read by lines, the terminal's settings given back, and the question asked.
#include "examples/common/session_end.hpp"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "examples/common/console_routines.hpp"
#include "examples/common/stdio.hpp"
#include "platform/text/cp437.hpp"

namespace examples {

using namespace cp437::literals;

namespace {

termios saved{};
bool changed = false;

void give_back() {
  if (changed) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  changed = false;
}

// A stopping signal gives the settings back, then takes its usual effect.
void on_signal(int signal_number) {
  give_back();
  ::signal(signal_number, SIG_DFL);
  raise(signal_number);
}

}  // namespace

void let_session_end_key_through() {
  static bool tried = false;
  if (tried) return;
  tried = true;
  termios t{};
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &t) != 0 || (t.c_lflag & ICANON) == 0) return;
  saved = t;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON);
  t.c_cc[VEOL] = static_cast<cc_t>(kSessionEndKey);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &t) != 0) return;
  changed = true;
  std::atexit(give_back);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(s, on_signal);
}

bool session_end_key_through() { return changed; }

void ask_end_session_on_lines() {
  put("\n¿Terminar la sesión del curso? (S/N) "_cp);
  flush_output();
  int answer = std::getchar();
  for (int c = answer; c != '\n' && c != EOF && c != kSessionEndKey;) c = std::getchar();
  if (answer == 's' || answer == 'S') {
    put("\n");
    flush_output();
    std::exit(platform::kEndSessionStatus);
  }
}

bool ask_end_session_on_console(DirectConsole& console) {
  console.write("\r\n¿Terminar la sesión del curso? (S/N) "_cp);
  for (;;) {
    const int key = console.read_key() & 0xFF;
    if (key == 's' || key == 'S') {
      console.write("\r\n"_cp);
      std::exit(platform::kEndSessionStatus);
    }
    if (key == 'n' || key == 'N' || key == 0x1B) break;
  }
  // The question's row blanked again, the cursor at its start.
  console.write("\r                                        \r"_cp);
  return false;
}

}  // namespace examples
