// The values at a crash: practica probar on crashing programs, what the report says without gdb or
// without ptrace, the clean-up after the run under gdb, and the findings worded and checked.
#include "practica/crash_values.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system/environment.hpp"
#include "practica/check.hpp"
#include "practica/runner.hpp"
#include "practica_run.hpp"
#include "support/scratch_dir.hpp"

using practica::CrashSeen;
using practica::CrashValuesState;
using testing_support::PracticaRun;
using testing_support::run_practica;
using testing_support::ScratchDir;

namespace crash_values_test {

// One case with arguments, a file and an input, so that the run under gdb must have all three.
constexpr const char* kMedia = R"(titulo: Media de unos números
fichero: media.c
fallo: memoria

--- enunciado
Lea cuántos números hay en cuantos.txt, léalos de la entrada y escriba
su media.

--- pista
Divida la suma entre cuántos son.

--- caso Tres números
--- argumentos
uno
--- fichero cuantos.txt
3
--- entrada
4 7 1
--- salida
4
)";

// Runs crashing programs as a learner's answer to one small exercise and searches the report for
// the line, the values and the calls it should show. CrashCourse lays out the course, the
// workspace and a temporary folder under one scratch directory, and its probar() writes the source
// and starts the program. FindingsTest needs no debugger: it passes hand-written JSON through
// read_crash_findings() and then crash_values_report(). Expected texts quote line numbers of the
// embedded sources, so adding a line to one of those means changing its expectations too.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct CrashCourse {
  ScratchDir dir;
  CrashCourse() {
    dir.write("curso/practicas/INDICE", "MEDIA\n");
    dir.write("curso/practicas/MEDIA/EJERCICIO", kMedia);
    // These three are stubs that return 0; the program under test comes from the caller of
    // probar().
    for (const char* file : {"inicio.c", "solucion.c", "fallo.c"})
      dir.write(std::string("curso/practicas/MEDIA/") + file, "int main(void) { return 0; }\n");
    dir.mkdir("tmp");
  }
  // The file name must be the `fichero` of kMedia. Each call overwrites the previous source, so
  // one CrashCourse can serve several runs in turn. TMPDIR points into the scratch directory so
  // that a test can look at what a run leaves there.
  PracticaRun probar(const std::string& source, std::vector<std::string> settings = {}) {
    dir.write("trabajo/media.c", source);
    settings.push_back("TMPDIR=" + dir / "tmp");
    return run_practica({"probar", "MEDIA"}, dir / "curso", dir / "trabajo", std::move(settings));
  }
  // A folder of links to everything in /usr/bin but gdb: a compiler and no debugger.
  std::string path_without_gdb() {
    // Call it once per CrashCourse: create_symlink throws when the link is already there.
    const std::string bin = dir.mkdir("sin-gdb");
    for (const auto& entry : std::filesystem::directory_iterator("/usr/bin")) {
      const std::string name = entry.path().filename().string();
      // rfind with position 0 tests for a prefix, so gdb and names such as gdbserver are left out,
      // while a name with gdb further on is still linked.
      if (name.rfind("gdb", 0) != 0) std::filesystem::create_symlink(entry.path(), bin + "/" + name);
    }
    return bin;
  }
};

constexpr const char* kDivision = R"(#include <stdio.h>

int media(const int t[], int cuantos) {
  int suma = t[0] + t[1] + t[2];
  return suma / cuantos;
}

int main(int argc, char *argv[]) {
  int t[3], leidos = 0, cuantos = 0;
  FILE *f = fopen("cuantos.txt", "r");
  if (f == NULL || argc != 2) return 2;
  if (fscanf(f, "%d", &leidos) != 1) return 2;
  fclose(f);
  for (int i = 0; i < leidos; i++)
    if (scanf("%d", &t[i]) != 1) return 1;
  printf("%d\n", media(t, cuantos));
  return 0;
}
)";

constexpr const char* kNullPointer = R"(#include <stdio.h>

int main(void) {
  int a, b, c;
  int *p = NULL;
  if (scanf("%d %d %d", &a, &b, &c) != 3) return 1;
  *p = (a + b + c) / 3;
  printf("%d\n", *p);
  return 0;
}
)";

TEST(CrashValues, TheReportShowsTheLineAndTheValuesItUsed) {
  struct Row {
    const char* what;
    const char* source;
    std::vector<std::string> expected;
  };
  // Every string in `expected` must appear in the report. The values follow from the input 4 7 1:
  // the loop that runs past the table has already added up 12 when i reaches 3, and the assert
  // sees 12 / 3.0 = 4.0, which is not above 5. In the signal row n = 2 proves that both SIGUSR1
  // reached the program's handler; had gdb kept them, n would be 0.
  const Row rows[] = {
      {"a division by zero in a function",
       kDivision,
       {"  Se detuvo en la línea 5 de media.c:\n      5 |   return suma / cuantos;\n"
        "  Con estos valores: suma = 12, cuantos = 0\n  Llamadas: main (línea 16) → media (línea 5)\n"}},
      {"an index past the end of an array",
       R"(#include <stdio.h>

int main(void) {
  int t[3];
  int suma = 0;
  for (int i = 0; i < 3; i++)
    if (scanf("%d", &t[i]) != 1) return 1;
  for (int i = 0; i <= 3; i++) suma += t[i];
  printf("%d\n", suma / 3);
  return 0;
}
)",
       {"  Se detuvo en la línea 8 de media.c:\n",
        "  Con estos valores: i = 3, suma = 12, t (tabla de 3 int) = {4, 7, 1}\n"}},
      {"a null pointer", kNullPointer, {"  Se detuvo en la línea 7 de media.c:\n", "p = NULL, a = 4, b = 7, c = 1\n"}},
      // The address checker's variables, found through its own frame: the debugging
      // information's register holds something else by then.
      {"a block from malloc written past its end",
       R"(#include <stdio.h>
#include <stdlib.h>

int main(void) {
  int n, t[3];
  if (scanf("%d %d %d", &t[0], &t[1], &t[2]) != 3) return 1;
  n = 3;
  int *v = malloc(n * sizeof *v);
  if (v == NULL) return 1;
  v[n] = t[n - 1] + t[n - 2] + t[n - 3];
  printf("%d\n", v[n] / n);
  free(v);
  return 0;
}
)",
       {"  Se detuvo en la línea 10 de media.c:\n", "n = 3", "t (tabla de 3 int) = {4, 7, 1}"}},
      {"a signal the program handles itself is passed on to it",
       R"(#include <signal.h>
#include <stdio.h>

static volatile sig_atomic_t avisos = 0;
static void aviso(int s) { signal(s, aviso); avisos++; }

int main(void) {
  signal(SIGUSR1, aviso);
  raise(SIGUSR1);
  raise(SIGUSR1);
  int *p = NULL;
  int n = avisos;
  return *p + n;
}
)",
       {"  Se detuvo en la línea 13 de media.c:\n", "Con estos valores: p = NULL, n = 2\n"}},
      {"an assert, which ends it by a signal",
       R"(#include <assert.h>
#include <stdio.h>

int main(void) {
  int a, b, c;
  if (scanf("%d %d %d", &a, &b, &c) != 3) return 1;
  double media = (a + b + c) / 3.0;
  assert(media > 5);
  printf("%g\n", media);
  return 0;
}
)",
       {"terminó de golpe por una señal", "  Se detuvo en la línea 8 de media.c:\n", "Con estos valores: media = 4.0\n"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CrashCourse course;
    const PracticaRun r = course.probar(row.source);
    EXPECT_EQ(r.status, 1);
    for (const std::string& part : row.expected) EXPECT_TRUE(has(r.out, part)) << part << "\n" << r.out;
    // The debugger's own chatter must not reach a beginner, so a few typical pieces of it are
    // looked for.
    for (const char* raw : {"Program received", "Thread debugging", "libthread_db", "(gdb)", "#0 "})
      EXPECT_FALSE(has(r.out, raw)) << raw << "\n" << r.out;
    // The rest of the report is as it was.
    EXPECT_TRUE(has(r.out, "No pasa el caso 1: Tres números")) << r.out;
  }
}

TEST(CrashValues, WithoutGdbOrPtraceOneLineSaysSo) {
  CrashCourse course;
  const std::string no_gdb = course.path_without_gdb();
  // Scripts named gdb stand in for the debugger. Their folder goes first in PATH, so they are
  // found before a real gdb, while the compiler still comes from /usr/bin. This one imitates a
  // system that refuses ptrace; the next fails for a reason the report has no advice about.
  const std::string fake = course.dir.script("falso/gdb", "echo 'ptrace: Operation not permitted.' >&2\nexit 1");
  const std::string failing = course.dir.script("roto/gdb", "echo 'Segmentation fault' >&2\nexit 139");
  struct Row {
    const char* what;
    std::string path;
    const char* line;  // nullptr: none
  };
  const Row rows[] = {
      {"no gdb", no_gdb, "  (No se pueden mostrar los valores de las variables: falta gdb; instálelo con"},
      {"ptrace refused", course.dir / "falso:/usr/bin:/bin", "  (No se pueden mostrar los valores de las variables: el sistema no permite\n"},
      {"gdb failing otherwise", course.dir / "roto:/usr/bin:/bin", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const PracticaRun r = course.probar(kNullPointer, {"PATH=" + row.path});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    // A null `line` means that the report must not mention the missing values at all.
    if (row.line) {
      EXPECT_TRUE(has(r.out, row.line)) << r.out;
    } else {
      EXPECT_FALSE(has(r.out, "(No se pueden mostrar")) << r.out;
    }
    EXPECT_FALSE(has(r.out, "Se detuvo en la línea")) << r.out;
    EXPECT_FALSE(has(r.out, "ptrace:")) << r.out;
    // Whatever happens to gdb, the memory checker's finding and the essentials of its report must
    // still be there, as they do not depend on the second run.
    EXPECT_TRUE(has(r.out, "El comprobador de memoria detuvo su programa por\n  un uso de un puntero nulo.")) << r.out;
    EXPECT_TRUE(has(r.out, "Lo esencial de su informe")) << r.out;
  }
}

// A Linux process can have one tracer at a time. With strace -f following the children of
// practica, the program that gdb wants to trace already has one, so ptrace is refused for real and
// not by a script as in the test before.
TEST(CrashValues, UnderATracerGdbCannotTraceAndTheReportSaysSo) {
  const auto strace = practica::find_along_path("strace");
  if (!strace) GTEST_SKIP() << "no strace here";
  CrashCourse course;
  course.dir.write("trabajo/media.c", kNullPointer);
  practica::RunRequest r;
  r.program = *strace;
  // The trace itself goes to /dev/null, which keeps it out of the error stream that is searched
  // for strace's complaints further down.
  r.arguments = {"-f", "-o", "/dev/null", testing_support::bin_path("practica"), "probar", "MEDIA"};
  // (A practica built with the leak checker would fail at its end under the tracer.)
  r.environment = platform::environment_with({"TIZAMAR_CURSO=" + course.dir / "curso",
                                              "TIZAMAR_WORKSPACE=" + course.dir / "trabajo",
                                              "TMPDIR=" + course.dir / "tmp", "ASAN_OPTIONS=detect_leaks=0"});
  // Two minutes, because tracing slows down the compiler and both runs of the program.
  r.time_limit_ms = 120000;
  r.output_limit_bytes = 1024 * 1024;
  const practica::RunOutcome outcome = practica::run_limited(r);
  // Both conditions are needed to skip. Once practica has printed something, strace did work, and
  // the checks below must decide.
  if (outcome.output.empty() && outcome.errors.find("strace:") != std::string::npos)
    GTEST_SKIP() << "strace cannot trace here: " << outcome.errors;
  EXPECT_TRUE(has(outcome.output, "el sistema no permite\n   que gdb siga a su programa")) << outcome.output;
  EXPECT_TRUE(has(outcome.output, "Lo esencial de su informe")) << outcome.output;
}

TEST(CrashValues, OnlyTheFailureShownIsRunAgainAndNothingIsLeftBehind) {
  CrashCourse course;
  // Each run starts a child that outlives it and writes its number; the run under gdb
  // makes a second one. Both must be gone with their runs.
  const std::string pids = course.dir / "pids";
  // The pipe orders the two processes. The child closes its writing end after its number is in the
  // file, and that ends the parent's read, so the parent cannot crash before the number is
  // written. The parent has to close its own writing end first, or the read would wait for the
  // child's whole sleep. Those 600 seconds make a child that was not cleaned up still visible to
  // the test.
  const std::string source = R"(#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(void) {
  int listo[2];
  if (pipe(listo) != 0) return 1;
  if (fork() == 0) {
    FILE *f = fopen(")" + pids + R"(", "a");
    fprintf(f, "%d\n", (int)getpid());
    fclose(f);
    close(listo[1]);
    sleep(600);
    return 0;
  }
  close(listo[1]);
  char c;
  read(listo[0], &c, 1);
  int *p = NULL;
  return *p;
}
)";
  const PracticaRun r = course.probar(source);
  EXPECT_TRUE(has(r.out, "p = NULL")) << r.out;
  std::istringstream numbers(ScratchDir::read_file(pids));
  int count = 0;
  // Signal 0 delivers nothing and only asks whether the process exists; ESRCH is the answer that
  // it does not. A failure with another errno, such as a lack of permission, does not count as
  // gone.
  for (int pid; numbers >> pid; ++count) EXPECT_TRUE(kill(pid, 0) != 0 && errno == ESRCH) << pid << " still runs";
  // One number from the first run and one from the run under gdb. Without this check an empty file
  // would pass the loop above.
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(std::filesystem::is_empty(course.dir / "tmp"));

  // A first failure that is not a crash runs nothing again, though a later case crashes.
  std::string two_cases = kMedia;
  // The new case reads 1 1 1. In the program below, the first case has a = 4, so it prints 5 where
  // 4 is expected; the second has a = 1 and crashes. Both fail, but the failure shown is the wrong
  // output.
  two_cases += "\n--- caso Otros tres\n--- argumentos\nuno\n--- fichero cuantos.txt\n3\n--- entrada\n1 1 1\n--- salida\n1\n";
  course.dir.write("curso/practicas/MEDIA/EJERCICIO", two_cases);
  const PracticaRun wrong_first = course.probar(
      "#include <stdio.h>\nint main(void) {\n  int a;\n  scanf(\"%d\", &a);\n  if (a == 1) { int *p = NULL; return *p; }\n"
      "  printf(\"5\\n\");\n  return 0;\n}\n");
  EXPECT_TRUE(has(wrong_first.out, "Pasó 0 de 2 casos.")) << wrong_first.out;
  EXPECT_TRUE(has(wrong_first.out, "Su programa no escribe lo esperado")) << wrong_first.out;
  EXPECT_FALSE(has(wrong_first.out, "Se detuvo")) << wrong_first.out;
}

// The crash script's findings as read back: worded, and refused when the run under gdb
// did not stop as the first one had.
struct FindingsTest : ::testing::Test {
  ScratchDir dir;
  std::string source = dir.write("media.c", "int main(void) {\n  return 1 / 0;\n}\n");
  // Findings of a stop by `signal` at line 2, the call chain `frames` (innermost first).
  std::string findings(const std::string& values, const std::string& signal = "SIGABRT",
                       const std::string& frames = R"([{"function": "main", "line": 2}])") {
    // `values` and `frames` are pasted in as they are, so they must be complete JSON, whereas
    // `signal` is a bare name that gets its quotes here.
    return R"({"stop": {"signal": ")" + signal + R"("}, "frames": )" + frames + R"(, "cut": false, "values": )" + values +
           "}";
  }
  // An empty `seen` gives nothing to compare the stop with, so the wording tests get their values
  // shown without describing a first run.
  std::string report(const std::string& json, const CrashSeen& seen = {}) {
    return practica::crash_values_report(practica::read_crash_findings(json, source, seen), "media.c");
  }
};

TEST_F(FindingsTest, ValuesAreWordedForABeginner) {
  struct Row {
    const char* value;  // the description of `x`
    const char* shown;
  };
  // Strings come as hexadecimal bytes: 68ff0a is h, then 0xFF, then a line feed. `dims` goes from
  // the outermost table inwards, so [2, 1] is two tables of one. `more` counts elements not
  // listed, and a table of 12 with 2 items has 10 more. A char code below zero is shown as a bare
  // number. An unreadable field stays in its struct, unlike an unreadable variable, which is
  // dropped.
  const Row rows[] = {
      {R"({"kind": "number", "text": "-7"})", "x = -7"},
      {R"({"kind": "char", "code": 97})", "x = 'a' (97)"},
      {R"({"kind": "char", "code": 10})", "x = '\\n' (10)"},
      {R"({"kind": "char", "code": 0})", "x = '\\0' (0)"},
      {R"({"kind": "char", "code": -56})", "x = -56"},
      {R"({"kind": "null"})", "x = NULL"},
      {R"({"kind": "pointer", "address": "0x10", "unreadable": true})", "x = 0x10 (una dirección no válida)"},
      {R"({"kind": "pointer", "address": "0x5000"})", "x = 0x5000"},
      // The program's bytes are shown safely: a control character and a byte that is not UTF-8.
      {R"({"kind": "pointer", "address": "0x5000", "string": "68ff0a", "complete": true})", "x = \"h\\xFF\\x0A\""},
      {R"({"kind": "pointer", "address": "0x5000", "string": "6162", "complete": false})", "x = \"ab\"…"},
      {R"({"kind": "array", "dims": [20], "base": "char", "string": "416e61", "complete": true})",
       "x (tabla de 20 char) = \"Ana\""},
      {R"({"kind": "array", "dims": [12], "base": "int", "more": 10, "items": [{"kind": "number", "text": "1"},
          {"kind": "number", "text": "2"}]})",
       "x (tabla de 12 int) = {1, 2, … (y 10 más)}"},
      {R"({"kind": "array", "dims": [2, 1], "base": "double", "more": 0, "items": [
          {"kind": "array", "dims": [1], "items": [{"kind": "number", "text": "0.5"}], "more": 0},
          {"kind": "array", "dims": [1], "items": [], "more": 1}]})",
       "x (tabla de 2 tablas de 1 double) = {{0.5}, {…}}"},
      {R"({"kind": "struct", "more": 1, "fields": [{"name": "x", "value": {"kind": "number", "text": "1"}},
          {"name": "p", "value": {"kind": "null"}}]})",
       "x = {x = 1, p = NULL, …}"},
      {R"({"kind": "struct", "more": 0, "fields": [{"name": "n", "value": {"kind": "unreadable"}}]})",
       "x = {n = (no se puede leer)}"},
  };
  for (const Row& row : rows) {
    const std::string text = report(findings(std::string(R"([{"name": "x", "value": )") + row.value + "}]"));
    // The line feed at the end pins the whole line, so extra text after the value would fail.
    EXPECT_TRUE(has(text, "  Con estos valores: " + std::string(row.shown) + "\n")) << text;
  }
  EXPECT_EQ(report(findings("[]")), "  Se detuvo en la línea 2 de media.c:\n      2 |   return 1 / 0;\n");
  // A variable gdb could not read there is left out, and with it a line of no values.
  const std::string unreadable = R"({"name": "n", "value": {"kind": "unreadable"}})";
  EXPECT_TRUE(has(report(findings("[" + unreadable + R"(, {"name": "y", "value": {"kind": "number", "text": "1"}}])")),
                  "  Con estos valores: y = 1\n"));
  EXPECT_EQ(report(findings("[" + unreadable + "]")), report(findings("[]")));
}

TEST_F(FindingsTest, ManyValuesGoOneALineAndLongChainsAreFolded) {
  // Eight pieces of 20 characters, such as variable_0 = 1000000, would make a line of 174 with
  // their separators, so the report has to put them one below the other.
  std::string values = "[";
  for (int i = 0; i < 8; ++i)
    values += std::string(i ? "," : "") + R"({"name": "variable_)" + std::to_string(i) +
              R"(", "value": {"kind": "number", "text": "1000000"}})";
  values += "]";
  std::string frames = "[";
  // The chain is given innermost first and reported from main inwards. The 30 calls of f fold into
  // one step, leaving seven: main, m, l, k, h, g, f. The two in the middle, l and k, become the
  // ellipsis.
  for (int i = 0; i < 30; ++i) frames += R"({"function": "f", "line": 2},)";
  frames += R"({"function": "g", "line": 9}, {"function": "h", "line": 12}, {"function": "k", "line": 14},
               {"function": "l", "line": 15}, {"function": "m", "line": 16}, {"function": "main", "line": 20}])";
  const std::string text = report(findings(values, "SIGSEGV", frames));
  EXPECT_TRUE(has(text, "  Con estos valores:\n      variable_0 = 1000000\n      variable_1 = 1000000\n")) << text;
  EXPECT_TRUE(has(text, "  Llamadas: main (línea 20) → m (línea 16) → … (2 llamadas más) → h (línea 12) → "
                        "g (línea 9) → f (línea 2, 30 veces)\n"))
      << text;
}

TEST_F(FindingsTest, AStopThatIsNotTheFirstRunsShowsNoValues) {
  const std::string values = R"([{"name": "x", "value": {"kind": "number", "text": "0"}}])";
  struct Row {
    const char* what;
    std::string json;
    CrashSeen seen;
    CrashValuesState state;
  };
  const Row rows[] = {
      {"it stopped as before", findings(values, "SIGFPE"), {SIGFPE, 0}, CrashValuesState::kShown},
      {"at the line the sanitizer named", findings(values), {0, 2}, CrashValuesState::kShown},
      {"it ended normally", R"({"stop": {"exited": 0}, "frames": [], "values": []})", {0, 2},
       CrashValuesState::kNotRepeated},
      {"another signal", findings(values, "SIGSEGV"), {SIGFPE, 0}, CrashValuesState::kNotRepeated},
      {"another line", findings(values), {0, 3}, CrashValuesState::kNotRepeated},
      {"in no line of the learner's", findings(values, "SIGABRT", "[]"), {}, CrashValuesState::kUnavailable},
      {"findings not understood", R"({"stop": {"signal": 6}})", {}, CrashValuesState::kUnavailable},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const practica::CrashValues v = practica::read_crash_findings(row.json, source, row.seen);
    EXPECT_EQ(v.state, row.state) << v.detail;
    const std::string text = practica::crash_values_report(v, "media.c");
    // Tested in both directions: the value appears when the stop is accepted and is absent in all
    // other states.
    EXPECT_EQ(has(text, "x = 0"), row.state == CrashValuesState::kShown) << text;
    if (row.state == CrashValuesState::kNotRepeated) {
      EXPECT_TRUE(has(text, "no se detuvo igual")) << text;
    }
    if (row.state == CrashValuesState::kUnavailable) {
      // Here an unusable result adds no text, so the learner's report reads as if no values had
      // been looked for.
      EXPECT_EQ(text, "");
    }
  }
}

TEST(CrashValuesPlace, TheFirstLineOfTheLearnersFileThatTheReportNames) {
  // The order of the report decides, so 14 wins over the smaller 3. The name must match whole:
  // otramedia.c ends in media.c but is another file, and the answer is then 0.
  EXPECT_EQ(practica::first_line_named({"heap-buffer-overflow", "  en main, media.c:14", "  en f, media.c:3"}, "media.c"),
            14);
  EXPECT_EQ(practica::first_line_named({"media.c:6: runtime error: division by zero"}, "media.c"), 6);
  EXPECT_EQ(practica::first_line_named({"  en main, otramedia.c:4", "SEGV"}, "media.c"), 0);
}

}  // namespace crash_values_test
