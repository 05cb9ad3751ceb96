// The main screen on which lessons run: header and footer boxes, the engine line, the defaults.
#include "player/screen/main_screen.hpp"

#include "platform/text/cp437.hpp"
#include "player/state/player.hpp"
#include "player/screen/primitives.hpp"

using namespace cp437::literals;

namespace player {

void set_up_main_screen(Player& p, char mode_letter) {
  ColourScheme& s = p.scheme;
  s.set_screen_colours();
  enter_text_mode(p, s.mono);
  p.console.set_foreground(s.screen_fg);
  p.console.set_background(s.screen_bg);
  p.console.clear_screen();
  draw_frame(p, FrameStyle::kDouble, 1, 1, 80, 3, s.screen_fg, s.screen_bg);
  draw_frame(p, FrameStyle::kDouble, 1, 23, 80, 25, s.screen_fg, s.screen_bg);
  // The header line as the title command writes it; a lesson's own title replaces it.
  clear_area(p, s.screen_bg, 3, kHeaderRow, 78, kHeaderRow);
  p.console.set_foreground(s.screen_fg);
  p.console.set_background(s.screen_bg);
  write_at(p, 3, kHeaderRow, "Tizamar: intérprete de lecciones, versión 1.0, del equipo de Tizamar"_cp);
  s.reset_types();
  p.win().set_answer(std::string{'#', mode_letter});
}

}  // namespace player
