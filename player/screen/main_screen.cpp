// The main screen on which lessons run: header and footer boxes, the engine line, the defaults.
#include "player/core/player.hpp"
#include "player/screen/title.hpp"

namespace player {

void set_up_main_screen(Player& p, char mode_letter) {
  p.scheme.set_screen_colours();
  p.scheme.reset_types();
  p.win().set_answer(std::string{'#', mode_letter});
}

}  // namespace player
