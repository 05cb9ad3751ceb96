// The bundled course walked end to end by a scripted learner on the headless console:
// menus, right and wrong answers, help, listings, going back with Left and Esc.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/terminal/keycode.hpp"
#include "platform/text/ascii.hpp"
#include "support/course_walk.hpp"

using platform::KeyCode;
namespace key = platform::key;
using testing_support::HeadlessPlayer;
using testing_support::RunEnd;
using testing_support::Step;
using testing_support::answer;
using testing_support::CourseWalk;
using testing_support::keys;
using testing_support::kCourse;

namespace {

std::string read_file(const std::filesystem::path& path) { return testing_support::read_whole_file(path); }

}  // namespace

TEST_F(CourseWalk, FirstLessonGuidesAndRunsTheLessonsFromItsMenus) {
  // The course menu leads to two parts, each with a menu of its lessons; a lesson comes
  // back to its part's menu, on the lesson just played, and Esc there to the course menu.
  const auto r = walk("CURSO.LEC", {
      keys({key::kReturn}),                          // welcome
      keys({key::kLeft}),                            // the keys guide: back to the welcome
      keys({key::kReturn}),                          // welcome again
      keys({key::kF1}),                              // help on the guide
      keys({key::kReturn}),                          // closes the help
      keys({key::kReturn}),                          // the guide
      keys({key::kReturn}),                          // course menu: 1, the fundamentals
      keys({key::kReturn}),                          // their first lesson
      keys({key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown,
            key::kDown, key::kDown, key::kReturn}),  // back on 1: down to 11, the last lesson
      keys({key::kEsc}),                             // back on 11: Esc, the course menu, on 1
      keys({key::kDown, key::kReturn}),              // 2, the applied lessons
      keys({key::kDown, key::kDown, key::kReturn}),  // their third
      keys({key::kUp, key::kReturn}),                // back on 3: the second
      keys({key::kDown, key::kDown, key::kReturn}),  // back on 2: 4, back to the course menu, on 2
      keys({key::kDown, key::kReturn}),              // 3: the learner's progress
      keys({key::kReturn}),                          // the wait under the list
      keys({key::kDown, key::kReturn}),              // back on 3: 4, the workspace's command line
      keys({key::kReturn}),                          // the note before it: the shell runs
      keys({key::kDown, key::kReturn}),              // back on 4: 5, the end
      keys({key::kReturn}),                          // goodbye
  });
  EXPECT_EQ(r.end, RunEnd::kExit) << r;
  EXPECT_EQ(r.exit_code, 0) << r << "\n" << hp_.status_line() << "\n" << hp_.error_message() << "\n"
                            << hp_.error_line();
  EXPECT_EQ(runs(),
            "./tizamar n L01PRIM.LEC\n./tizamar n L11MEM.LEC\n./tizamar n TEXTOS.LEC\n"
            "./tizamar n NUMEROS.LEC\n./practica lista\n./practica terminal\n");
}

TEST_F(CourseWalk, EveryLessonOfTheMenusIsPlayedInOrder) {
  // Each entry of both parts' menus plays its own lesson file, the fundamentals first.
  std::vector<Step> steps = {keys({key::kReturn}), keys({key::kReturn}), keys({key::kReturn})};
  for (int part = 0; part < 2; ++part) {
    const int lessons = part == 0 ? 11 : 3;
    for (int lesson = 0; lesson < lessons; ++lesson) {
      // The part's menu starts on the lesson played last: one step down to the next.
      steps.push_back(lesson == 0 ? keys({key::kReturn}) : keys({key::kDown, key::kReturn}));
    }
    steps.push_back(keys({key::kDown, key::kReturn}));  // back to the course menu, on this part
    steps.push_back(keys({key::kDown, key::kReturn}));  // the next part
  }
  steps.pop_back();
  steps.push_back(keys({key::kUp, key::kUp, key::kReturn}));  // from 2 up past 1 to 5: the end
  steps.push_back(keys({key::kReturn}));
  const auto r = walk("CURSO.LEC", steps);
  EXPECT_EQ(r.end, RunEnd::kExit) << r;
  EXPECT_EQ(r.exit_code, 0) << r << "\n" << hp_.status_line();
  std::string expected;
  for (const char* lesson : {"L01PRIM", "L02DATOS", "L03DECIS", "L04BUCLE", "L05FUNC", "L06TABLA", "L07CADEN",
                             "L08PUNT", "L09ESTRU", "L10FICH", "L11MEM", "ORDENAR", "NUMEROS", "TEXTOS"})
    expected += std::string("./tizamar n ") + lesson + ".LEC\n";
  EXPECT_EQ(runs(), expected);
}

TEST_F(CourseWalk, NumbersLesson) {
  const auto r = walk("NUMEROS.LEC", {
      keys({key::kReturn}),                    // introduction
      keys({key::kReturn}),                    // the lesson's menu: 1
      keys({key::kReturn}),                    // even and odd
      answer("3"),                             // a wrong answer, taken in the free mode
      keys({key::kLeft}),                      // back to the explanation
      keys({key::kReturn}),
      answer("2"),                             // now right
      keys({key::kReturn}),
      keys({key::kReturn}),                    // the listing's introduction
      keys({key::kDown}), keys({key::kPgDn}), keys({key::kCtrlPgDn}), keys({key::kCtrlPgUp}),
      keys({key::kF1}), keys({key::kReturn}),  // listing help
      keys({'r'}), keys({key::kReturn}),       // runs the program, then the wait after it
      keys({key::kReturn}),                    // leaves the listing: back at the menu, on 1
      keys({key::kDown, key::kReturn}),        // 2
      keys({key::kReturn}),                    // Heron
      keys({key::kRight}),                     // the question given up: the area is shown
      keys({key::kReturn}),                    // runs HERON
      keys({key::kReturn}),                    // the wait after HERON
      keys({key::kReturn}),                    // HERON's listing
      keys({key::kDown, key::kReturn}),        // 3
      keys({key::kReturn}),                    // reversing
      keys({key::kRight}),                     // the menu passed with Right: option 0
      keys({key::kReturn}),                    // the note for a skipped question
      keys({key::kReturn}),                    // INVERTIR's listing
      keys({key::kDown, key::kReturn}),        // 4
      keys({key::kReturn}),                    // the sieve
      answer("103"),                           // wrong, free mode
      keys({key::kReturn}),
      keys({key::kEsc}),                       // Esc in the listing: back to the lesson's menu, on 4
      keys({key::kUp, key::kReturn}),          // 3 again
      keys({key::kReturn}),                    // reversing again
      keys({key::kDown, key::kDown, key::kReturn}),  // right this time
      keys({key::kReturn}),
      keys({key::kReturn}),                    // INVERTIR's listing again
      keys({key::kDown, key::kReturn}),        // 4: the sieve again
      keys({key::kReturn}),
      answer("101"),
      keys({key::kReturn}),
      keys({key::kReturn}),                    // PRIMOS's listing
      keys({key::kDown, key::kReturn}),        // 5
      keys({key::kReturn}),                    // dice
      keys({key::kReturn}),                    // after the highlight
      keys({key::kDown, key::kDown, key::kReturn}),  // 12: wrong
      keys({key::kReturn}),
      keys({key::kReturn}),                    // DADOS's listing
      keys({key::kReturn}),                    // end of the programs
      keys({key::kDown, key::kReturn}),        // 6: back to the course
  });
  EXPECT_EQ(r.end, RunEnd::kExit) << r;
  EXPECT_EQ(r.exit_code, 0) << r << "\n" << hp_.status_line() << "\n" << hp_.error_message() << "\n"
                            << hp_.error_line();
  EXPECT_EQ(runs(), "./r1 PARIMPAR\n./r1 HERON\n");
}

TEST_F(CourseWalk, SortingLesson) {
  const auto r = walk("ORDENAR.LEC", {
      keys({key::kReturn}),                    // introduction
      keys({key::kReturn}),                    // the lesson's menu: 1
      keys({key::kReturn}),                    // selection sort
      keys({key::kReturn}),                    // qsort
      answer("sort"),                          // wrong: the note
      keys({key::kReturn}),
      keys({key::kRight}),                     // gives up: the answer is shown
      keys({key::kReturn}),                    // the wait under it
      keys({key::kReturn}),                    // the listing's introduction
      keys({key::kPgDn}), keys({key::kPgDn}), keys({'R'}),  // runs ORDENA (no wait after it)
      keys({key::kReturn}),                    // leaves the listing
      keys({key::kDown, key::kReturn}),        // 2: wrong
      keys({key::kReturn}),                    // the note called with x: back at the menu, on 1
      keys({key::kDown, key::kReturn}),        // 2
      keys({key::kLeft}),                      // Left at the section's first screen: the menu, on 2
      keys({key::kReturn}),                    // 2 again
      keys({key::kReturn}),                    // strtok and strcmp
      keys({key::kReturn}),                    // 1: right
      keys({key::kReturn}),                    // the note, a called block
      keys({key::kLeft}),                      // Left at the next screen: the question, not the note
      keys({key::kDown, key::kReturn}),        // 2: wrong
      keys({key::kReturn}),
      keys({key::kReturn}),                    // ALFAPAR's introduction
      keys({key::kReturn}),                    // ALFAPAR's listing: back at the menu, on 2
      keys({key::kDown, key::kReturn}),        // 3
      keys({key::kReturn}),                    // graphics: runs REBOTE
      keys({key::kReturn}),                    // the wait after it, which keeps its message in sight
      keys({key::kReturn}),                    // REBOTE's listing
      keys({key::kReturn}),                    // runs ESPIRAL
      keys({key::kReturn}),                    // the wait after it
      keys({key::kReturn}),                    // ESPIRAL's listing
      keys({key::kReturn}),                    // end of the programs
      keys({key::kDown, key::kReturn}),        // 4: back to the course
  });
  EXPECT_EQ(r.end, RunEnd::kExit) << r;
  EXPECT_EQ(r.exit_code, 0) << r << "\n" << hp_.status_line() << "\n" << hp_.error_message() << "\n"
                            << hp_.error_line();
  EXPECT_EQ(runs(), "./m3 ORDENA\n./m3 REBOTE\n./m3 ESPIRAL\n");
}

TEST_F(CourseWalk, TextsLesson) {
  const auto r = walk("TEXTOS.LEC", {
      keys({key::kReturn}),                    // introduction
      keys({key::kReturn}),                    // the lesson's menu: 1
      keys({key::kReturn}),                    // getchar
      answer("5"),                             // wrong, free mode
      keys({key::kReturn}),
      keys({key::kReturn}),                    // ESPEJO's introduction
      keys({key::kReturn}),                    // ESPEJO's listing: back at the menu, on 1
      keys({key::kDown, key::kReturn}),        // 2
      keys({key::kEsc}),                       // Esc at the explanation: the menu, on 2
      keys({key::kReturn}),                    // 2 again
      keys({key::kReturn}),                    // words
      keys({key::kReturn}),                    // SEPARA's listing
      keys({key::kDown, key::kReturn}),        // 3
      keys({key::kReturn}),                    // strcmp
      keys({key::kReturn}),                    // 1, "0": wrong
      keys({key::kReturn}),
      keys({'s', 'S'}),                        // only a capital S runs FIGURA
      keys({key::kReturn}),                    // the wait after FIGURA
      keys({key::kReturn}),                    // FIGURA's listing: back at the menu, on 3
      keys({key::kReturn}),                    // 3 again
      keys({key::kReturn}),                    // strcmp
      keys({key::kDown, key::kReturn}),        // 2, a negative number: right
      keys({key::kReturn}),                    // the note, a called block
      keys({key::kLeft}),                      // Left at the capital S: the question, not the note
      keys({key::kEsc}),                       // Esc at the question: the lesson's menu, on 3
      keys({key::kDown, key::kReturn}),        // 4
      keys({key::kReturn}),                    // sscanf
      answer("2"),                             // wrong: the note
      keys({key::kReturn}),
      keys({key::kBackspace, '1', key::kReturn}),  // the field kept "2": corrected
      keys({key::kReturn}),
      keys({key::kEsc}),                       // Esc in REPITE's listing: the menu, on 4
      keys({key::kDown, key::kReturn}),        // 5
      keys({key::kReturn}),                    // the game: runs PALABRA
      keys({key::kReturn}),                    // the wait after it
      keys({key::kReturn}),
      keys({key::kReturn}),                    // PALABRA's listing
      keys({key::kReturn}),                    // end of the programs
      keys({key::kDown, key::kReturn}),        // 6: back to the course
  });
  EXPECT_EQ(r.end, RunEnd::kExit) << r;
  EXPECT_EQ(r.exit_code, 0) << r << "\n" << hp_.status_line() << "\n" << hp_.error_message() << "\n"
                            << hp_.error_line();
  EXPECT_EQ(runs(), "./r2 FIGURA\n./r2 PALABRA\n");
}

TEST_F(CourseWalk, SampleLessonForAuthors) {
  const auto r = walk("TIZAMAR.LEC", {
      keys({key::kReturn}),                    // welcome
      keys({key::kReturn}),                    // the note over it
      keys({key::kReturn}),                    // the text goes on after the note
      keys({key::kReturn}), keys({key::kReturn}), keys({key::kReturn}),  // scrolling
      keys({key::kReturn}),                    // the lesson's menu: 1, a called block
      keys({key::kReturn}), keys({key::kReturn}),
      keys({key::kDown, key::kReturn}),        // back on 1: 2, a window type restyled
      keys({key::kReturn}),
      keys({key::kDown, key::kReturn}),        // back on 2: 3, the end
      keys({key::kReturn}),
  });
  EXPECT_EQ(r.end, RunEnd::kExit) << r;
  EXPECT_EQ(r.exit_code, 0) << r << "\n" << hp_.status_line() << "\n" << hp_.error_message() << "\n"
                            << hp_.error_line();
  EXPECT_EQ(runs(), "");
}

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
