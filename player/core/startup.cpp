// Console set-up and its undo.
#include "player/core/player.hpp"
#include "player/core/errors.hpp"
#include "player/screen/primitives.hpp"

namespace player {

void SetUpConsole(Player& p) {
  p.console.set_break_hook([&p] { BreakHandler(p); });
  // Saved before the mode changes, so that RestoreConsole can bring back the earlier state.
  save_video_state(p);
  enter_text_mode(p, p.scheme.mono);
  set_cursor_visible(p, false);
  // Set last: until the steps above are through, RestoreConsole does nothing.
  p.console_set_up = true;
}

void RestoreConsole(Player& p) {
  if (!p.console_set_up) return;
  restore_video_state(p);
  set_cursor_visible(p, true);
  p.console.clear_screen();
  p.console.flush();
}

void LeavePlayer(Player& p, int code) {
  RestoreConsole(p);
  // Control does not come back to the caller; the exit code travels in the exception.
  throw PlayerExit{code};
}

}  // namespace player
