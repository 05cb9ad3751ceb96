// The practica program as the learner uses it: its commands, the workspace, the progress, the exit statuses.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "practica/progress.hpp"
#include "practica_run.hpp"
#include "support/scratch_dir.hpp"

using testing_support::fixture_course;
using testing_support::PracticaRun;
using testing_support::run_practica;
using testing_support::ScratchDir;

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Reads the expected text from the fixture course itself, so editing an exercise there does not
// leave an old copy in these tests.
std::string fixture_file(const std::string& exercise, const std::string& file) {
  return ScratchDir::read_file(fixture_course() + "/practicas/" + exercise + "/" + file);
}

// GoogleTest builds a new object for each test, so the workspace and the progress start empty
// every time. Within one test they carry over from one run() to the next, and several tests depend
// on that.
struct PracticaTest : ::testing::Test {
  ScratchDir dir;
  // Initialised from `dir`, which must therefore stay declared above it.
  std::string workspace = dir / "casa/tizamar";  // its parent does not exist yet either
  // Runs the program with the fixture course. Tests that need another course call run_practica
  // themselves. The settings are NAME=value strings.
  PracticaRun run(const std::vector<std::string>& words, std::vector<std::string> settings = {}) {
    return run_practica(words, fixture_course(), workspace, std::move(settings));
  }
  // Repeats the path given to `workspace`, relative to `dir`; change the two together. It may be
  // called before practica has made the workspace.
  void learner_writes(const std::string& file, const std::string& text) { dir.write("casa/tizamar/" + file, text); }
};

}  // namespace

TEST_F(PracticaTest, BadOrMissingWordsAreNamedOverTheUsageListingOnStandardError) {
  const struct {
    std::vector<std::string> words;
    std::string named;  // the line above the listing
  } cases[] = {
      {{}, "practica: falta la orden.\n"},
      {{"ayuda"}, "practica: «ayuda» no es una orden de practica.\n"},
      {{""}, "practica: «» no es una orden de practica.\n"},
      {{"--HELP"}, "practica: «--HELP» no es una orden de practica.\n"},
      {{"--help", "lista"}, "practica: «--help» no es una orden de practica.\n"},
      {{"ver"}, "practica: falta el nombre del ejercicio tras «ver».\n"},
      {{"Paso"}, "practica: falta el nombre del ejercicio tras «Paso».\n"},
      {{"clase"}, "practica: faltan las carpetas de los alumnos tras «clase».\n"},
      {{"lista", "SUMA"}, "practica: sobra «SUMA»: «lista» va sola.\n"},
      {{"terminal", "x"}, "practica: sobra «x»: «terminal» va sola.\n"},
      {{"probar", "SUMA", "otra"}, "practica: sobra «otra»: «probar» lleva solo el nombre del ejercicio.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    const PracticaRun r = run(c.words);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with(c.named + "\n\n")) << r.err;
    EXPECT_TRUE(has(r.err, "+++  Tizamar, curso de programación en C")) << r.err;
    EXPECT_TRUE(has(r.err, "  practica probar <nombre>")) << r.err;
    std::istringstream lines(r.err);
    for (std::string l; std::getline(lines, l);) {  // within 80 columns: characters, not UTF-8 bytes
      const auto columns = std::count_if(l.begin(), l.end(), [](char byte) { return (byte & 0xC0) != 0x80; });
      EXPECT_LE(columns, 80) << l;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(workspace));  // nothing written for a usage error
}

TEST_F(PracticaTest, UnknownExerciseOrNoCourse) {
  PracticaRun r = run({"ver", "NADA"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(has(r.err, "no hay ningún ejercicio llamado NADA")) << r.err;
  // Called directly because run() always passes the fixture course.
  r = run_practica({"lista"}, dir / "sin-curso", workspace);
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(has(r.err, "no encuentro el curso")) << r.err;
  EXPECT_TRUE(has(r.err, "TIZAMAR_CURSO")) << r.err;
}

TEST_F(PracticaTest, TheWorkspaceIsMadeAndTheLearnersFileNeverReplaced) {
  PracticaRun r = run({"ver", "suma"});  // names in any case
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(has(r.out, "SUMA: Suma de dos números")) << r.out;
  EXPECT_TRUE(has(r.out, "Escriba un programa que lea dos números enteros")) << r.out;
  EXPECT_TRUE(has(r.out, "Su programa es " + workspace + "/suma.c.")) << r.out;
  // The learner's file begins as an exact copy of the exercise's inicio.c.
  EXPECT_EQ(dir.read("casa/tizamar/suma.c"), fixture_file("SUMA", "inicio.c"));

  learner_writes("suma.c", "/* mío */\n");
  // `true` stands in as the editor: it exits at once and leaves the file alone. The statuses are
  // not looked at, since a file with nothing but a comment cannot pass; what counts is that its
  // text survives all three commands.
  for (const char* command : {"ver", "probar", "editar"}) run({command, "SUMA"}, {"VISUAL=true"});
  EXPECT_EQ(dir.read("casa/tizamar/suma.c"), "/* mío */\n");
}

TEST_F(PracticaTest, ProbarFailsPassesAndListaShowsTheTick) {
  PracticaRun r = run({"probar", "SUMA"});  // the starting file does not pass
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r.out, "Pasó 0 de 2 casos.")) << r.out;
  EXPECT_TRUE(has(r.out, "Use «practica pista SUMA» si necesita una pista.")) << r.out;
  EXPECT_FALSE(has(r.out, "practica solucion")) << r.out;

  r = run({"probar", "SUMA"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r.out, "Use «practica solucion SUMA» para ver una solución.")) << r.out;

  r = run({"lista"});
  EXPECT_EQ(r.status, 0);
  // Grouped by lesson, each with its count; a challenge is marked and not counted.
  EXPECT_EQ(r.out,
            "Lección 1. Primero: 0 de 1 superado\n"
            "  SUMA    Suma de dos números\n"
            "\n"
            "Lección 2. Después: 0 de 1 superado\n"
            "  COPIA   Copia de un fichero en mayúsculas\n"
            "  LISTA   Números al revés con memoria dinámica (reto)\n");

  learner_writes("suma.c", fixture_file("SUMA", "solucion.c"));
  r = run({"probar", "Suma"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, "Pasó los 2 casos.")) << r.out;
  EXPECT_FALSE(has(r.out, "Use «")) << r.out;

  r = run({"lista"});
  EXPECT_TRUE(has(r.out, "Lección 1. Primero: 1 de 1 superado\n  SUMA  ✓ Suma de dos números\n")) << r.out;
  EXPECT_TRUE(has(r.out, "  COPIA   Copia")) << r.out;

  const practica::Progress progress = practica::Progress::load(workspace + "/" + practica::kProgressFileName);
  EXPECT_TRUE(progress.of("SUMA").passed);
  EXPECT_EQ(progress.of("SUMA").failures, 2);
}

TEST_F(PracticaTest, ACompileErrorFailsWithTheCompilersMessages) {
  learner_writes("suma.c", "int main(void) { return x; }\n");
  const PracticaRun r = run({"probar", "SUMA"});
  // A program that does not compile counts as an attempt that failed, with status 1 and a hint,
  // like wrong output. Status 2 is for when the command itself could not be carried out.
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r.out, "no se puede compilar")) << r.out;
  EXPECT_TRUE(has(r.out, "suma.c:1:")) << r.out;
  EXPECT_TRUE(has(r.out, "Use «practica pista SUMA»")) << r.out;
}

// Every byte below 0x80, and no "?" where a Spanish letter stood.
void expect_plain_ascii(const std::string& text) {
  EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
      << text;
}

TEST_F(PracticaTest, AnAsciiLocaleReadsTheMessagesWithoutAccents) {
  PracticaRun r = run({"ver", "SUMA"}, {"LC_ALL=C"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(has(r.out, "SUMA: Suma de dos numeros\n")) << r.out;
  EXPECT_TRUE(has(r.out, "Escriba un programa que lea dos numeros enteros y escriba su suma\nen una linea.")) << r.out;
  expect_plain_ascii(r.out);
  r = run({"ver", "NADA"}, {"LC_ALL=C"});
  EXPECT_TRUE(has(r.err, "no hay ningun ejercicio llamado NADA")) << r.err;
  expect_plain_ascii(r.err);
  // A locale of UTF-8 keeps every letter.
  r = run({"ver", "SUMA"}, {"LC_ALL=C.UTF-8"});
  EXPECT_TRUE(has(r.out, "SUMA: Suma de dos números\n")) << r.out;
}

TEST_F(PracticaTest, AnAsciiLocaleLeavesTheComparisonOfTheProgramsOutputAlone) {
  // An exercise whose expected output holds accents: the learner's program must
  // write them, whatever set practica's own messages are shown in.
  const std::string course = dir.mkdir("curso");
  dir.write("curso/practicas/INDICE", "leccion 1 Saludos\nSALUDO\n");
  dir.write("curso/practicas/SALUDO/EJERCICIO",
            "titulo: Un saludo\nfichero: saludo.c\nfallo: salida\n\n--- enunciado\nEscriba ¿Qué tal?\n\n--- pista\nCon printf.\n\n"
            "--- caso El saludo\n--- entrada\n--- salida\n¿Qué tal? Año 1991\n");
  dir.write("curso/practicas/SALUDO/inicio.c", "int main(void) { return 0; }\n");
  dir.write("curso/practicas/SALUDO/solucion.c",
            "#include <stdio.h>\nint main(void) { printf(\"¿Qué tal? Año 1991\\n\"); return 0; }\n");
  struct Row {
    const char* label;
    const char* program;
    int status;
    const char* said;
  };
  const Row rows[] = {
      {"the letters written", "printf(\"¿Qué tal? Año 1991\\n\");", 0, "Paso el caso."},
      {"the letters left out", "printf(\"Que tal? Ano 1991\\n\");", 1, "Paso 0 de 1 caso."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    learner_writes("saludo.c", std::string("#include <stdio.h>\nint main(void) { ") + row.program + " return 0; }\n");
    const PracticaRun r = run_practica({"probar", "SALUDO"}, course, workspace, {"LC_ALL=C"});
    EXPECT_EQ(r.status, row.status) << r.out << r.err;
    EXPECT_TRUE(has(r.out, row.said)) << r.out;
    expect_plain_ascii(r.out);
  }
}

TEST_F(PracticaTest, NoCompilerNamesThePackage) {
  // PATH is a single empty folder, so no compiler can be found. The result is 2 and not 1 because
  // the learner's program was never judged.
  const PracticaRun r = run({"probar", "SUMA"}, {"PATH=" + dir.mkdir("vacio")});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(has(r.err, "cc")) << r.err;
  EXPECT_TRUE(has(r.err, "gcc")) << r.err;
}

TEST_F(PracticaTest, ADamagedProgressFileIsReportedAndReplaced) {
  // One readable line, which marks SUMA as passed, and one of control bytes and stray words.
  learner_writes(practica::kProgressFileName, "SUMA si 1\n\x01\x02 basura\n");
  PracticaRun r = run({"lista"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(has(r.err, "dañado")) << r.err;
  EXPECT_TRUE(has(r.out, "SUMA  ✓")) << r.out;  // what could be read is kept
  // The file is not touched between the two runs, so the silence here shows that the first run
  // wrote a good one in its place.
  r = run({"lista"});
  EXPECT_FALSE(has(r.err, "dañado")) << r.err;  // replaced: told once
}

TEST_F(PracticaTest, Solucion) {
  PracticaRun r = run({"solucion", "suma"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(has(r.out, fixture_file("SUMA", "solucion.c"))) << r.out;
  EXPECT_FALSE(std::filesystem::exists(workspace));  // reading needs no workspace
}

TEST_F(PracticaTest, EditarStartsTheEditorWithoutAShell) {
  const std::string log = dir / "editor.log";
  // Logs the folder it is started in, then each argument in brackets, so that a wrong split would
  // show. The first `>` empties the log on every run. Status 5 is unlikely to come from anything
  // but this script.
  const std::string editor = dir.script("editor.sh", "pwd > '" + log + "'\nfor a in \"$@\"; do echo \"[$a]\" >> '" + log +
                                                         "'; done\nexit 5");
  // $VISUAL first, split into words, the program looked for along PATH.
  PracticaRun r = run({"editar", "SUMA"}, {"VISUAL=mi-editor --espera", "EDITOR=no-existe",
                                           "PATH=" + dir.mkdir("bin") + ":/usr/bin:/bin"});
  EXPECT_EQ(r.status, 2);  // mi-editor is not on PATH yet
  EXPECT_TRUE(has(r.err, "mi-editor")) << r.err;
  // The copy keeps the execute permission, so the same command that failed above can now be found
  // and started.
  std::filesystem::copy_file(editor, dir / "bin/mi-editor");
  // An EDITOR that does not exist shows that VISUAL is the one used. In the PATH setting `/` binds
  // tighter than `+`, so dir / "bin" is formed before the strings are joined.
  r = run({"editar", "SUMA"}, {"VISUAL=mi-editor --espera", "EDITOR=no-existe", "PATH=" + dir / "bin" + ":/usr/bin:/bin"});
  EXPECT_EQ(r.status, 5) << r.err;  // the editor's status
  // The editor starts in the workspace and gets two arguments: its own option, then the full path
  // of the learner's file.
  EXPECT_EQ(dir.read("editor.log"), workspace + "\n[--espera]\n[" + workspace + "/suma.c]\n");

  // An empty VISUAL counts as not set. Here the editor is given by its full path, and PATH does
  // not hold it.
  r = run({"editar", "SUMA"}, {"VISUAL=", "EDITOR=" + dir / "bin/mi-editor", "PATH=/usr/bin:/bin"});
  EXPECT_EQ(r.status, 5) << r.err;  // then $EDITOR

  // Neither set, nano and vi not along PATH.
  r = run({"editar", "SUMA"}, {"VISUAL=", "EDITOR=", "PATH=" + dir.mkdir("vacio")});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(has(r.err, "nano")) << r.err;
}

TEST_F(PracticaTest, TerminalOpensAShellInTheWorkspaceWithTheListingsAndPrograms) {
  const std::string log = dir / "shell.log";
  const std::string shell =
      dir.script("shell", "pwd > '" + log + "'\necho \"$PATH\" >> '" + log + "'\nls ejemplos >> '" + log + "'\nexit 3");
  learner_writes("ejemplos/heron.c", "/* mío */\n");
  learner_writes("primos.c", "/* un primos.c del alumno, aparte */\n");
  const std::string course = std::string(TIZAMAR_SOURCE_DIR) + "/curso";
  const PracticaRun r = run_practica({"terminal"}, course, workspace, {"SHELL=" + shell});
  EXPECT_EQ(r.status, 3) << r.err;
  const std::string seen = dir.read("shell.log");
  EXPECT_EQ(seen.substr(0, seen.find('\n')), workspace);
  EXPECT_TRUE(has(seen, "\n" + std::string(TIZAMAR_BIN_DIR) + ":")) << seen;  // practica, m3, r1, r2 first
  for (const char* copied : {"parimpar.c", "heron.c", "separa.c", "figura.c"}) EXPECT_TRUE(has(seen, copied)) << copied;
  for (const char* left : {"ordena.c", "rebote.c", "espiral.c"}) EXPECT_FALSE(has(seen, left)) << left;
  EXPECT_EQ(dir.read("casa/tizamar/ejemplos/heron.c"), "/* mío */\n");  // never overwritten
  EXPECT_EQ(dir.read("casa/tizamar/ejemplos/primos.c"), ScratchDir::read_file(course + "/fuentes/primos.c"));
  // The listings stay in their folder: the learner's own files are not touched.
  EXPECT_EQ(dir.read("casa/tizamar/primos.c"), "/* un primos.c del alumno, aparte */\n");
  EXPECT_TRUE(has(r.out, "con los listados del curso en ejemplos/.")) << r.out;
  EXPECT_TRUE(has(r.out, "«cc -Wall ejemplos/heron.c -o heron -lm»")) << r.out;
}

// What a terminal shows from `fd` until `wanted` appears (empty: until the terminal
// closes), at most 20 s.
static std::string read_terminal_until(int fd, const std::string& wanted) {
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // An empty `wanted` has to be tested apart, because find would report it at once. On reaching
  // the deadline the function returns what it has, so callers must still check for the text they
  // waited for.
  while ((wanted.empty() || seen.find(wanted) == std::string::npos) && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    // Waits at most 200 ms at a time, so the deadline is looked at even while the terminal is
    // silent.
    if (poll(&p, 1, 200) <= 0) continue;
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;  // EIO: the program has ended
    seen.append(buf, static_cast<std::size_t>(n));
  }
  return seen;
}

// practica on a terminal of `rows` rows, with the fixture course and `workspace`.
struct OnATerminal {
  int terminal = -1;
  pid_t pid = -1;
  OnATerminal(const std::vector<std::string>& words, const std::string& workspace, unsigned short rows) {
    const std::string program = testing_support::bin_path("practica");
    std::vector<std::string> env = {"TIZAMAR_CURSO=" + fixture_course(), "TIZAMAR_WORKSPACE=" + workspace,
                                    "PATH=/usr/local/bin:/usr/bin:/bin", "LC_ALL=C.UTF-8"};
    std::vector<std::string> argv = {"practica"};
    argv.insert(argv.end(), words.begin(), words.end());
    std::vector<char*> argv_p, env_p;
    for (std::string& a : argv) argv_p.push_back(a.data());
    for (std::string& e : env) env_p.push_back(e.data());
    argv_p.push_back(nullptr);
    env_p.push_back(nullptr);
    winsize size{};
    size.ws_row = rows;
    size.ws_col = 80;
    pid = forkpty(&terminal, nullptr, nullptr, &size);
    if (pid == 0) {
      execve(program.c_str(), argv_p.data(), env_p.data());
      _exit(127);
    }
  }
  // The exit status, once the terminal is closed.
  int status() {
    close(terminal);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
};

// On a terminal too short for the list (as the course's 25 rows are for all its
// exercises), the first ones would scroll away: the list waits after a screenful.
TEST_F(PracticaTest, TheListWaitsAfterAScreenfulOnAShortTerminal) {
  // Six lines, two lessons; four rows a page, and the page ends after the blank line
  // that closes the first lesson, so that the second stays whole.
  OnATerminal t({"lista"}, workspace, 6);
  ASSERT_GE(t.pid, 0);
  const std::string first = read_terminal_until(t.terminal, "pulse Return");
  EXPECT_TRUE(has(first, "SUMA")) << first;
  EXPECT_TRUE(has(first, "(quedan 3 más: pulse Return para verlos)")) << first;
  EXPECT_FALSE(has(first, "Lección 2")) << first;
  ASSERT_EQ(write(t.terminal, "\n", 1), 1);
  const std::string rest = read_terminal_until(t.terminal, "");
  EXPECT_TRUE(has(rest, "Lección 2. Después")) << rest;
  EXPECT_TRUE(has(rest, "LISTA")) << rest;
  EXPECT_EQ(t.status(), 0);
}

// So does a report taller than the terminal, and it ends a page after a blank line.
TEST_F(PracticaTest, AReportTallerThanTheTerminalWaitsAfterAScreenful) {
  // Eight lines where the cases expect one number, which makes the report longer than the 12 rows
  // given below.
  learner_writes("suma.c", "#include <stdio.h>\nint main(void) { puts(\"1\\n2\\n3\\n4\\n5\\n6\\n7\\n8\"); return 0; }\n");
  OnATerminal t({"probar", "SUMA"}, workspace, 12);
  ASSERT_GE(t.pid, 0);
  const std::string first = read_terminal_until(t.terminal, "(el informe sigue: pulse Return)");
  EXPECT_TRUE(has(first, "Pasó 0 de")) << first;
  EXPECT_FALSE(has(first, "Use «practica pista SUMA»")) << first;
  // The terminal turns each line feed into a carriage return and a line feed, so a blank line
  // shows as two such pairs in a row.
  EXPECT_TRUE(has(first, "\r\n\r\n(el informe sigue")) << first;  // after a blank line
  // Typed ahead: the terminal holds the Returns until each pause reads one, and any left over do
  // no harm.
  ASSERT_EQ(write(t.terminal, "\n\n\n\n", 4), 4);  // as many pages as there are
  const std::string rest = read_terminal_until(t.terminal, "");
  EXPECT_TRUE(has(rest, "Use «practica pista SUMA»")) << rest;
  // Waiting between pages must not change the status, which is still 1 for an exercise not passed.
  EXPECT_EQ(t.status(), 1);
}
