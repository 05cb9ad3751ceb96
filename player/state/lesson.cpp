// The two line walkers over the stored lesson lines.
#include "player/state/lesson.hpp"

#include <cstring>

namespace player {

char SkipBlanks(const char*& p) {
  while (*p == ' ' || *p == '\t') ++p;
  return *p;
}

void NextLine(const char*& p, int n) {
  for (int i = 0; i < n; ++i) p += std::strlen(p) + 1;
}

}  // namespace player
