// Lessons 5 to 8 of the course (functions, tables, strings, pointers) walked to their
// end by a scripted learner: every section and its questions, answered right, wrong
// and given up, going back with Left and Esc, and each exercise edited and tested
// through the practica stand-in, failing and passing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/terminal/keycode.hpp"
#include "support/course_walk.hpp"

namespace key = platform::key;
using testing_support::answer;
using testing_support::CourseWalk;
using testing_support::keys;
using testing_support::kCourse;
using testing_support::RunEnd;
using testing_support::Step;

TEST_F(CourseWalk, FunctionsLessonWithFailedTests) {
  program_exits_with("practica", 1);
  const auto r = walk("L05FUNC.LEC", {
      keys({key::kReturn}),                    // introduction
      keys({key::kReturn}),                    // the lesson's menu: 1, parameters
      keys({key::kReturn}),                    // a function
      answer("12"),                            // doble(doble(3)) + 1: wrong, taken in the free mode
      keys({key::kReturn}),                    // the note that gives the answer
      keys({key::kLeft}),                      // Left at the next screen: the question again, not the note
      answer("13"),                            // right this time
      keys({key::kReturn}),                    // its note
      keys({key::kReturn}),                    // parameters are copies
      keys({key::kDown, key::kDown, key::kReturn}),  // x after suma(x, y): c) 5, wrong
      keys({key::kReturn}),                    // the note; back at the lesson's menu, on 1
      keys({key::kDown, key::kReturn}),        // 2, prototypes
      keys({key::kReturn}),                    // declaring before use
      keys({key::kRight}),                     // the question passed over with Right
      keys({key::kReturn}),                    // the note for a question passed over
      keys({key::kDown, key::kReturn}),        // 3, local variables
      keys({key::kReturn}),
      keys({key::kRight}),                     // cuenta() three times: given up, shown and counted right
      keys({key::kReturn}),                    // its note
      keys({key::kDown, key::kReturn}),        // 4, recursion
      keys({key::kReturn}),
      answer("13"),                            // suma_cifras(472)
      keys({key::kReturn}),
      keys({key::kEsc}),                       // Esc at the second question: the lesson's menu, on 4
      keys({key::kDown, key::kReturn}),        // 5, POTENCIA
      keys({key::kReturn}),                    // 1: the editor
      keys({key::kDown, key::kReturn}),        // 2: the test fails
      keys({key::kReturn}),                    // the wait under the report; no note follows a failure
      keys({key::kDown, key::kDown, key::kDown, key::kDown, key::kReturn}),  // 6: on with the lesson, back at its menu on 5
      keys({key::kDown, key::kReturn}),        // 6, MCD
      keys({key::kDown, key::kReturn}),        // 2: the test fails
      keys({key::kReturn}),                    // the wait under the report
      keys({key::kEsc}),                       // Esc at the exercise: the lesson's menu, on 6
      keys({key::kDown, key::kReturn}),        // 7: the end of the lesson
      keys({key::kReturn}),                    // its last screen
  });
  expect_walked_to_the_end(r);
  EXPECT_EQ(runs(), "./practica editar POTENCIA\n./practica probar POTENCIA\n./practica probar MCD\n");
}

TEST_F(CourseWalk, TablesLessonWithFailedTests) {
  program_exits_with("practica", 1);
  const auto r = walk("L06TABLA.LEC", {
      keys({key::kReturn}),                    // introduction
      keys({key::kReturn}),                    // the lesson's menu: 1, positions
      keys({key::kReturn}),                    // a table and its positions
      answer("4"),                             // t[1] + t[3]: right
      keys({key::kReturn}),                    // its note
      keys({key::kDown, key::kReturn}),        // 2, limits
      keys({key::kReturn}),
      keys({key::kReturn}),                    // which loop leaves int t[10]: a), wrong
      keys({key::kReturn}),                    // the note
      keys({key::kDown, key::kReturn}),        // 3, walking a table
      keys({key::kReturn}),
      answer("3"),                             // the even numbers: wrong
      keys({key::kReturn}),
      keys({key::kDown, key::kReturn}),        // 4, searching
      keys({key::kReturn}),
      answer("1"),                             // pos with break: right
      keys({key::kReturn}),                    // its note
      keys({key::kLeft}),                      // Left at the second question: the first again, not its note
      answer("1"),
      keys({key::kReturn}),
      answer("1"),                             // pos without break: wrong
      keys({key::kReturn}),
      keys({key::kDown, key::kReturn}),        // 5, tables and functions
      keys({key::kReturn}),
      keys({key::kDown, key::kReturn}),        // duplica(): b) 6, right
      keys({key::kReturn}),
      keys({key::kDown, key::kReturn}),        // 6, INVERSO
      keys({key::kReturn}),                    // 1: the editor
      keys({key::kDown, key::kReturn}),        // 2: the test fails
      keys({key::kReturn}),                    // the wait under the report
      keys({key::kDown, key::kDown, key::kDown, key::kDown, key::kReturn}),  // 6: back at the lesson's menu, on 6
      keys({key::kDown, key::kReturn}),        // 7, MAXIMO
      keys({key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kReturn}),  // 6: on with the lesson without trying it
      keys({key::kDown, key::kReturn}),        // 8: the end of the lesson
      keys({key::kReturn}),
  });
  expect_walked_to_the_end(r);
  EXPECT_EQ(runs(), "./practica editar INVERSO\n./practica probar INVERSO\n");
}

TEST_F(CourseWalk, StringsLessonWithFailedTests) {
  program_exits_with("practica", 1);
  const auto r = walk("L07CADEN.LEC", {
      keys({key::kReturn}),                    // introduction
      keys({key::kReturn}),                    // the lesson's menu: 1, char
      keys({key::kReturn}),                    // the type char
      answer("C"),                             // 'a' + 2 asks with exact case: a capital is wrong
      keys({key::kReturn}),                    // the note
      answer("7"),                             // '7' - '0': right
      keys({key::kReturn}),
      keys({key::kDown, key::kReturn}),        // 2, strings and '\0'
      keys({key::kReturn}),
      answer("3"),                             // the size of "C17": wrong, the '\0' counts
      keys({key::kReturn}),
      keys({key::kDown, key::kReturn}),        // 3, string.h
      keys({key::kReturn}),
      answer("5"),                             // strlen after strcat: right
      keys({key::kReturn}),
      keys({key::kRight}),                     // strcmp("casa", "caso"): passed over
      keys({key::kReturn}),                    // the note for a question passed over
      keys({key::kDown, key::kReturn}),        // 4, bytes and characters
      keys({key::kReturn}),                    // "canción" in bytes
      answer("7"),                             // strlen("señorío") counts bytes: 7 is wrong
      keys({key::kReturn}),
      keys({key::kReturn}),                    // what breaks
      keys({key::kDown, key::kReturn}),        // capitals byte by byte: b), right
      keys({key::kReturn}),
      keys({key::kReturn}),                    // what to do
      keys({key::kRight}),                     // the characters of "¡Olé!": given up
      keys({key::kReturn}),
      keys({key::kDown, key::kReturn}),        // 5, LONGITUD
      keys({key::kDown, key::kReturn}),        // 2: the test fails
      keys({key::kReturn}),                    // the wait under the report
      keys({key::kDown, key::kDown, key::kDown, key::kDown, key::kReturn}),  // 6: back at the lesson's menu, on 5
      keys({key::kDown, key::kReturn}),        // 6, MAYUSC
      keys({key::kReturn}),                    // 1: the editor
      keys({key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kReturn}),  // 6: back at the menu, on 6
      keys({key::kDown, key::kReturn}),        // 7, LETRAS
      keys({key::kDown, key::kReturn}),        // 2: the test fails
      keys({key::kReturn}),
      keys({key::kDown, key::kDown, key::kDown, key::kDown, key::kReturn}),  // 6
      keys({key::kDown, key::kReturn}),        // 8: the end of the lesson
      keys({key::kReturn}),
  });
  expect_walked_to_the_end(r);
  EXPECT_EQ(runs(), "./practica probar LONGITUD\n./practica editar MAYUSC\n./practica probar LETRAS\n");
}

TEST_F(CourseWalk, PointersLessonWithFailedTests) {
  program_exits_with("practica", 1);
  const auto r = walk("L08PUNT.LEC", {
      keys({key::kReturn}),                    // introduction
      keys({key::kReturn}),                    // the lesson's menu: 1, & and *
      keys({key::kReturn}),                    // addresses
      answer("7"),                             // a after *p = *p + b: right
      keys({key::kReturn}),
      keys({key::kRight}),                     // which variable ends at 5: given up
      keys({key::kReturn}),
      keys({key::kDown, key::kReturn}),        // 2, passing by address
      keys({key::kReturn}),
      keys({key::kReturn}),                    // what to look at when stepping through cambia.c
      keys({'R'}),                             // its listing: R steps through it
      keys({key::kReturn}),                    // leaves the listing
      answer("6"),                             // n after two suma_uno(&n): wrong
      keys({key::kReturn}),                    // the note
      keys({key::kLeft}),                      // Left at the next question: this one again, not its note
      answer("7"),                             // right
      keys({key::kReturn}),
      keys({key::kDown, key::kReturn}),        // dobla(q): b), right
      keys({key::kReturn}),
      keys({key::kDown, key::kReturn}),        // 3, pointers and tables
      keys({key::kReturn}),
      answer("6"),                             // *p - *t: right
      keys({key::kReturn}),
      keys({key::kDown, key::kReturn}),        // 4, with care
      keys({key::kReturn}),
      keys({key::kReturn}),                    // which line leaves int t[3]: a), wrong
      keys({key::kReturn}),
      keys({key::kDown, key::kReturn}),        // 5, INTERCAM
      keys({key::kReturn}),                    // 1: the editor
      keys({key::kDown, key::kReturn}),        // 2: the test fails
      keys({key::kReturn}),                    // the wait under the report
      keys({key::kDown, key::kDown, key::kDown, key::kDown, key::kReturn}),  // 6: back at the lesson's menu, on 5
      keys({key::kDown, key::kReturn}),        // 6, MINMAX
      keys({key::kDown, key::kReturn}),        // 2: the test fails
      keys({key::kReturn}),
      keys({key::kEsc}),                       // Esc at the exercise: the lesson's menu, on 6
      keys({key::kDown, key::kReturn}),        // 7: the end of the lesson
      keys({key::kReturn}),
  });
  expect_walked_to_the_end(r);
  EXPECT_EQ(runs(),
            "./practica paso cambia.c\n./practica editar INTERCAM\n./practica probar INTERCAM\n./practica probar MINMAX\n");
}

// Each exercise of each lesson tested with a pass: the note after a passed test
// takes a Return of its own, and the exercise's menu comes back after it.
struct PassedExercises {
  const char* lesson;
  int first_exercise;  // its option in the lesson's menu; the exercises follow in order
  std::vector<std::string> exercises;
};

class PassedExercisesWalk : public CourseWalk, public ::testing::WithParamInterface<PassedExercises> {};

TEST_P(PassedExercisesWalk, EveryExercisePassesAndTheLessonGoesOn) {
  const PassedExercises& lesson = GetParam();
  program_exits_with("practica", 0);
  std::vector<Step> steps;
  steps.push_back(keys({key::kReturn}));  // introduction
  Step to_first;                          // the lesson's menu: down to the first exercise
  for (int i = 1; i < lesson.first_exercise; i++) to_first.keys.push_back(key::kDown);
  to_first.keys.push_back(key::kReturn);
  steps.push_back(to_first);
  std::string expected_runs;
  for (std::size_t i = 0; i < lesson.exercises.size(); i++) {
    if (i > 0) steps.push_back(keys({key::kDown, key::kReturn}));  // the next exercise
    steps.push_back(keys({key::kDown, key::kReturn}));  // 2: the test passes
    steps.push_back(keys({key::kReturn}));              // the wait under the report
    steps.push_back(keys({key::kReturn}));              // the note on the pass
    steps.push_back(keys({key::kDown, key::kDown, key::kDown, key::kDown, key::kReturn}));  // 6: back at the lesson's menu
    expected_runs += "./practica probar " + lesson.exercises[i] + "\n";
  }
  steps.push_back(keys({key::kDown, key::kReturn}));  // back to the course: the last screen
  steps.push_back(keys({key::kReturn}));
  const auto r = walk(lesson.lesson, steps);
  expect_walked_to_the_end(r);
  EXPECT_EQ(runs(), expected_runs);
}

INSTANTIATE_TEST_SUITE_P(
    CourseLessons5To8, PassedExercisesWalk,
    ::testing::Values(PassedExercises{"L05FUNC.LEC", 5, {"POTENCIA", "MCD"}},
                      PassedExercises{"L06TABLA.LEC", 6, {"INVERSO", "MAXIMO"}},
                      PassedExercises{"L07CADEN.LEC", 5, {"LONGITUD", "MAYUSC", "LETRAS"}},
                      PassedExercises{"L08PUNT.LEC", 5, {"INTERCAM", "MINMAX"}}),
    [](const ::testing::TestParamInfo<PassedExercises>& param_info) {
      std::string name = param_info.param.lesson;
      return name.substr(0, name.find('.'));
    });
