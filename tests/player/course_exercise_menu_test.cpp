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
                      OfferedExercise{"L01PRIM.LEC", 7, "RUTA"}, OfferedExercise{"L01PRIM.LEC", 8, "ARREGLO"},
                      OfferedExercise{"L01PRIM.LEC", 9, "GATO"},
                      OfferedExercise{"L02DATOS.LEC", 6, "SUMA"}, OfferedExercise{"L02DATOS.LEC", 7, "MEDIA"},
                      OfferedExercise{"L02DATOS.LEC", 8, "SEGUNDOS"}, OfferedExercise{"L02DATOS.LEC", 9, "GRADOS"},
                      OfferedExercise{"L02DATOS.LEC", 10, "DESPLAZA"}, OfferedExercise{"L02DATOS.LEC", 11, "MULTIPLICA"},
                      OfferedExercise{"L03DECIS.LEC", 5, "MAYOR"},
                      OfferedExercise{"L03DECIS.LEC", 6, "NOTA"}, OfferedExercise{"L03DECIS.LEC", 7, "BISIESTO"},
                      OfferedExercise{"L03DECIS.LEC", 8, "PARIDAD"}, OfferedExercise{"L03DECIS.LEC", 9, "MAYOR3"},
                      OfferedExercise{"L03DECIS.LEC", 10, "DIASMES"},
                      OfferedExercise{"L04BUCLE.LEC", 7, "TABLA"}, OfferedExercise{"L04BUCLE.LEC", 8, "DIGITOS"},
                      OfferedExercise{"L04BUCLE.LEC", 9, "ESCALERA"}, OfferedExercise{"L04BUCLE.LEC", 10, "ESPACIOS"},
                      OfferedExercise{"L04BUCLE.LEC", 11, "ESPRIMO"},
                      OfferedExercise{"L05FUNC.LEC", 7, "POTENCIA"}, OfferedExercise{"L05FUNC.LEC", 8, "DISTANCIA"},
                      OfferedExercise{"L05FUNC.LEC", 9, "TURNO"}, OfferedExercise{"L05FUNC.LEC", 10, "MCD"},
                      OfferedExercise{"L05FUNC.LEC", 11, "HANOI"},
                      OfferedExercise{"L06TABLA.LEC", 7, "INVERSO"}, OfferedExercise{"L06TABLA.LEC", 8, "MAXIMO"},
                      OfferedExercise{"L06TABLA.LEC", 9, "PROMEDIO"}, OfferedExercise{"L06TABLA.LEC", 10, "ORDENA"},
                      OfferedExercise{"L06TABLA.LEC", 11, "FILAS"},
                      OfferedExercise{"L07CADEN.LEC", 7, "LONGITUD"}, OfferedExercise{"L07CADEN.LEC", 8, "COPIA"},
                      OfferedExercise{"L07CADEN.LEC", 9, "MAYUSC"}, OfferedExercise{"L07CADEN.LEC", 10, "PALINDRO"},
                      OfferedExercise{"L07CADEN.LEC", 11, "LETRAS"}, OfferedExercise{"L08PUNT.LEC", 6, "INTERCAM"},
                      OfferedExercise{"L08PUNT.LEC", 7, "MINMAX"},
                      OfferedExercise{"L08PUNT.LEC", 8, "DIAS"}, OfferedExercise{"L08PUNT.LEC", 9, "BUSCA"},
                      OfferedExercise{"L08PUNT.LEC", 10, "COMPACTA"},
                      OfferedExercise{"L09ESTRU.LEC", 5, "MEDIO"}, OfferedExercise{"L09ESTRU.LEC", 6, "PUNTOS"},
                      OfferedExercise{"L09ESTRU.LEC", 7, "MOVER"}, OfferedExercise{"L09ESTRU.LEC", 8, "FECHA"},
                      OfferedExercise{"L09ESTRU.LEC", 9, "CLASIFICA"},
                      OfferedExercise{"L10FICH.LEC", 6, "NUMERA"}, OfferedExercise{"L10FICH.LEC", 7, "CONTAR"},
                      OfferedExercise{"L10FICH.LEC", 8, "GUARDA"}, OfferedExercise{"L10FICH.LEC", 9, "RESUMEN"},
                      OfferedExercise{"L10FICH.LEC", 10, "GASTOS"},
                      OfferedExercise{"L11MEM.LEC", 6, "DUPTABLA"}, OfferedExercise{"L11MEM.LEC", 7, "DUPLICA"},
                      OfferedExercise{"L11MEM.LEC", 8, "ENCIMA"}, OfferedExercise{"L11MEM.LEC", 9, "LISTA"},
                      OfferedExercise{"L11MEM.LEC", 10, "QUITA"}),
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
