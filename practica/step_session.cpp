// The step view's loop: the terminal host shows the screen model and decodes the keys.
#include "practica/step_session.hpp"

#include <deque>

#include "platform/terminal/host/terminal_host.hpp"
#include "platform/text/cp437.hpp"
#include "practica/step_view.hpp"

namespace practica {

int show_recording(const Recording& recording, const std::string& title, std::ostream& err) {
  std::string error;
  const std::unique_ptr<platform::Host> host = platform::open_terminal(error);
  if (!host) {
    err << "practica: " << cp437::to_utf8(error) << '\n';
    return 2;
  }
  const platform::VideoMode mode = host->has_colour() ? platform::VideoMode::kColour80 : platform::VideoMode::kBw80;
  StepViewState state;
  platform::Screen screen;
  std::deque<platform::KeyCode> keys;
  for (bool redraw = true;;) {
    if (redraw) {
      draw_step_view(recording, title, state, screen);
      host->present(screen, platform::CursorView{}, mode);
    }
    redraw = false;
    // Waits in the system for the next key: an idle view takes no processor time.
    if (keys.empty()) host->wait_input(keys, -1);
    while (!keys.empty()) {
      const platform::KeyCode key = keys.front();
      keys.pop_front();
      switch (press_step_key(recording, state, key)) {
        case KeyOutcome::kLeave:
          return 0;
        case KeyOutcome::kRedraw:
          redraw = true;
          break;
        case KeyOutcome::kIgnored:
          break;
      }
    }
  }
}

}  // namespace practica
