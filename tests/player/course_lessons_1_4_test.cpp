// The first four lessons of the beginner's course walked to their end by a scripted
// learner: sections from the lesson's menu, right, wrong and skipped answers, going
// back with Left and Esc, and the exercises edited and tested through practica.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/terminal/keycode.hpp"
#include "player/state/lesson.hpp"
#include "player/screen/text.hpp"
#include "support/course_walk.hpp"
#include "support/headless_player.hpp"

namespace key = platform::key;
using testing_support::answer;
using testing_support::CourseWalk;
using testing_support::down_and_return;
using testing_support::kCourse;
using testing_support::keys;
using testing_support::read_whole_file;
using testing_support::RunEnd;
using testing_support::Step;


TEST_F(CourseWalk, FirstProgramLesson) {
  program_exits_with("practica", 1);  // every test of this walk fails
  const auto r = walk("L01PRIM.LEC", {
      keys({key::kReturn}),                    // introduction
      keys({key::kReturn}),                    // the lesson's menu: 1
      keys({key::kReturn}),                    // what a program is
      down_and_return(1),                           // b): compile again, right
      keys({key::kReturn}),                    // its note: back at the menu, on 1
      down_and_return(1),                           // 2: main and printf
      keys({key::kReturn}),                    // the smallest program
      keys({key::kReturn}),                    // line by line
      answer("3"),                             // how many lines: wrong, free mode
      keys({key::kReturn}),                    // its note
      keys({key::kLeft}),                      // Left at the next screen: the question, not the note
      answer("2"),                             // right this time
      keys({key::kReturn}),
      keys({key::kReturn}),                    // escape sequences
      keys({key::kRight}),                     // the printf question given up
      keys({key::kReturn}),                    // its note: back at the menu, on 2
      down_and_return(1),                           // 3: editing, compiling, running
      keys({key::kReturn}),                    // the workspace
      keys({key::kReturn}),                    // the editor: Return runs practica editor
      keys({key::kReturn}),                    // the wait after it
      keys({key::kReturn}),                    // compiling by hand
      keys({key::kReturn}),                    // the practica command
      answer("./suma"),                        // right
      keys({key::kReturn}),
      keys({key::kReturn}),                    // "Ahora usted"
      keys({key::kReturn}),                    // SALUDO: 1, the editor
      down_and_return(1),                           // 2: the test, which fails
      keys({key::kReturn}),                    // the wait after the report: back at SALUDO's menu
      down_and_return(1),                           // 3: a hint
      keys({key::kReturn}),                    // the wait after it
      down_and_return(1),                           // 4: how to watch it from another terminal, running nothing
      keys({key::kReturn}),                    // that window closes: back at SALUDO's menu, on 4
      down_and_return(2),                           // 6: on with the lesson, back at the menu, on 3
      down_and_return(1),                           // 4: the compiler's messages
      keys({key::kReturn}),                    // an error
      keys({key::kReturn}),                    // errors and warnings
      answer("5"),                             // the faulty line: wrong
      keys({key::kReturn}),
      answer("Main"),                          // the name of main, wrong in its case
      keys({key::kReturn}),
      down_and_return(1),                           // CARTEL: its test, which fails
      keys({key::kReturn}),
      down_and_return(4),                           // 6: on with the lesson
      keys({key::kReturn}),                    // the end of the lesson: back at the menu, on 4
      down_and_return(3),                           // 7: back to the course
  });
  expect_walked_to_the_end(r);
  EXPECT_EQ(runs(),
            "./practica editor\n./practica editar SALUDO\n./practica probar SALUDO\n./practica pista SALUDO\n"
            "./practica probar CARTEL\n");
}

TEST_F(CourseWalk, DataLesson) {
  program_exits_with("practica", 0);  // every test of this walk passes
  const auto r = walk("L02DATOS.LEC", {
      keys({key::kReturn}),                    // introduction
      keys({key::kReturn}),                    // the lesson's menu: 1
      keys({key::kReturn}),                    // variables
      keys({key::kReturn}),                    // printing them
      keys({key::kReturn}),                    // sizes
      answer("d"),                             // 'A' + 3: wrong in its case, free mode
      keys({key::kReturn}),                    // its note: back at the menu, on 1
      down_and_return(1),                           // 2: arithmetic
      keys({key::kReturn}),
      answer("4 3"),                           // 19 / 4 and 19 % 4: right
      keys({key::kReturn}),
      down_and_return(1),                           // 3: casts, constants, precedence
      keys({key::kReturn}),                    // casts
      keys({key::kReturn}),                    // a): 3.5, wrong
      keys({key::kReturn}),
      keys({key::kReturn}),                    // constants
      answer("#define LIMITE 100"),            // right, case and blanks exact
      keys({key::kReturn}),
      keys({key::kReturn}),                    // precedence
      answer("18"),                            // right
      keys({key::kReturn}),                    // its note: back at the menu, on 3
      down_and_return(1),                           // 4: scanf
      keys({key::kReturn}),                    // reading data
      keys({key::kReturn}),                    // several data
      keys({key::kEsc}),                       // Esc at the question: the lesson's menu, on 4
      keys({key::kReturn}),                    // 4 again
      keys({key::kReturn}),
      keys({key::kReturn}),
      answer("10"),                            // right
      keys({key::kReturn}),
      keys({key::kReturn}),                    // "Ahora usted"
      down_and_return(1),                           // SUMA: its test, which passes
      keys({key::kReturn}),                    // the wait after the report
      keys({key::kReturn}),                    // the note on a pass: back at SUMA's menu, on 2
      down_and_return(4),                           // 6: on: MEDIA
      down_and_return(1),                           // its test
      keys({key::kReturn}),
      keys({key::kReturn}),
      down_and_return(4),                           // 6: on: SEGUNDOS
      down_and_return(1),                           // its test
      keys({key::kReturn}),
      keys({key::kReturn}),
      down_and_return(4),                           // 6: on with the lesson
      keys({key::kReturn}),                    // the end of the lesson: back at the menu, on 4
      down_and_return(4),                           // 8: back to the course
  });
  expect_walked_to_the_end(r);
  EXPECT_EQ(runs(), "./practica probar SUMA\n./practica probar MEDIA\n./practica probar SEGUNDOS\n");
}

TEST_F(CourseWalk, DecisionsLesson) {
  program_exits_with("practica", 1);
  const auto r = walk("L03DECIS.LEC", {
      keys({key::kReturn}),                    // introduction
      keys({key::kReturn}),                    // the lesson's menu: 1
      keys({key::kReturn}),                    // if and else
      keys({key::kReturn}),                    // braces
      keys({key::kReturn}),                    // else if
      answer("frio"),                          // t = 25: wrong
      keys({key::kReturn}),                    // its note: back at the menu, on 1
      down_and_return(1),                           // 2: comparisons and logic
      keys({key::kReturn}),                    // comparisons
      answer("0"),                             // if (x = 0): right
      keys({key::kReturn}),
      keys({key::kReturn}),                    // && || !
      down_and_return(2),                           // c): 1 <= n <= 9, wrong
      keys({key::kReturn}),
      keys({key::kReturn}),                    // "Ahora usted"
      keys({key::kReturn}),                    // MAYOR: 1, the editor
      down_and_return(1),                           // its test, which fails
      keys({key::kReturn}),
      down_and_return(4),                           // 6: on: back at the menu, on 2
      down_and_return(1),                           // 3: switch
      keys({key::kReturn}),                    // switch
      keys({key::kReturn}),                    // break
      keys({key::kRight}),                     // the fall-through question given up
      keys({key::kReturn}),
      answer("BREAK"),                         // wrong in its case, free mode
      keys({key::kReturn}),
      keys({key::kReturn}),                    // "Ahora usted"
      down_and_return(1),                           // NOTA: its test, which fails
      keys({key::kReturn}),
      down_and_return(4),                           // 6: on: BISIESTO
      down_and_return(5),                           // 6: left untried
      keys({key::kReturn}),                    // the end of the lesson: back at the menu, on 3
      down_and_return(4),                           // 7: back to the course
  });
  expect_walked_to_the_end(r);
  EXPECT_EQ(runs(), "./practica editar MAYOR\n./practica probar MAYOR\n./practica probar NOTA\n");
}

TEST_F(CourseWalk, LoopsLesson) {
  program_exits_with("practica", 0);
  const auto r = walk("L04BUCLE.LEC", {
      keys({key::kReturn}),                    // introduction
      keys({key::kReturn}),                    // the lesson's menu: 1
      keys({key::kReturn}),                    // while
      keys({key::kReturn}),                    // i++ and the like
      answer("5"),                             // the turns of the loop: wrong
      keys({key::kReturn}),                    // its note: back at the menu, on 1
      down_and_return(1),                           // 2: for
      keys({key::kReturn}),
      answer("7"),                             // right
      keys({key::kReturn}),
      down_and_return(1),                           // 3: do-while
      keys({key::kReturn}),
      keys({key::kRight}),                     // the question skipped: option 0
      keys({key::kReturn}),                    // the note for a skipped question
      down_and_return(1),                           // 4: break and continue
      keys({key::kReturn}),
      answer("1 2 4 5 7"),                     // right
      keys({key::kReturn}),
      down_and_return(1),                           // 5: counting and adding up
      keys({key::kReturn}),
      answer("3"),                             // wrong
      keys({key::kReturn}),
      keys({key::kReturn}),                    // "Ahora usted"
      down_and_return(1),                           // TABLA: its test, which passes
      keys({key::kReturn}),
      keys({key::kReturn}),                    // the note on a pass
      down_and_return(4),                           // 6: on: DIGITOS
      keys({key::kReturn}),                    // 1, the editor
      down_and_return(1),                           // its test
      keys({key::kReturn}),
      keys({key::kReturn}),
      down_and_return(4),                           // 6: on with the lesson
      keys({key::kReturn}),                    // the end of the lesson: back at the menu, on 5
      down_and_return(3),                           // 8: back to the course
  });
  expect_walked_to_the_end(r);
  EXPECT_EQ(runs(), "./practica probar TABLA\n./practica editar DIGITOS\n./practica probar DIGITOS\n");
}

// Each exercise reached from its lesson's menu and tested once, failing and passing:
// the block names its own exercise, and both ways out of the test lead back.
struct ExerciseFromMenu {
  const char* lesson;
  int option;       // the exercise in the lesson's menu
  int last_option;  // "Volver al menú del curso"
  const char* name;
};

class ExerciseWalk : public CourseWalk, public ::testing::WithParamInterface<std::tuple<ExerciseFromMenu, int>> {};

TEST_P(ExerciseWalk, TestsTheExerciseAndReturnsToTheLessonMenu) {
  const auto& [exercise, status] = GetParam();
  program_exits_with("practica", status);
  std::vector<Step> steps = {
      keys({key::kReturn}),                    // introduction
      down_and_return(exercise.option - 1),             // the exercise from the lesson's menu
      down_and_return(1),                           // its test
      keys({key::kReturn}),                    // the wait after the report
  };
  if (status == 0) steps.push_back(keys({key::kReturn}));  // the note on a pass
  steps.push_back(down_and_return(4));                          // 6: on, back at the menu, on the exercise
  steps.push_back(down_and_return(exercise.last_option - exercise.option));
  const auto r = walk(exercise.lesson, steps);
  expect_walked_to_the_end(r);
  EXPECT_EQ(runs(), std::string("./practica probar ") + exercise.name + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    CourseLessons1To4, ExerciseWalk,
    ::testing::Combine(::testing::Values(ExerciseFromMenu{"L01PRIM.LEC", 5, 7, "SALUDO"},
                                         ExerciseFromMenu{"L01PRIM.LEC", 6, 7, "CARTEL"},
                                         ExerciseFromMenu{"L02DATOS.LEC", 5, 8, "SUMA"},
                                         ExerciseFromMenu{"L02DATOS.LEC", 6, 8, "MEDIA"},
                                         ExerciseFromMenu{"L02DATOS.LEC", 7, 8, "SEGUNDOS"},
                                         ExerciseFromMenu{"L03DECIS.LEC", 4, 7, "MAYOR"},
                                         ExerciseFromMenu{"L03DECIS.LEC", 5, 7, "NOTA"},
                                         ExerciseFromMenu{"L03DECIS.LEC", 6, 7, "BISIESTO"},
                                         ExerciseFromMenu{"L04BUCLE.LEC", 6, 8, "TABLA"},
                                         ExerciseFromMenu{"L04BUCLE.LEC", 7, 8, "DIGITOS"}),
                       ::testing::Values(0, 1)),
    [](const ::testing::TestParamInfo<ExerciseWalk::ParamType>& param_info) {
      return std::string(std::get<0>(param_info.param).name) + (std::get<1>(param_info.param) == 0 ? "Passes" : "Fails");
    });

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
    for (const char* line = t.player.lesson.text(); line < t.player.lesson.end(); player::NextLine(line))
      lines.push_back(line);
    for (std::size_t at = 0; at < lines.size(); ++at) {
      const char* command = lines[at];
      if (player::SkipBlanks(command) != 'w') continue;
      int rows = 0;
      int width = 0;
      for (std::size_t i = at + 1; i < lines.size(); ++i) {
        const char* text = lines[i];
        const char letter = player::SkipBlanks(text);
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
