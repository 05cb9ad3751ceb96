// What every prompt does with the keys that leave it, after recording itself in the trail.
#include "player/interaction/prompt_keys.hpp"

#include "player/state/player.hpp"
#include "player/state/trail.hpp"

namespace player {

namespace key = platform::key;

void leave_prompt(Player& p, int kind, platform::KeyCode pressed) {
  mark_window_entry(p, kind, p.script_cursor);
  if (pressed == key::kLeft) navigate_back(p, BackTarget::kAnyPrompt, IncludeCurrent::kNo);
  else if (pressed == key::kEsc) navigate_back(p, BackTarget::kMenu, IncludeCurrent::kNo);
}

}  // namespace player
