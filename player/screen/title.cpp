// The opening sequence (placeholder) and the main screen.
#include "player/screen/title.hpp"

#include "player/core/player.hpp"

namespace player {

void pause_ticks(Player&, int) {}
void show_title_sequence(Player&) {}
void set_up_main_screen(Player& p, char mode_letter) {
  p.scheme.set_screen_colours();
  p.scheme.reset_types();
  p.win().set_answer(std::string{'#', mode_letter});
}

}  // namespace player
