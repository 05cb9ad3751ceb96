// Every exercise's menu in the lessons offers the same five choices: a hint runs
// `practica pista` for that exercise, and watching only shows the command to type in
// another terminal (running it would hold the lesson), with the exercise's own names; a
// failed test leads back to the menu without the note a pass shows.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/terminal/keycode.hpp"
#include "support/course_walk.hpp"

namespace course_exercise_menu_test {

namespace key = platform::key;
using testing_support::CourseWalk;
using testing_support::down_and_return;
using testing_support::keys;
using testing_support::RunEnd;

struct OfferedExercise {
  const char* lesson;
  int option;  // the exercise in the lesson's menu
  const char* name;
};

class ExerciseMenu : public CourseWalk, public ::testing::WithParamInterface<OfferedExercise> {
 protected:
  std::string screen_text() {
    std::string all;
    for (int row = 1; row <= 25; ++row) all += hp_.text(1, row, 80) + "\n";  // rows and columns from 1
    return all;
  }
};

TEST_P(ExerciseMenu, HintRunsPracticaAndWatchingShowsTheCommand) {
  const OfferedExercise& e = GetParam();
  std::string file = e.name;
  for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  file += ".c";
  const auto r = walk(e.lesson, {
      keys({key::kReturn}),             // introduction
      down_and_return(e.option - 1),    // the exercise, from the lesson's menu
      down_and_return(2),               // 3: a hint
      keys({key::kReturn}),             // the wait after it: back at the exercise's menu, on 3
      down_and_return(1),               // 4: watching it, in another terminal
  });
  EXPECT_EQ(r.end, RunEnd::kWaitingForKey) << r;
  const std::string screen = screen_text();
  EXPECT_NE(screen.find("practica vigilar " + std::string(e.name)), std::string::npos) << screen;
  EXPECT_NE(screen.find("guarde " + file), std::string::npos) << screen;
  EXPECT_NE(screen.find("otra terminal"), std::string::npos) << screen;
  EXPECT_EQ(runs(), std::string("./practica pista ") + e.name + "\n");  // the watch was not started here
}

// A failed test shows no note: the wait under the report leads straight back to the
// exercise's menu, on Probarlo. (The walks of tests/walks/ cannot show this: a replay runs
// no program, and every run answers 0.)
TEST_P(ExerciseMenu, AFailedTestLeadsBackToTheExerciseMenuWithoutANote) {
  const OfferedExercise& e = GetParam();
  program_exits_with("practica", 1);
  const auto r = walk(e.lesson, {
      keys({key::kReturn}),             // introduction
      down_and_return(e.option - 1),    // the exercise, from the lesson's menu
      down_and_return(1),               // 2: its test, which fails
      keys({key::kReturn}),             // the wait under the report
  });
  EXPECT_EQ(r.end, RunEnd::kWaitingForKey) << r;
  EXPECT_EQ(runs(), std::string("./practica probar ") + e.name + "\n");
  // A menu's key line, not a note's.
  const std::string screen = screen_text();
  EXPECT_NE(screen.find("Seguir con la lección"), std::string::npos) << screen;
  EXPECT_NE(screen.find("cambia opción, Return acepta opción"), std::string::npos) << screen;
}

INSTANTIATE_TEST_SUITE_P(
    Course, ExerciseMenu,
    ::testing::Values(OfferedExercise{"L01PRIM.LEC", 5, "SALUDO"}, OfferedExercise{"L01PRIM.LEC", 6, "CARTEL"},
                      OfferedExercise{"L02DATOS.LEC", 5, "SUMA"}, OfferedExercise{"L02DATOS.LEC", 6, "MEDIA"},
                      OfferedExercise{"L02DATOS.LEC", 7, "SEGUNDOS"}, OfferedExercise{"L03DECIS.LEC", 4, "MAYOR"},
                      OfferedExercise{"L03DECIS.LEC", 5, "NOTA"}, OfferedExercise{"L03DECIS.LEC", 6, "BISIESTO"},
                      OfferedExercise{"L04BUCLE.LEC", 6, "TABLA"}, OfferedExercise{"L04BUCLE.LEC", 7, "DIGITOS"},
                      OfferedExercise{"L05FUNC.LEC", 5, "POTENCIA"}, OfferedExercise{"L05FUNC.LEC", 6, "MCD"},
                      OfferedExercise{"L06TABLA.LEC", 6, "INVERSO"}, OfferedExercise{"L06TABLA.LEC", 7, "MAXIMO"},
                      OfferedExercise{"L07CADEN.LEC", 5, "LONGITUD"}, OfferedExercise{"L07CADEN.LEC", 6, "MAYUSC"},
                      OfferedExercise{"L07CADEN.LEC", 7, "LETRAS"}, OfferedExercise{"L08PUNT.LEC", 5, "INTERCAM"},
                      OfferedExercise{"L08PUNT.LEC", 6, "MINMAX"}, OfferedExercise{"L09ESTRU.LEC", 5, "PUNTOS"},
                      OfferedExercise{"L09ESTRU.LEC", 6, "FECHA"}, OfferedExercise{"L10FICH.LEC", 5, "CONTAR"},
                      OfferedExercise{"L10FICH.LEC", 6, "RESUMEN"}, OfferedExercise{"L11MEM.LEC", 5, "DUPLICA"},
                      OfferedExercise{"L11MEM.LEC", 6, "LISTA"}),
    [](const ::testing::TestParamInfo<OfferedExercise>& param_info) { return std::string(param_info.param.name); });

}  // namespace course_exercise_menu_test

namespace course_exercise_menu_test {

INSTANTIATE_TEST_SUITE_P(
    CourseLessons12To14, ExerciseMenu,
    ::testing::Values(OfferedExercise{"L12BITS.LEC", 6, "DESBORDA"}, OfferedExercise{"L12BITS.LEC", 7, "UNOS"},
                      OfferedExercise{"L12BITS.LEC", 8, "MASLARGA"}, OfferedExercise{"L12BITS.LEC", 9, "SEMANA"},
                      OfferedExercise{"L12BITS.LEC", 10, "ROTABITS"}, OfferedExercise{"L13VARIOS.LEC", 6, "TURNOS"},
                      OfferedExercise{"L13VARIOS.LEC", 7, "PRIVADA"}, OfferedExercise{"L13VARIOS.LEC", 8, "SOMBRA"},
                      OfferedExercise{"L13VARIOS.LEC", 9, "APILAR"}, OfferedExercise{"L13VARIOS.LEC", 10, "ANILLO"},
                      OfferedExercise{"L14DEPUR.LEC", 5, "NOTAMEDIA"}, OfferedExercise{"L14DEPUR.LEC", 6, "UNODEMAS"},
                      OfferedExercise{"L14DEPUR.LEC", 7, "SIMETRIA"}, OfferedExercise{"L14DEPUR.LEC", 8, "BURBUJA"},
                      OfferedExercise{"L14DEPUR.LEC", 9, "BUSCABIN"}),
    [](const ::testing::TestParamInfo<OfferedExercise>& param_info) { return std::string(param_info.param.name); });

}  // namespace course_exercise_menu_test
