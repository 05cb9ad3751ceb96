// The lesson script: the line walkers and the loader.
#include "player/core/lesson.hpp"

#include "player/core/player.hpp"

namespace player {

// The NUL that ends a line stops the scan, so `p` stays within its line.
char SkipBlanks(const char*& p) {
  while (*p == ' ' || *p == '\t') ++p;
  return *p;
}

// `p` may start anywhere in a line, but at least `n` NULs must lie ahead of it.
void NextLine(const char*& p, int n) {
  for (int i = 0; i < n; ++i) {
    while (*p != '\0') ++p;
    ++p;
  }
}

bool build_lesson_text(std::string_view text, Lesson& lesson) {
  (void)text;
  lesson = Lesson{};
  lesson.block.assign(2, '\0');
  return true;
}

void LoadLesson(Player& p, const std::string& name) {
  (void)name;
  build_lesson_text({}, p.lesson);
  // Taken after the build, which replaces the block.
  p.script_cursor = p.lesson.text();
}

}  // namespace player
