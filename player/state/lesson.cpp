// The two line walkers over the stored lesson lines.
#include "platform/text/ascii.hpp"
#include "player/state/lesson.hpp"

#include <cstring>

namespace player {

char SkipBlanks(const char*& p) {
  while (ascii::is_space_or_tab(*p)) ++p;
  return *p;
}

void NextLine(const char*& p, int n) {
  for (int i = 0; i < n; ++i) p += std::strlen(p) + 1;
}

}  // namespace player
