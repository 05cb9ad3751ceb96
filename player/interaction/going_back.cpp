// Going back along the trail stack, closing the windows it passes.
#include "player/interaction/going_back.hpp"

#include <cstring>

#include "platform/text/ascii.hpp"
#include "platform/text/cp437.hpp"
#include "player/interaction/errors.hpp"
#include "player/screen/windows.hpp"
#include "player/state/player.hpp"

using namespace cp437::literals;

namespace player {

bool texts_match(std::string_view a, std::string_view b) { return ascii::equal_ignoring_case(a, b); }

void pop_trail(Player& p) {
  Trail& t = p.trail;
  if (t.count == 0) return;
  const TrailEntry removed = t.entries[static_cast<std::size_t>(--t.count)];
  if (removed.is_window() && p.windows.count() > 0 && removed.window_id == p.win().serial) close_window(p);
}

namespace {

bool kind_fits(int kind, BackTarget target) {
  switch (target) {
    case BackTarget::kMenu: return kind >= 0;
    case BackTarget::kAnswer: return kind == kKindAnswer;
    case BackTarget::kAnyPrompt: break;
  }
  return kind != kKindOpened;
}

}  // namespace

void navigate_back(Player& p, BackTarget target, IncludeCurrent include) {
  Trail& t = p.trail;
  const int starting_window = p.win().serial;
  bool found = false;
  while (t.count > 0) {
    const TrailEntry& top = t.entries[static_cast<std::size_t>(t.count - 1)];
    if (top.is_window() && (top.window_id != starting_window || include == IncludeCurrent::kYes) &&
        kind_fits(top.kind, target)) {
      found = true;
      break;
    }
    pop_trail(p);
  }
  if (!found) {
    p.script_cursor = p.restart();
  } else {
    const TrailEntry top = t.entries[static_cast<std::size_t>(t.count - 1)];
    if (top.window_id == p.win().serial && top.resume != nullptr) {
      // Its window is still open on top: the prompt runs again over the same content.
      p.script_cursor = top.resume;
    } else {
      // Its window was closed: the w line runs again and rebuilds it.
      p.script_cursor = top.line;
      if (top.kind >= 0) p.menu_preselect = top.kind;
      pop_trail(p);
    }
  }
  p.cursor_moved = true;
}

}  // namespace player
