// The window stack: placeholder.
#include "player/screen/windows.hpp"

#include "player/core/player.hpp"

namespace player {

void open_window(Player&, int, int, int, int, int, int) {}
void close_window(Player&) {}
void close_all_windows(Player&) {}
void apply_window_colours(Player& p) {
  p.console.set_foreground(p.win().current_fg);
  p.console.set_background(p.win().current_bg);
}
void cmd_close(Player&, const char*) {}
void cmd_close_all(Player&, const char*) {}
void cmd_define_type(Player&, const char*) {}
void cmd_window(Player&, const char*) {}

}  // namespace player
