// Fuzzing the loader and the interpreter: random files and random lessons must end cleanly, never crash.
// TIZAMAR_FUZZ_RUNS sets the number of lessons (the seed is fixed, so failures repeat).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "player/state/lesson.hpp"
#include "player/run/lesson_checker.hpp"
#include "player/script/lesson_loader.hpp"
#include "support/headless_player.hpp"

using testing_support::HeadlessPlayer;
using testing_support::RunEnd;

namespace {

// Reads the environment on every call. A set value that atoi cannot read as a number comes out as
// 0, and max raises that and any negative to 1, so setting the variable cannot make a test pass by
// running nothing.
int runs(int fallback) {
  const char* v = std::getenv("TIZAMAR_FUZZ_RUNS");
  return v != nullptr ? std::max(1, std::atoi(v)) : fallback;
}

// One engine serves a whole test and is passed by reference, so every draw moves the same sequence
// on. Adding, removing or reordering a draw changes the lessons made after it, and a failure seen
// before may no longer repeat.
struct Random {
  std::mt19937 engine;
  explicit Random(unsigned seed) : engine(seed) {}
  // Both ends are included, and low must not be above high.
  int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); }
  // The list must not be empty, or the range would be 0 to -1. A value listed twice is drawn twice
  // as often. The reference points into the list: with a list made on the spot, as in line(), it
  // must be copied before the full expression ends.
  template <typename T>
  const T& pick(const std::vector<T>& from) {
    return from[static_cast<std::size_t>(number(0, static_cast<int>(from.size()) - 1))];
  }
};

// Pieces of text lines: plain text, every markup code, and broken ones.
const std::vector<std::string> kTextPieces = {
    "Hola ", "texto", "/h/", "/n/", "/f/", "/c12/", "/b3/", "/r2/", "/r0/", "//", "/65/", "/300/", " ",
    "/C 4/", "/ h/", "/c/", "/q/", "/c16/", "/b9/", "/r10/", "/", "\xA4\xA0", "\t", "abcdefghijklmnopqrstuvwxyz"};

// Pieces are joined with nothing between them, so neighbours can form markup that no piece holds:
// "/" before "/h/" gives "//h/".
std::string text(Random& r) {
  std::string s;
  const int pieces = r.number(0, 6);
  for (int i = 0; i < pieces; ++i) s += r.pick(kTextPieces);
  // One text in 21 gets this tail of 60 to 120 letters, which falls on both sides of the 74
  // positions a window shows at most.
  if (r.number(0, 20) == 0) s += std::string(static_cast<std::size_t>(r.number(60, 120)), 'x');
  return s;
}

// Lines with @ and lines with x both draw from here, so a jump sometimes finds its label and
// sometimes does not. Two entries differ only in case and a trailing blank: case does not count
// when labels are matched, the blank does.
const std::vector<std::string> kLabels = {"uno", "dos", "Tres", "tres ", "nada"};
const std::vector<std::string> kAnswers = {"#c", "#b", "1", "0", "2", "", "abc"};

// One lesson line. Programs, the command interpreter and listings are left out: a fuzzer
// must not run or print whatever it makes up.
std::string line(Random& r) {
  const std::string indent = r.number(0, 4) == 0 ? "  " : "";
  // 25 and 26 have no case of their own and fall to the default, so 6 draws in 27 give a quoted
  // text line.
  switch (r.number(0, 26)) {
    case 0: case 1: case 2: case 3: return indent + "\"" + text(r);
    case 4: return indent + ">" + text(r);
    // The numbers run past the accepted ranges at both ends: v may be 1 to 5 and t 1 to 30, so v0,
    // v6, t0 and t31 must be refused cleanly.
    case 5: case 6:
      return "w " + std::to_string(r.number(0, 3)) + " h" + std::to_string(r.number(0, 6)) + " v" +
             std::to_string(r.number(0, 6)) + " t" + std::to_string(r.number(0, 31));
    case 7:
      return "w 1 a h" + std::to_string(r.number(0, 80)) + " v" + std::to_string(r.number(2, 21)) + " t" +
             std::to_string(r.number(1, 30));
    case 8: return r.pick(std::vector<std::string>{"/3", "/1", "/0", "/t Titulo", "/t", "/x", "/", "/-1"});
    case 9:
      return "# " + std::to_string(r.number(-1, 31)) + " f" + std::to_string(r.number(0, 33)) + ",1," +
             std::to_string(r.number(0, 8)) + " t15," + std::to_string(r.number(0, 8)) + " n15,1 h1,7";
    case 10: return r.number(0, 3) == 0 ? "n" : "c";
    case 11: return "r";
    case 12: return "x " + r.pick(kLabels);
    case 13: return "@" + r.pick(kLabels);
    case 14: return "i " + r.pick(kAnswers);
    case 15: return "e " + r.pick(kAnswers);
    case 16: return "e";
    case 17: return r.pick(std::vector<std::string>{"b k", "b m", "b a", "b x"});
    case 18: return r.pick(std::vector<std::string>{"k", "K", "k 'x", "k $4D00"});
    case 19: return "m " + std::to_string(r.number(0, 4)) + " s1 d" + std::to_string(r.number(0, 1));
    case 20: return r.pick(std::vector<std::string>{"a :abc", "A ?Abc", "a ?"});
    case 21: return r.pick(std::vector<std::string>{"g x2 y1", "g y2", "g r0", "g", "h 1 y1 n0", "h 0 r0 n3"});
    case 22: return r.pick(std::vector<std::string>{"z", "z l", "z w", "t Un titulo", "s 1", "s f440 d10", "d 20"});
    case 23: return r.pick(std::vector<std::string>{"'", "' comentario", "", "   "});
    case 24: return r.pick(std::vector<std::string>{"Hola", "E", "X uno", "1"});
    default: return indent + "\"" + text(r);
  }
}

// 13 stands three times among 15 entries, so about one key in five is that one.
const std::vector<platform::KeyCode> kKeys = {13, 13, 13, 27, platform::key::kLeft, platform::key::kRight,
                                              platform::key::kUp, platform::key::kDown, platform::key::kF1,
                                              'a', 'x', '1', 8, platform::key::kPgUp, platform::key::kPgDn};

}  // namespace

// Only the way a play ends is judged: a lesson that exits must do so with 0 or 1, and any other
// end passes.
TEST(Fuzz, RandomLessonsEndInAnExitOrAKeyWait) {
  Random r(20240531);
  const int count = runs(300);
  for (int i = 0; i < count; ++i) {
    std::string lesson;
    const int lines = r.number(1, 60);
    for (int l = 0; l < lines; ++l) lesson += line(r) + "\n";
    HeadlessPlayer t(r.pick(std::vector<char>{'c', 'b', 'g'}));
    const int keys = r.number(0, 30);
    for (int k = 0; k < keys; ++k) t.press(r.pick(kKeys));
    // An error report flushes the keyboard first, which loses the keys pressed above; this later
    // one is there to answer it.
    t.press_later(13);
    // A random lesson can jump back to its own label, as "@uno" followed by "x uno" does, and
    // would otherwise never end.
    t.max_lines = 20000;
    const auto result = t.play(lesson);
    ASSERT_TRUE(result.end != RunEnd::kExit || result.exit_code == 0 || result.exit_code == 1)
        << "lesson " << i << ":\n" << lesson;
    ASSERT_LE(t.player.windows.count(), 30);
    ASSERT_LE(t.player.trail.count, 1000);
  }
}

TEST(Fuzz, RandomFilesStoreBoundedLinesAndTrueLabels) {
  Random r(7);
  // The lone \xC3 usually spoils the UTF-8, which makes the loader take the whole file as CP437,
  // but with \xA4 right after it the two form a valid character. Two runs of 200 letters in a row
  // pass the cut at 239.
  const std::vector<std::string> bytes = {"a", "@", " ", "\t", "\n", "\r", std::string(1, '\0'), "\x1A", "\xC3\xB1",
                                          "\xC3", "\xE2\x95\x90", "\xEF\xBB\xBF", std::string(200, 'z'), "\xA4"};
  for (int i = 0; i < runs(300) * 3; ++i) {
    std::string file;
    const int pieces = r.number(0, 80);
    for (int p = 0; p < pieces; ++p) file += r.pick(bytes);
    player::Lesson lesson;
    if (!player::build_lesson_text(file, lesson)) continue;
    std::size_t lines = 0;
    for (const char* p = lesson.text(); p < lesson.end(); player::next_line(p, 1)) {
      ASSERT_LE(std::string_view(p).size(), player::kMaxLineLength);
      ++lines;
    }
    // A stored line takes one zero byte besides its text. A line feed in the file pays for it,
    // each cut adds one, and the last 1 covers a final line without a line feed. 478 letters alone
    // store as 2 times 240, 480 bytes, within 478 + 2 + 1.
    ASSERT_LE(lesson.stored_size, file.size() + file.size() / player::kMaxLineLength + 1);
    for (const char* label : lesson.labels) {
      // A label points at its name inside a stored line, so going back to the previous zero byte,
      // or to the start of the text, finds the line's first character. That must be the @, as an
      // indented one makes no label.
      const char* start = label;
      while (start > lesson.text() && start[-1] != '\0') --start;
      ASSERT_EQ(*start, '@');
    }
  }
}

TEST(Fuzz, TheCheckerReadsRandomLessonsAndFilesAndPointsInsideThem) {
  Random r(4242);
  const std::vector<std::string> bytes = {"a", "@x", " ", "\t", "\n", "\r", std::string(1, '\0'), "\x1A", "\xC3\xB1",
                                          "\xE2\x82\xAC", "\xC3", "i ", "e", "x ", "\"/", "w 1 h3 v3 t1\n", std::string(240, 'z')};
  for (int i = 0; i < runs(300); ++i) {
    std::string file;
    // Even rounds give lines shaped like instructions, odd rounds loose bytes with zero bytes and
    // broken characters among them.
    if (i % 2 == 0) {
      const int lines = r.number(1, 60);
      for (int l = 0; l < lines; ++l) file += line(r) + "\n";
    } else {
      const int pieces = r.number(0, 80);
      for (int p = 0; p < pieces; ++p) file += r.pick(bytes);
    }
    const std::size_t file_lines = static_cast<std::size_t>(std::count(file.begin(), file.end(), '\n')) + 1;
    for (const player::Diagnostic& d : player::check_lesson(file, "/nonexistent")) {
      ASSERT_GE(d.line, 1) << file;
      ASSERT_LE(static_cast<std::size_t>(d.line), file_lines) << d.message << "\n" << file;
      ASSERT_GE(d.column, 1) << d.message;
      ASSERT_FALSE(d.message.empty());
    }
  }
}
