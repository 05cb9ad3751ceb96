// The trail stack and flow control: placeholder.
#include "player/core/trail.hpp"

#include "player/core/player.hpp"

namespace player {

bool texts_match(std::string_view a, std::string_view b) {
  // With unequal lengths ruled out here, one index serves both texts below; two empty texts match.
  if (a.size() != b.size()) return false;
  // Folds by code: 'a' (97) becomes 'A' (65). Bytes above 127 pass unchanged, so accented letters
  // match only in the same case.
  auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (up(a[i]) != up(b[i])) return false;
  return true;
}

void PushTrail(Player&, const char*, int, int, const char*) {}
void PopTrail(Player&) {}
void MarkWindowEntry(Player&, int, const char*) {}
void NavigateBack(Player& p, char, IncludeCurrent) {
  p.script_cursor = p.lesson.text();
  p.cursor_moved = true;
}
void cmd_call(Player&, const char*) {}
void cmd_return(Player&, const char*) {}
void cmd_if(Player&, const char*) {}
void cmd_else(Player&, const char*) {}
void cmd_back(Player&, const char*) {}

}  // namespace player
