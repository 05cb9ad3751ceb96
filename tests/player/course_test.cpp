// The bundled course's own rules: window shadows, the menu lesson first, every listing run from
// its listing line, every window of the beginner's lessons holding its text. The walks through
// the lessons are key files replayed by course_walks_test.cpp.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/ascii.hpp"
#include "player/screen/text.hpp"
#include "player/state/lesson.hpp"
#include "support/course_walk.hpp"

using testing_support::kCourse;
using testing_support::read_whole_file;

namespace {

std::string read_file(const std::filesystem::path& path) { return testing_support::read_whole_file(path); }

}  // namespace

TEST(Course, WindowShadowsShowOnTheBlackScreen) {
  // Every window type a lesson defines casts a shadow that is not black, in colour and,
  // mapped to grey or black, in monochrome: a background from 1 to 7.
  for (const auto& entry : std::filesystem::directory_iterator(kCourse)) {
    if (entry.path().extension() != ".LEC") continue;
    std::istringstream lines(read_file(entry.path()));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
      const std::size_t at = line.find_first_not_of(" \t");
      if (at == std::string::npos || line[at] != '#') continue;
      int type = 0, frame_fg = 0, frame_bg = 0, shadow_bg = -1;
      ASSERT_EQ(std::sscanf(line.c_str() + at + 1, " %d f%d,%d,%d", &type, &frame_fg, &frame_bg, &shadow_bg), 4)
          << entry.path().filename().string() << ":" << number << ": " << line;
      EXPECT_TRUE(shadow_bg >= 1 && shadow_bg <= 7)
          << entry.path().filename().string() << ":" << number << ": a black shadow: " << line;
    }
  }
}

TEST(Course, TheMenuLessonIsTheFirstLessonOfTheFolder) {
  std::vector<std::string> lessons;
  for (const auto& entry : std::filesystem::directory_iterator(kCourse))
    if (entry.path().extension() == ".LEC") lessons.push_back(entry.path().filename().string());
  std::sort(lessons.begin(), lessons.end());
  ASSERT_FALSE(lessons.empty());
  EXPECT_EQ(lessons.front(), "CURSO.LEC");
}

TEST(Course, EveryListingIsShownWithItsProgramToRun) {
  // Each C listing appears on a listing line whose run command names its own program,
  // or steps through the listing itself with practica paso.
  std::string lessons;
  for (const auto& entry : std::filesystem::directory_iterator(kCourse))
    if (entry.path().extension() == ".LEC") lessons += read_file(entry.path());
  for (const auto& entry : std::filesystem::directory_iterator(kCourse / "fuentes")) {
    // Lessons name a listing the DOS way: FUENTES\ORDENA.C for fuentes/ordena.c.
    const std::string name = ascii::uppered(entry.path().filename().string());
    const std::string program = name.substr(0, name.rfind('.'));
    const std::string shown = "FUENTES\\" + name;
    std::size_t at = lessons.find(shown);
    ASSERT_NE(at, std::string::npos) << shown << " is shown by no lesson";
    const std::string line = lessons.substr(at, lessons.find('\n', at) - at);
    const bool runs_it = line.find(" " + program) != std::string::npos ||
                         line.find(" PRACTICA paso " + entry.path().filename().string()) != std::string::npos;
    EXPECT_TRUE(runs_it) << shown << ": its listing line does not run it";
  }
}

// The window command sizes a window from the lines that follow it but makes it at most 16
// rows by 76 columns, margins included: a screen with more rows scrolls its first lines out
// of sight before the learner reads them, and a wider line loses its end. Every window of
// the beginner's lessons, from the first to the eighth, holds its text.
TEST(CourseLessons1To8, EveryWindowHoldsItsText) {
  for (const char* name : {"L01PRIM.LEC", "L02DATOS.LEC", "L03DECIS.LEC", "L04BUCLE.LEC", "L05FUNC.LEC",
                           "L06TABLA.LEC", "L07CADEN.LEC", "L08PUNT.LEC"}) {
    testing_support::HeadlessPlayer t;
    ASSERT_EQ(t.load(read_whole_file(kCourse / name)).exit_code, -1) << name;
    std::vector<const char*> lines;
    for (const char* line = t.player.lesson.text(); line < t.player.lesson.end(); player::next_line(line))
      lines.push_back(line);
    for (std::size_t at = 0; at < lines.size(); ++at) {
      const char* command = lines[at];
      if (player::skip_blanks(command) != 'w') continue;
      int rows = 0;
      int width = 0;
      for (std::size_t i = at + 1; i < lines.size(); ++i) {
        const char* text = lines[i];
        const char letter = player::skip_blanks(text);
        if (letter == '"') {
          ++rows;
          width = std::max(width, player::write_text_line(t.player, text + 1, player::LineMode::kMeasure));
        } else if (letter == '/') {
          rows += std::atoi(text + 1);  // a title reads as 0 rows
        } else {
          break;
        }
      }
      SCOPED_TRACE(std::string(name) + ", the window of line " + std::to_string(at + 1));
      EXPECT_LE(rows, 16);
      EXPECT_LE(width + 2, 76);
    }
  }
}
