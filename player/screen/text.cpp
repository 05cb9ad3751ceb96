// The text writer: placeholder.
#include "player/screen/text.hpp"

#include "player/core/player.hpp"

namespace player {

int write_text_line(Player&, const char*, LineMode) { return 0; }
void new_line(Player&) {}
void scroll_window_up(Player&) {}
void scroll_window_down(Player&) {}
void draw_window_title(Player&, std::string_view) {}
void cmd_text(Player&, const char*) {}
void cmd_continue(Player&, const char*) {}
void cmd_slash(Player&, const char*) {}

}  // namespace player
