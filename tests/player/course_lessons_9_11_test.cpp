// Lessons 9 to 11 of the course (structures, files, dynamic memory) walked to their end by
// a scripted learner: every section, right, wrong and skipped answers, going back from a
// note, and each exercise edited, failed and passed through the practica stand-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/terminal/keycode.hpp"
#include "support/course_walk.hpp"

namespace key = platform::key;
using testing_support::answer;
using testing_support::CourseWalk;
using testing_support::down_and_return;
using testing_support::keys;
using testing_support::kCourse;
using testing_support::RunEnd;
using testing_support::Step;

TEST_F(CourseWalk, StructuresLesson) {
  program_exits_with("practica", 1);
  const auto r = walk("L09ESTRU.LEC", {
      keys({key::kReturn}),                    // introduction
      keys({key::kReturn}),                    // the lesson's menu: 1, struct
      keys({key::kReturn}),                    // a struct holds its fields
      keys({key::kReturn}),                    // copying and passing a struct
      down_and_return(2),                      // "100 5": wrong, the note
      keys({key::kLeft}),                      // Left at the note: the question again, on 3
      keys({key::kUp, key::kReturn}),          // "1 5": right
      keys({key::kReturn}),                    // the note closes: tables of structs
      keys({key::kLeft}),                      // Left here lands on the question, not its note
      keys({key::kReturn}),                    // still on "1 5"
      keys({key::kReturn}),                    // the note
      keys({key::kReturn}),                    // tables of structs again
      answer("clase[2].NOTA"),                 // required and exact: the case note
      keys({key::kReturn}),                    // closes the case note; the field keeps the text
      keys({key::kBackspace, key::kBackspace, key::kBackspace, key::kBackspace, 'n', 'o', 't', 'a',
            key::kReturn}),                    // now right
      keys({key::kReturn}),                    // its note: back at the menu, on 1
      down_and_return(1),                      // 2, the arrow operator
      keys({key::kReturn}),
      answer("20"),                            // wrong, free mode: the note
      keys({key::kReturn}),                    // which closes
      keys({key::kReturn}),                    // what to look at when stepping through punto.c
      keys({'R'}),                             // its listing: R steps through it
      keys({key::kReturn}),                    // leaves the listing: back at the menu, on 2
      down_and_return(1),                      // 3, typedef
      keys({key::kReturn}),
      keys({key::kRight}),                     // the question skipped: its own note
      keys({key::kReturn}),
      down_and_return(1),                      // 4, enum
      keys({key::kReturn}),
      answer("miercoles"),                     // the right name in the wrong case: wrong
      keys({key::kReturn}),                    // the next question
      keys({key::kRight}),                     // given up: counts as right, the note
      keys({key::kLeft}),                      // Left at the note: the question again
      answer("11"),
      keys({key::kReturn}),                    // back at the menu, on 4
      down_and_return(1),                      // 5, exercise PUNTOS
      keys({key::kReturn}),                    // 1: edit it
      down_and_return(1),                      // 2: test it, and it fails
      keys({key::kReturn}),                    // the wait after the report
      down_and_return(4),                      // 6: on with the lesson, at the menu on 5
      down_and_return(1),                      // 6, exercise FECHA
      down_and_return(1),                      // test it: fails
      keys({key::kReturn}),
      down_and_return(4),                      // 6: on with the lesson: the end screen
      keys({key::kReturn}),                    // back at the menu, on 6
      down_and_return(1),                      // 7: back to the course
  });
  EXPECT_EQ(r.end, RunEnd::kExit) << r;
  EXPECT_EQ(r.exit_code, 0) << r << "\n" << hp_.status_line() << "\n" << hp_.error_message() << "\n"
                            << hp_.error_line();
  EXPECT_EQ(runs(), "./practica paso punto.c\n./practica editar PUNTOS\n./practica probar PUNTOS\n./practica probar FECHA\n");
}

TEST_F(CourseWalk, FilesLesson) {
  program_exits_with("practica", 1);
  const auto r = walk("L10FICH.LEC", {
      keys({key::kReturn}),                    // introduction
      keys({key::kReturn}),                    // the lesson's menu: 1, argc and argv
      keys({key::kReturn}),                    // the command line
      answer("2"),                             // wrong, free mode: the note
      keys({key::kReturn}),                    // going through argv
      keys({key::kLeft}),                      // Left here lands on the argc question
      answer("3"),                             // right
      keys({key::kReturn}),                    // going through argv again
      keys({key::kReturn}),
      answer("ARGV[2]"),                       // a C name in the wrong case: wrong
      keys({key::kReturn}),                    // back at the menu, on 1
      down_and_return(1),                      // 2, reading a file
      keys({key::kReturn}),                    // fopen
      keys({key::kRight}),                     // NULL given up: counts as right
      keys({key::kReturn}),                    // fgets
      keys({key::kReturn}),
      answer("Vale"),                          // wrong: the note
      keys({key::kReturn}),                    // back at the menu, on 2
      down_and_return(1),                      // 3, writing a file
      keys({key::kReturn}),
      keys({key::kReturn}),                    // 1, "4 lines": wrong
      keys({key::kReturn}),
      down_and_return(1),                      // 4, when something fails
      keys({key::kReturn}),                    // stderr
      keys({key::kReturn}),                    // the exit status
      down_and_return(1),                      // "on the screen": right
      keys({key::kReturn}),                    // back at the menu, on 4
      down_and_return(1),                      // 5, exercise CONTAR
      down_and_return(1),                      // 2: test it, and it fails
      keys({key::kReturn}),                    // the wait after the report
      keys({key::kUp, key::kReturn}),          // 1: edit it
      down_and_return(5),                      // 6: on with the lesson, at the menu on 5
      down_and_return(1),                      // 6, exercise RESUMEN
      keys({key::kReturn}),                    // edit it
      down_and_return(1),                      // test it: fails
      keys({key::kReturn}),
      down_and_return(4),                      // 6: on with the lesson: the end screen
      keys({key::kReturn}),                    // back at the menu, on 6
      down_and_return(1),                      // 7: back to the course
  });
  EXPECT_EQ(r.end, RunEnd::kExit) << r;
  EXPECT_EQ(r.exit_code, 0) << r << "\n" << hp_.status_line() << "\n" << hp_.error_message() << "\n"
                            << hp_.error_line();
  EXPECT_EQ(runs(),
            "./practica probar CONTAR\n./practica editar CONTAR\n"
            "./practica editar RESUMEN\n./practica probar RESUMEN\n");
}

TEST_F(CourseWalk, DynamicMemoryLesson) {
  program_exits_with("practica", 1);
  const auto r = walk("L11MEM.LEC", {
      keys({key::kReturn}),                    // introduction
      keys({key::kReturn}),                    // the lesson's menu: 1, malloc
      keys({key::kReturn}),                    // memory to measure
      answer("25"),                            // wrong, free mode: the note
      keys({key::kReturn}),                    // the question closes; the sizeof question
      keys({key::kLeft}),                      // Left: the closed question is rebuilt
      answer("100"),                           // right
      keys({key::kReturn}),                    // the sizeof question again
      answer("*d"),                            // right
      keys({key::kReturn}),                    // back at the menu, on 1
      down_and_return(1),                      // 2, free
      keys({key::kReturn}),
      keys({key::kRight}),                     // the loop question skipped
      keys({key::kReturn}),                    // back at the menu, on 2
      down_and_return(1),                      // 3, the sanitizer's report
      keys({key::kReturn}),                    // the faulty function
      keys({key::kReturn}),                    // the report
      keys({key::kReturn}),                    // how to read it
      answer("4"),                             // wrong: the note
      keys({key::kReturn}),                    // other reports
      keys({key::kReturn}),
      answer("16"),                            // right
      keys({key::kReturn}),                    // back at the menu, on 3
      down_and_return(1),                      // 4, linked lists
      keys({key::kReturn}),                    // a node
      keys({key::kReturn}),                    // walking and freeing a list
      answer("1"),                             // wrong: the note
      keys({key::kReturn}),                    // which closes
      keys({key::kReturn}),                    // what to look at when stepping through lista.c
      keys({'R'}),                             // its listing: R steps through it
      keys({key::kReturn}),                    // leaves the listing: back at the menu, on 4
      down_and_return(1),                      // 5, exercise DUPLICA
      keys({key::kReturn}),                    // 1: edit it
      down_and_return(1),                      // 2: test it, and it fails
      keys({key::kReturn}),                    // the wait after the report
      down_and_return(4),                      // 6: on with the lesson, at the menu on 5
      down_and_return(1),                      // 6, exercise LISTA
      down_and_return(1),                      // test it: fails
      keys({key::kReturn}),
      down_and_return(4),                      // 6: on with the lesson: the end screen
      keys({key::kReturn}),                    // back at the menu, on 6
      down_and_return(1),                      // 7: back to the course
  });
  EXPECT_EQ(r.end, RunEnd::kExit) << r;
  EXPECT_EQ(r.exit_code, 0) << r << "\n" << hp_.status_line() << "\n" << hp_.error_message() << "\n"
                            << hp_.error_line();
  EXPECT_EQ(runs(), "./practica paso lista.c\n./practica editar DUPLICA\n./practica probar DUPLICA\n./practica probar LISTA\n");
}

// Each exercise passed: the test's success note waits for its own Return before the
// exercise's menu comes back, and the lesson still walks to its end.
struct PassedExercise {
  const char* lesson;
  int option;         // the exercise's option in the lesson's menu of 7
  const char* name;
  bool last;          // the lesson's last exercise: going on shows the end screen
};

class PassedExerciseWalk : public CourseWalk, public ::testing::WithParamInterface<PassedExercise> {};

TEST_P(PassedExerciseWalk, ShowsItsNoteAndGoesOn) {
  const PassedExercise& e = GetParam();
  program_exits_with("practica", 0);
  std::vector<Step> steps = {
      keys({key::kReturn}),                    // introduction
      down_and_return(e.option - 1),           // the exercise, from the lesson's menu
      down_and_return(1),                      // 2: test it, and it passes
      keys({key::kReturn}),                    // the wait after the report
      keys({key::kReturn}),                    // the success note
      down_and_return(4),                      // 6: on with the lesson
  };
  if (e.last) steps.push_back(keys({key::kReturn}));  // the end screen
  steps.push_back(down_and_return(7 - e.option));     // back to the course
  const auto r = walk(e.lesson, steps);
  EXPECT_EQ(r.end, RunEnd::kExit) << r;
  EXPECT_EQ(r.exit_code, 0) << r << "\n" << hp_.status_line() << "\n" << hp_.error_message();
  EXPECT_EQ(runs(), std::string("./practica probar ") + e.name + "\n");
}

INSTANTIATE_TEST_SUITE_P(CourseLessons9To11, PassedExerciseWalk,
                         ::testing::Values(PassedExercise{"L09ESTRU.LEC", 5, "PUNTOS", false},
                                           PassedExercise{"L09ESTRU.LEC", 6, "FECHA", true},
                                           PassedExercise{"L10FICH.LEC", 5, "CONTAR", false},
                                           PassedExercise{"L10FICH.LEC", 6, "RESUMEN", true},
                                           PassedExercise{"L11MEM.LEC", 5, "DUPLICA", false},
                                           PassedExercise{"L11MEM.LEC", 6, "LISTA", true}),
                         [](const auto& exercise) { return std::string(exercise.param.name); });
