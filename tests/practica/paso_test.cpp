// practica paso: small programs recorded under gdb and written as text, its limits and statuses, and the recording's JSON read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "practica/step_recorder.hpp"
#include "practica/step_text.hpp"
#include "practica_run.hpp"
#include "support/scratch_dir.hpp"

using testing_support::PracticaRun;
using testing_support::run_practica;
using testing_support::ScratchDir;

namespace paso_test {

// Runs the paso command on small C programs and searches the text it prints, with the fixture
// writing each source into a scratch workspace before the command is run there. The helpers here
// look for a piece anywhere or for several in order, so the tests fix what is told and when, not
// the full layout. The command's status is 0 even if the recorded program crashes or reaches a
// limit, 1 if the program does not compile, and 2 for wrong words or a machine that cannot record.
// The last test needs no gdb: it gives a recording's JSON straight to the reader.
bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// Each piece must come after the one before it.
bool in_order(const std::string& text, const std::vector<std::string>& pieces) {
  std::size_t at = 0;
  for (const std::string& p : pieces) {
    at = text.find(p, at);
    if (at == std::string::npos) return false;
    // The search goes on after the piece just found, so a piece listed three times must appear
    // three separate times, as "sale de factorial" does for factorial(3).
    at += p.size();
  }
  return true;
}

// Holds the scratch folder and the workspace inside it; the course is the shared fixture course
// unless a test names another.
class PasoTest : public ::testing::Test {
 protected:
  ScratchDir dir;
  // Needs dir, which is declared first and so already exists.
  std::string workspace = dir.mkdir("trabajo");

  // Writes the source as the named file, then runs paso on it. The extra words go between the file
  // and --texto, and the settings are passed on to the run as NAME=value, which is how one test
  // replaces PATH.
  PracticaRun paso(const std::string& file, const std::string& program, std::vector<std::string> more = {},
                   std::vector<std::string> settings = {}) {
    dir.write("trabajo/" + file, program);
    std::vector<std::string> words{"paso", file};
    words.insert(words.end(), more.begin(), more.end());
    words.push_back("--texto");
    return run_practica(words, testing_support::fixture_course(), workspace, std::move(settings));
  }
};

// A program with the pieces its text must show and those it must not. Source lines are counted
// from the start of the string, so moving a line in a program also moves the "línea" numbers
// expected for it.
struct Program {
  const char* what;
  const char* source;
  std::vector<std::string> shown;  // in this order
  // Looked for in the whole output. In the array program, "t[0] =" must not appear because the
  // program changes other elements and not that one.
  std::vector<std::string> not_shown;
};

// The concepts the view is for, each in a program of its own.
const std::vector<Program> kPrograms = {
    {"an int and a pointer to it, one left uninitialised",
     "int main(void) {\n  int x = 3;\n  int *p = &x;\n  int y;\n  *p = 4;\n  y = x;\n  return y - 4;\n}\n",
     {"Paso 1 de ", "línea 2   int x = 3;", "main: x = 3", "main: p → x", "main: y = ?", "main: x = 4", "main: y = 4",
      "El programa terminó con el estado 0."},
     {"Fuga"}},
    {"an array written through a pointer",
     "int main(void) {\n  int t[3] = {0, 0, 0};\n  int *q = &t[1];\n  *q = 7;\n  q++;\n  return 0;\n}\n",
     {"main: t = [0, 0, 0]", "main: q → t[1]", "main: t[1] = 7", "main: q → t[2]"},
     {"t[0] ="}},
    {"a structure passed by address",
     "struct punto { int x; int y; };\nvoid mover(struct punto *p) {\n  p->x = 5;\n}\n"
     "int main(void) {\n  struct punto a = {1, 2};\n  mover(&a);\n  return 0;\n}\n",
     {"main: a = {x = 1, y = 2}", "entra en mover: p → a", "main: a.x = 5", "sale de mover"},
     {}},
    {"a linked list built with malloc and freed",
     "#include <stdlib.h>\nstruct nodo { int valor; struct nodo *siguiente; };\nint main(void) {\n"
     "  struct nodo *lista = NULL;\n  for (int i = 1; i <= 2; i++) {\n    struct nodo *n = malloc(sizeof *n);\n"
     "    n->valor = i;\n    n->siguiente = lista;\n    lista = n;\n  }\n  while (lista != NULL) {\n"
     "    struct nodo *siguiente = lista->siguiente;\n    free(lista);\n    lista = siguiente;\n  }\n  return 0;\n}\n",
     {"bloque 1 creado: 16 bytes en la línea 6 (main)", "bloque 1: valor = 1", "main: lista → bloque 1",
      "bloque 2 creado", "bloque 2: siguiente → bloque 1", "main: lista → bloque 2", "bloque 2 liberado",
      "main: lista → bloque 1", "bloque 1 liberado", "main: lista → NULL", "terminó con el estado 0."},
     {"Fuga"}},
    {"a use after free",
     "#include <stdlib.h>\nint main(void) {\n  int *p = malloc(sizeof *p);\n  *p = 1;\n  free(p);\n"
     "  int copia = *p;\n  return copia * 0;\n}\n",
     {"main: p → bloque 1", "bloque 1: 1", "main: p → (liberado)", "bloque 1 liberado", "main: copia = "},
     {}},
    {"a leak",
     "#include <stdlib.h>\nint main(void) {\n  int *t = calloc(4, sizeof *t);\n  t[2] = 9;\n  return 0;\n}\n",
     {"bloque 1 creado: 16 bytes en la línea 3 (main) = [0, 0, 0, 0]", "bloque 1: [2] = 9",
      "El programa terminó con el estado 0.",
      "Fuga de memoria: el bloque 1 (16 bytes, creado en la línea 3, en main) no se liberó."},
     {}},
    {"a recursive function: its frames come and go",
     "int factorial(int n) {\n  if (n <= 1) return 1;\n  return n * factorial(n - 1);\n}\n"
     "int main(void) {\n  int f = factorial(3);\n  return f - 6;\n}\n",
     {"entra en factorial: n = 3", "entra en factorial: n = 2", "entra en factorial: n = 1", "sale de factorial",
      "sale de factorial", "sale de factorial", "main: f = 6", "estado 0."},
     {}},
    {"a global, and a char pointer at a string literal; a call on a line counts once",
     "#include <string.h>\nint cuenta = 0;\nint main(void) {\n  const char *s = \"hola\";\n"
     "  cuenta = (int)strlen(s);\n  return cuenta - 4;\n}\n",
     {"Paso 1 de 4: línea 4", "globales: cuenta = 0", "main: s → \"hola\"", "Paso 3 de 4: línea 6",
      "globales: cuenta = 4"},
     {}},
    {"a crash at the line where it happens",
     "int main(void) {\n  int *p = 0;\n  int x = 1;\n  *p = x;\n  return 0;\n}\n",
     {"main: p → NULL", "Se detuvo por violación de segmento", "(SIGSEGV) en la línea 4."},
     {"terminó con el estado"}},
    {"a fork stops the recording",
     "#include <unistd.h>\nint main(void) {\n  int x = 1;\n  fork();\n  return x;\n}\n",
     {"el programa crea otro proceso (fork): la grabación se detiene ahí."},
     {"terminó con el estado"}},
};

// Each program is a run of its own under gdb, and SCOPED_TRACE names the one that failed.
TEST_F(PasoTest, ShowsEachConceptInTheStepsThatChangeIt) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.what);
    const PracticaRun r = paso("prog.c", p.source);
    // This holds for the program that crashes too: its signal is part of what is shown and not a
    // failure of the command.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(in_order(r.out, p.shown)) << r.out;
    for (const std::string& absent : p.not_shown) EXPECT_FALSE(has(r.out, absent)) << absent << "\n" << r.out;
  }
}

// Counts the places where the piece starts, moving on by one character after each find.
std::size_t count_of(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// Deeper than the calls each step keeps: still each call entered once and left once.
TEST_F(PasoTest, ADeepRecursionEntersAndLeavesEachCallOnce) {
  const PracticaRun r = paso("hondo.c",
                             "int baja(int n) {\n  if (n == 0) return 0;\n  return 1 + baja(n - 1);\n}\n"
                             "int main(void) {\n  int r = baja(60);\n  return r - 60;\n}\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // baja(60) calls itself down to baja(0), which makes 61 calls.
  EXPECT_EQ(count_of(r.out, "entra en baja"), 61u);
  EXPECT_EQ(count_of(r.out, "sale de baja"), 61u);
  // The result r = 60 can come after the calls have been left, and not before.
  EXPECT_TRUE(in_order(r.out, {"entra en baja: n = 60", "entra en baja: n = 0", "sale de baja", "main: r = 60",
                               "El programa terminó con el estado 0."}))
      << r.out;
}

TEST_F(PasoTest, AnExercisesProgramRunsOnItsCase) {
  const std::string solution =
      ScratchDir::read_file(testing_support::fixture_course() + "/practicas/SUMA/solucion.c");
  // The exercise's own solution stands in the workspace as the learner's file, under the name that
  // the exercise asks for.
  dir.write("trabajo/suma.c", solution);
  // The exercise is named in small letters here and in capitals below; both must find SUMA.
  PracticaRun r = run_practica({"paso", "suma", "--texto"}, testing_support::fixture_course(), workspace);
  EXPECT_EQ(r.status, 0) << r.err;
  // Without --caso the input is "3 4", and the text shows both what the program read and what it
  // wrote.
  EXPECT_TRUE(in_order(r.out, {"lee \"3 4\\n\"", "escribe \"7\\n\"", "terminó con el estado 0."})) << r.out;

  r = run_practica({"paso", "SUMA", "--caso", "2", "--texto"}, testing_support::fixture_course(), workspace);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(in_order(r.out, {"lee \"-10 4\\n\"", "escribe \"-6\\n\""})) << r.out;

  // A case's arguments and files: the copy opens its file, and without it ends with status 1.
  dir.write("trabajo/copia.c",
            ScratchDir::read_file(testing_support::fixture_course() + "/practicas/COPIA/solucion.c"));
  r = run_practica({"paso", "COPIA", "--texto"}, testing_support::fixture_course(), workspace);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(has(r.out, "El programa terminó con el estado 0.")) << r.out;
  r = run_practica({"paso", "COPIA", "--caso", "2", "--texto"}, testing_support::fixture_course(), workspace);
  // The 1 is the status of the recorded program, told in the text.
  EXPECT_TRUE(has(r.out, "El programa terminó con el estado 1.")) << r.out;
}

// Without --caso, paso follows the first case that runs the learner's own program, not one
// that gives its input to the exercise's test program.
TEST_F(PasoTest, AnExerciseStartsAtItsFirstCaseOfTheLearnersProgram) {
  // A course made for this test, because the exercise must have a prueba case ahead of the case
  // for the learner's program.
  const std::string course = dir.mkdir("curso");
  dir.write("curso/practicas/INDICE", "leccion 1 Funciones\nDOBLE\n");
  // The two cases cannot be confused: the first runs doble(21) through the test program and
  // expects 42, the second gives 5 to the learner's program and expects 10.
  dir.write("curso/practicas/DOBLE/EJERCICIO",
            "titulo: El doble\nfichero: doble.c\nfallo: salida\n\n--- enunciado\nEscriba int doble(int n).\n\n"
            "--- pista\nDevuelva 2 * n.\n\n--- prueba\n#include <stdio.h>\nint doble(int n);\n"
            "int main(void) { printf(\"%d\\n\", doble(21)); return 0; }\n\n"
            "--- caso prueba: La función\n--- salida\n42\n\n--- caso El programa\n--- entrada\n5\n--- salida\n10\n");
  dir.write("trabajo/doble.c",
            "#include <stdio.h>\nint doble(int n) { return 2 * n; }\nint main(void) {\n  int n;\n"
            "  if (scanf(\"%d\", &n) != 1) return 1;\n  printf(\"%d\\n\", doble(n));\n  return 0;\n}\n");
  const PracticaRun r = run_practica({"paso", "DOBLE", "--texto"}, course, workspace);
  EXPECT_EQ(r.status, 0) << r.err;
  // Reading "5" and writing "10" shows that the second case was followed, since the first has no
  // input.
  EXPECT_TRUE(in_order(r.out, {"lee \"5\\n\"", "escribe \"10\\n\"", "terminó con el estado 0."})) << r.out;
}

// The number comes from the file given to --entrada. n is shown as ? until scanf stores a value in
// it.
TEST_F(PasoTest, AFilesInputComesFromEntrada) {
  const std::string input = dir.write("numeros.txt", "5\n");
  const PracticaRun r = paso("doble.c",
                             "#include <stdio.h>\nint main(void) {\n  int n;\n  scanf(\"%d\", &n);\n"
                             "  printf(\"%d\\n\", 2 * n);\n  return 0;\n}\n",
                             {"--entrada", input});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(in_order(r.out, {"main: n = ?", "main: n = 5", "lee \"5\\n\"", "escribe \"10\\n\""})) << r.out;
}

TEST_F(PasoTest, ARunPastALimitIsShownUpToIt) {
  // Endless over two lines: the step limit.
  PracticaRun r = paso("sin_fin.c", "int main(void) {\n  int i = 0;\n  while (i >= 0) {\n    i = i % 7 + 1;\n  }\n  return i;\n}\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The loop keeps i between 1 and 7, so it never ends and reaches the 2000 steps. On failure just
  // the last 400 characters are printed.
  EXPECT_TRUE(has(r.out, "Paso 2000 de 2000: ")) << r.out.substr(r.out.size() - std::min<std::size_t>(r.out.size(), 400));
  EXPECT_TRUE(has(r.out, "Se alcanzó el límite de 2000 pasos: se muestra lo grabado.\n"));

  // A line that loops on itself never ends a step of gdb's: the time limit, with the steps before it.
  r = paso("en_una_linea.c", "int main(void) {\n  int i = 0;\n  for (;;) i++;\n}\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // Step 2 enters the loop's line and never leaves it, so no third step is recorded. This run
  // lasts until the ten-second limit.
  EXPECT_TRUE(in_order(r.out, {"Paso 1 de 2: línea 2", "Paso 2 de 2: línea 3", "main: i = 0",
                               "Se alcanzó el límite de 10 segundos: se muestra lo grabado."}))
      << r.out;

  // Waiting for input that was not given: where it waited.
  r = paso("espera.c",
           "#include <stdio.h>\nint main(void) {\n  int n = 0;\n  while (scanf(\"%d\", &n) != 1)\n    n = 0;\n"
           "  return n;\n}\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(has(r.out, "la entrada se acabó: el programa esperaba datos en la línea 4")) << r.out.substr(0, 600);
  EXPECT_TRUE(has(r.out, "La entrada se acabó en la línea 4 y el programa siguió esperando datos")) << r.out;

  // Too much output.
  r = paso("charla.c",
           "#include <stdio.h>\nint main(void) {\n  for (int i = 0; i < 100; i++)\n"
           "    printf(\"%01000d\\n\", i);\n  return 0;\n}\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // Each line is 1000 digits and a newline, so the 100 lines come to 100,100 bytes, well past 64
  // KB.
  EXPECT_TRUE(has(r.out, "El programa escribió más de 64 KB: se muestra lo grabado.")) << r.out.substr(0, 300);
}

// A program that does not compile is the learner's matter and gives status 1; a missing or refused
// debugger and wrong words give 2. The steps go in order, as the folder without gdb gets one
// halfway.
TEST_F(PasoTest, BadInputAndMachineProblemsHaveTheirStatuses) {
  PracticaRun r = paso("roto.c", "int main(void) { return x; }\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r.out, "no se puede compilar")) << r.out;
  // The compiler's message keeps the learner's file name and line.
  EXPECT_TRUE(has(r.out, "roto.c:1:")) << r.out;

  // The compiler and what it runs, but no gdb.
  const std::string bin = dir.mkdir("bin");
  // The folder becomes the whole PATH, so it has links to just the compiler, assembler and linker.
  // With /usr/bin itself in PATH, an installed gdb would be found.
  for (const char* tool : {"cc", "as", "ld"})
    std::filesystem::create_symlink(std::string("/usr/bin/") + tool, bin + "/" + tool);
  r = paso("bien.c", "int main(void) { return 0; }\n", {}, {"PATH=" + bin});
  EXPECT_EQ(r.status, 2) << r.out;
  // The program compiles here, so the missing debugger is what stops the run.
  EXPECT_TRUE(has(r.err, "no encuentro el depurador gdb")) << r.err;

  // A gdb that the system does not let trace.
  dir.script("bin/gdb", "echo 'ptrace: Operation not permitted.' >&2\nexit 1");
  r = paso("bien.c", "int main(void) { return 0; }\n", {}, {"PATH=" + bin});
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_TRUE(has(r.err, "el sistema no deja que gdb siga el programa")) << r.err;

  // The words of a command line and a part of what it must say on the error output.
  struct Words {
    std::vector<std::string> words;
    std::string said;
  };
  // The rows with bien.c rely on that file being in the workspace from the runs above, so what is
  // refused is the option and not the file. A case that cannot be found is named as it was typed,
  // whether 9 or "dos".
  const std::vector<Words> bad = {
      {{"paso", "SUMA", "--caso", "9"}, "no hay un caso 9"},
      {{"paso", "SUMA", "--caso", "dos"}, "no hay un caso dos"},
      {{"paso", "SUMA", "--entrada", "x.txt"}, "--entrada es para un fichero"},
      {{"paso", "bien.c", "--caso", "1"}, "--caso es para un ejercicio"},
      {{"paso", "bien.c", "--rapido"}, "no conozco la opción --rapido"},
      {{"paso", "bien.c", "--entrada"}, "falta lo que sigue a --entrada"},
      {{"paso", "nada.c"}, "no encuentro nada.c"},
      {{"paso", "bien.c", "--entrada", "/no/existe.txt"}, "no se puede leer el fichero de entrada"},
      {{"paso", "NOEXISTE"}, "no hay ningún ejercicio llamado NOEXISTE"},
  };
  for (const Words& w : bad) {
    SCOPED_TRACE(w.said);
    // Run without the fixture's helper, which would write a file and add --texto.
    r = run_practica(w.words, testing_support::fixture_course(), workspace);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(has(r.err, w.said)) << r.err;
  }
}

// Reads a recording written by hand, so the short keys of the JSON are checked without compiling
// or running a program.
TEST(PasoRecordingTest, ReadsTheScriptsJson) {
  // The delimiter J is needed because the text contains )" after "(liberado", which would end a
  // raw string without one.
  const std::string fixture = R"J({"steps": [
    {"l": 3, "x": 0, "f": [{"n": "main", "l": 3, "v": [["p", {"k": "p", "t": "NULL", "x": 2}]]}], "h": [], "o": 0, "i": 0},
    {"l": 4, "x": 3, "f": [{"n": "main", "l": 4, "v": [["p", {"k": "p", "t": "bloque 1"}],
        ["t", {"k": "a", "n": 40, "i": [{"k": "u"}, {"k": "n", "v": "2"}]}],
        ["s", {"k": "s", "f": [["a", {"k": "p", "t": "(liberado)", "x": 1}]]}]]}],
     "g": [["cuenta", {"k": "n", "v": "1"}]],
     "h": [{"id": 1, "s": 8, "l": 3, "fn": "main", "fr": 0, "c": {"k": "a", "n": 2, "i": [{"k": "n", "v": "0"}]}}],
     "o": 2, "i": 5}],
    "end": {"how": "steps"}, "input_ended": {"step": 1, "line": 3}})J";
  const practica::Recording r = practica::read_recording(fixture);
  // Stops here if a step is missing, because the lines below index both.
  ASSERT_EQ(r.steps.size(), 2u);
  EXPECT_EQ(r.steps[1].executed_line, 3);
  const auto& vars = r.steps[1].frames.at(0).variables;
  ASSERT_EQ(vars.size(), 3u);
  EXPECT_EQ(vars[0].value.kind, practica::Value::Kind::kPointer);
  // A pointer's "x" tells what kind of target it has: left out it is something with a name, such
  // as "bloque 1"; 1 is freed memory and 2 is NULL.
  EXPECT_EQ(vars[0].value.target, practica::Value::Target::kNamed);
  EXPECT_EQ(r.steps[0].frames[0].variables[0].value.target, practica::Value::Target::kNull);
  // The count is the array's full length, 40, although the recording holds just two of its
  // elements.
  EXPECT_EQ(vars[1].value.count, 40u);
  EXPECT_EQ(vars[1].value.items.at(0).kind, practica::Value::Kind::kUninitialised);
  // A structure is written with its fields in braces, and a pointer field keeps its arrow.
  EXPECT_EQ(practica::value_text(vars[2].value), "{a → (liberado)}");
  EXPECT_EQ(r.steps[1].globals.at(0).name, "cuenta");
  // The block is 8 bytes, from "s"; its "n" of 2 counts the elements inside it.
  EXPECT_EQ(r.steps[1].heap.at(0).size_bytes, 8u);
  EXPECT_EQ(r.steps[1].input_bytes, 5u);
  // A limit reached after the input ran out is told as the wait for input.
  EXPECT_EQ(r.end, practica::RecordingEnd::kInputEnded);
  EXPECT_EQ(r.input_ended_line, 3);
  // Nothing is a leak when the run did not end by itself.
  EXPECT_TRUE(practica::leaked_blocks(r).empty());

  // In turn: JSON that is not an object, an ending with an unknown name, a step that has just its
  // line, and an error in place of a recording. Each must throw and not give back an empty or
  // partial recording.
  for (const char* broken : {"[]", R"({"steps": [], "end": {"how": "nunca"}})", R"({"steps": [{"l": 1}], "end": {"how": "exited"}})",
                             R"({"error": "gdb failed"})"})
    EXPECT_THROW(practica::read_recording(broken), std::runtime_error) << broken;
}

}  // namespace paso_test
