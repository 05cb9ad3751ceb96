// Recording on the trail stack: windows opened, calls made, prompts met.
#include "player/state/trail.hpp"

#include "platform/text/cp437.hpp"
#include "player/state/fault.hpp"
#include "player/state/player.hpp"

using namespace cp437::literals;

namespace player {

// The limit is tested before storing: when full, fail_script throws and leaves the entries and
// count unchanged.
void push_trail(Player& p, const char* line, int window_id, int kind, const char* resume) {
  Trail& t = p.trail;
  if (t.count >= kMaxTrail) fail_script("No queda sitio en el trail stack"_cp);
  t.entries[static_cast<std::size_t>(t.count++)] = TrailEntry{line, window_id, kind, resume};
}

// Searches from the newest entry down and changes only the nearest window: with a window at 0 and
// calls at 1 and 2, entry 0 changes. Without a window nothing happens.
void mark_window_entry(Player& p, int kind, const char* resume) {
  Trail& t = p.trail;
  for (int i = t.count - 1; i >= 0; --i) {
    TrailEntry& e = t.entries[static_cast<std::size_t>(i)];
    if (e.is_window()) {
      e.kind = kind;
      e.resume = resume;
      return;
    }
  }
}

}  // namespace player
