// Key prompts, menus and typed answers: placeholder that waits for Return.
#include "player/interaction/prompts.hpp"

#include "player/core/player.hpp"
#include "player/screen/primitives.hpp"

namespace player {

namespace {
void wait_return(Player& p) {
  while (read_key(p, ShowCursor::kYes) != 13) {
  }
}
}  // namespace

void cmd_key_prompt(Player& p, const char*) { wait_return(p); }
void cmd_key_prompt_exact(Player& p, const char*) { wait_return(p); }
void cmd_menu(Player& p, const char*) { wait_return(p); }
void cmd_answer(Player& p, const char*) { wait_return(p); }
void cmd_answer_exact(Player& p, const char*) { wait_return(p); }

}  // namespace player
