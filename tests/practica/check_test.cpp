// Checking tiny C programs end to end: compiling, each kind of finding, the limits, the clean-up.
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/environment.hpp"
#include "practica/check.hpp"
#include "practica/exercise.hpp"
#include "practica/process_cap.hpp"
#include "practica/report.hpp"
#include "practica/runner.hpp"
#include "support/scratch_dir.hpp"

using practica::CheckResult;
using practica::CheckStage;
using practica::Verdict;
using testing_support::ScopedEnv;
using testing_support::ScratchDir;

namespace {

// Has no `fugas` line, and that alone changes a verdict: the program that leaks 40 bytes and
// prints 7 passes with this header and gives kLeak with kLeakHeader.
const char* kPlainHeader = "titulo: Prueba\nfichero: prueba.c\nfallo: salida\n";
const char* kLeakHeader = "titulo: Prueba\nfichero: prueba.c\nfugas: si\nfallo: fuga\n";
// Goes between the header and the case text when they are joined as one string, so the header must
// end with a line feed and the case text must begin with its own `---` line.
const char* kBlocks = "--- enunciado\nE\n--- pista\nP\n";

// The exercise of `header` with the one case `case_text`.
practica::Exercise exercise_of(const std::string& header, const std::string& case_text) {
  const auto parsed = practica::parse_exercise(header + kBlocks + case_text);
  if (!parsed.exercise) throw std::runtime_error(parsed.error.message);
  return *parsed.exercise;
}

// Checks `source` as prueba.c against one case, in a scratch workspace, with the
// temporary folder inside the scratch folder so that its removal can be seen.
struct Checked {
  ScratchDir dir;
  CheckResult result;
  Checked(const std::string& header, const std::string& case_text, const std::string& source) {
    dir.write("trabajo/prueba.c", source);
    dir.mkdir("tmp");
    ScopedEnv tmp("TMPDIR", dir / "tmp");
    result = practica::check_program(exercise_of(header, case_text), dir / "trabajo");
  }
  const practica::CaseResult& first() const { return result.cases.at(0); }
};

// The sum is 3 + 4 = 7. Programs that simply print a fixed 7 also satisfy it, which lets the rows
// on statuses and leaks get the output right without reading any input.
const char* kSumCase = "--- caso Suma\n--- entrada\n3 4\n--- salida\n7\n";

// Holds bare pointers, which is enough because the rows are written with string literals, and
// those last as long as the program.
struct CheckRow {
  const char* what;
  const char* header;
  const char* case_text;
  const char* source;
  Verdict verdict;
  int signal = 0;  // kCrashed: the signal that ended it
};

// Each row's program checked in a scratch workspace: the verdict, and nothing left behind.
void check_rows(const std::vector<CheckRow>& rows) {
  // Each row gets a Checked of its own, with new folders and a new compilation, so nothing one
  // program leaves behind can be counted against the next.
  for (const CheckRow& row : rows) {
    const Checked c(row.header, row.case_text, row.source);
    // Leaves check_rows at once, skipping the remaining rows: without a run there may be no case,
    // and first() would throw. The compiler's messages are printed because a row whose program
    // does not compile ends here.
    ASSERT_EQ(c.result.stage, CheckStage::kRan) << row.what << "\n" << c.result.compiler_messages;
    EXPECT_TRUE(c.result.sanitizers) << row.what;
    EXPECT_EQ(c.first().verdict, row.verdict) << row.what << "\nout: " << c.first().outcome.output
                                              << "\nerr: " << c.first().outcome.errors;
    if (row.verdict == Verdict::kCrashed) {
      EXPECT_EQ(c.first().outcome.signal, row.signal) << row.what;
    }
    // The temporary folder is gone; the workspace holds the learner's file only.
    EXPECT_TRUE(std::filesystem::is_empty(c.dir / "tmp")) << row.what;
    // Counts the entries in the folder, `{}` being the end iterator. The constructor put one file
    // there, so a compiled program or a result file written beside prueba.c would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(c.dir / "trabajo"), {}), 1) << row.what;
  }
}

}  // namespace

TEST(CheckProgram, OutputStatusArgumentsAndFiles) {
  // The status row prints the right 7 and returns 3, so only the status can fail it; with no
  // `estado` block, 0 is what passes. In the arguments row each line is one argument: `uno dos`
  // stays whole, argc - 1 is 3, and `$HOME` and `*` come back as typed because nothing expands
  // them.
  check_rows({
      {"passes", kPlainHeader, kSumCase,
       "#include <stdio.h>\nint main(void) { int a, b; scanf(\"%d %d\", &a, &b); printf(\"%d\\n\", a + b); return 0; }\n",
       Verdict::kPassed},
      {"wrong output", kPlainHeader, kSumCase, "#include <stdio.h>\nint main(void) { puts(\"8\"); return 0; }\n",
       Verdict::kWrongOutput},
      {"wrong exit status", kPlainHeader, kSumCase, "#include <stdio.h>\nint main(void) { puts(\"7\"); return 3; }\n",
       Verdict::kWrongStatus},
      {"arguments one per word, no shell", kPlainHeader,
       "--- caso C\n--- argumentos\nuno dos\n$HOME\n*\n--- salida\n3\nuno dos\n$HOME\n*\n",
       "#include <stdio.h>\nint main(int argc, char *argv[]) {\n  printf(\"%d\\n\", argc - 1);\n"
       "  for (int i = 1; i < argc; i++) puts(argv[i]);\n  return 0;\n}\n",
       Verdict::kPassed},
      {"files in and out of the run's folder", kPlainHeader,
       "--- caso C\n--- fichero a.txt\nhola\n--- resultado b.txt\nHOLA\n",
       "#include <ctype.h>\n#include <stdio.h>\nint main(void) {\n  FILE *in = fopen(\"a.txt\", \"r\"), *out = fopen(\"b.txt\", \"w\");\n"
       "  int c;\n  if (!in || !out) return 1;\n  while ((c = fgetc(in)) != EOF) fputc(toupper(c), out);\n"
       "  fclose(in);\n  fclose(out);\n  return 0;\n}\n",
       Verdict::kPassed},
      {"a result file not written", kPlainHeader, "--- caso C\n--- resultado b.txt\nHOLA\n",
       "int main(void) { return 0; }\n",
       Verdict::kWrongFile},
  });
}

TEST(CheckProgram, LimitsCrashesAndNoTerminal) {
  check_rows({
      {"endless loop", kPlainHeader, kSumCase, "int main(void) { volatile int x = 1; while (x) {} return 0; }\n",
       Verdict::kTimedOut},
      // The case gives no input; the program waits for an 'x' that never comes.
      {"waits for input it does not get", kPlainHeader, "--- caso Sin entrada\n--- salida\nx\n",
       "#include <stdio.h>\nint main(void) { while (getchar() != 'x') {} puts(\"x\"); return 0; }\n",
       Verdict::kTimedOut},
      {"too much output", kPlainHeader, kSumCase, "#include <stdio.h>\nint main(void) { for (;;) puts(\"7\"); }\n",
       Verdict::kOutputLimit},
      {"abort", kPlainHeader, kSumCase, "#include <stdlib.h>\nint main(void) { abort(); }\n", Verdict::kCrashed,
       SIGABRT},
      {"no terminal", kPlainHeader, "--- caso C\n--- salida\n0 sin terminal\n",
       "#include <fcntl.h>\n#include <stdio.h>\n#include <unistd.h>\nint main(void) {\n"
       "  printf(\"%d %s\\n\", isatty(0), open(\"/dev/tty\", O_RDONLY) < 0 ? \"sin terminal\" : \"terminal\");\n"
       "  return 0;\n}\n",
       Verdict::kPassed},
      // 8 GB asked for, and written: stopped at the memory limit, long before the time limit.
      {"memory without end", kPlainHeader, kSumCase,
       "#include <stdlib.h>\n#include <string.h>\nint main(void) {\n"
       "  for (int i = 0; i < 128; i++) {\n    char *p = malloc(64 << 20);\n    if (!p) return 1;\n"
       "    memset(p, 1, 64 << 20);\n  }\n  return 0;\n}\n",
       Verdict::kMemoryLimit},
      // A daemon: fork, setsid, fork, and the right answer. What it left is ended and told.
      {"a process left running", kPlainHeader, kSumCase,
       "#include <stdio.h>\n#include <unistd.h>\nint main(void) {\n"
       "  if (fork() == 0) {\n    setsid();\n    if (fork() == 0) sleep(30);\n    return 0;\n  }\n"
       "  int a, b;\n  scanf(\"%d %d\", &a, &b);\n  printf(\"%d\\n\", a + b);\n  return 0;\n}\n",
       Verdict::kLeftRunning},
  });
}

// A program reads no setting of the course's (TIZAMAR_WORKSPACE names the learner's files).
// A crash is a crash however large practica is: the program's largest size counts what its
// process held before the exec too, a copy of practica, which here holds 450 MB.
TEST(CheckProgram, ACrashIsNoMemoryProblemWhenPracticaItselfIsLarge) {
  std::vector<char> ballast(450u << 20);
  for (std::size_t i = 0; i < ballast.size(); i += 4096) ballast[i] = static_cast<char>(i);
  const Checked c(kPlainHeader, kSumCase, "#include <stdlib.h>\nint main(void) { abort(); }\n");
  ASSERT_EQ(c.result.stage, CheckStage::kRan) << c.result.compiler_messages;
  EXPECT_EQ(c.first().verdict, Verdict::kCrashed) << c.first().outcome.peak_memory_kb << " KB";
  EXPECT_NE(ballast[4096], 1);  // the ballast stays in use until here
}

TEST(CheckProgram, TheProgramSeesNoneOfTheCoursesSettings) {
  const ScopedEnv workspace("TIZAMAR_WORKSPACE", "/casa/tizamar");
  const ScopedEnv course("TIZAMAR_CURSO", "/curso");
  check_rows({
      {"environment", kPlainHeader, "--- caso C\n--- salida\nninguna\n",
       "#include <stdio.h>\n#include <string.h>\nextern char **environ;\nint main(void) {\n  int n = 0;\n"
       "  for (char **e = environ; *e; e++)\n    if (strncmp(*e, \"TIZAMAR_\", 8) == 0) {\n      puts(*e);\n"
       "      n++;\n    }\n  if (!n) puts(\"ninguna\");\n  return 0;\n}\n",
       Verdict::kPassed},
  });
}

TEST(CheckProgram, MemoryErrorsAndLeaks) {
  // In the first row v has indices 0 to 3, and the program would print the expected 7, so the
  // output alone would not give it away. The overflow row reads INT_MAX through a volatile, which
  // keeps the sum for run time. The leaking programs set the global p to 0 because a block still
  // reachable from a global is not counted as a leak. In the last row the leak must be told while
  // the status stays at the 4 the case asks for.
  check_rows({
      {"out-of-bounds write", kPlainHeader, kSumCase,
       "#include <stdio.h>\n#include <stdlib.h>\nint main(void) {\n  int *v = malloc(4 * sizeof *v);\n  v[4] = 7;\n"
       "  printf(\"%d\\n\", v[4]);\n  free(v);\n  return 0;\n}\n",
       Verdict::kSanitizer},
      {"use after free", kPlainHeader, kSumCase,
       "#include <stdio.h>\n#include <stdlib.h>\nint main(void) {\n  int *v = malloc(sizeof *v);\n  free(v);\n"
       "  *v = 7;\n  printf(\"%d\\n\", *v);\n  return 0;\n}\n",
       Verdict::kSanitizer},
      {"signed overflow", kPlainHeader, kSumCase,
       "#include <limits.h>\n#include <stdio.h>\nint main(void) { volatile int a = INT_MAX; printf(\"%d\\n\", a + 1); "
       "return 0; }\n",
       Verdict::kSanitizer},
      {"leak where leaks count", kLeakHeader, kSumCase,
       "#include <stdio.h>\n#include <stdlib.h>\nint *p;\nint main(void) {\n  p = malloc(40);\n  p = 0;\n"
       "  puts(\"7\");\n  return 0;\n}\n",
       Verdict::kLeak},
      {"leak where leaks do not count", kPlainHeader, kSumCase,
       "#include <stdio.h>\n#include <stdlib.h>\nint *p;\nint main(void) { p = malloc(40); p = 0; puts(\"7\"); return 0; }\n",
       Verdict::kPassed},
      // The output is compared before the leak is looked at.
      {"leak and wrong output", kLeakHeader, kSumCase,
       "#include <stdio.h>\n#include <stdlib.h>\nint *p;\nint main(void) { p = malloc(40); p = 0; puts(\"8\"); return 0; }\n",
       Verdict::kWrongOutput},
      {"leak keeps the program's own status", kLeakHeader, "--- caso C\n--- estado\n4\n",
       "#include <stdlib.h>\nint *p;\nint main(void) { p = malloc(40); p = 0; return 4; }\n", Verdict::kLeak},
  });
}

TEST(CheckProgram, TheSanitizerReportKeepsTheLearnersLines) {
  const Checked c(kPlainHeader, kSumCase,
                  "#include <stdlib.h>\nint main(void) {\n  int *v = malloc(4 * sizeof *v);\n  v[4] = 7;\n  free(v);\n"
                  "  return 0;\n}\n");
  ASSERT_EQ(c.first().verdict, Verdict::kSanitizer);
  EXPECT_EQ(c.first().report_kind, "heap-buffer-overflow");
  std::string lines;
  // Joined into one text so that each search below works whichever report line holds the words,
  // and so that a failure prints the whole report.
  for (const std::string& l : c.first().report_lines) lines += l + "\n";
  // The 4 is the size of the int written to v[4].
  EXPECT_NE(lines.find("WRITE of size 4"), std::string::npos) << lines;
  EXPECT_NE(lines.find("en main, prueba.c:4"), std::string::npos) << lines;  // where it wrote
  EXPECT_NE(lines.find("en main, prueba.c:3"), std::string::npos) << lines;  // where it was allocated
  EXPECT_EQ(lines.find("0x"), std::string::npos) << lines;                   // no addresses
  // Both `trabajo` and `tmp` lie inside this folder, so one search covers the path of the source
  // and that of the temporary files.
  EXPECT_EQ(lines.find(c.dir.path()), std::string::npos) << lines;           // no folders
}

// Without a catalogue every diagnostic keeps gcc's own text, in Spanish where gcc has it.
TEST(CheckProgram, CompileErrorsAndWarningsInSpanish) {
  const Checked broken(kPlainHeader, kSumCase, "int main(void) { return x; }\n");
  EXPECT_EQ(broken.result.stage, CheckStage::kCompileError);
  ASSERT_FALSE(broken.result.diagnostics.empty()) << broken.result.compiler_messages;
  const practica::ShownDiagnostic& error = broken.result.diagnostics.front();
  EXPECT_EQ(error.diagnostic.line, 1);
  EXPECT_EQ(error.diagnostic.column, 25);
  EXPECT_EQ(error.diagnostic.message, "'x' undeclared (first use in this function)");
  EXPECT_NE(error.compiler_text.find("no se declaró"), std::string::npos) << error.compiler_text;
  EXPECT_EQ(broken.result.finding(), practica::FindingKind::kCompilacion);

  const Checked warned(kPlainHeader, kSumCase,
                       "#include <stdio.h>\nint main(void) { int sin_usar; int a, b; scanf(\"%d %d\", &a, &b); "
                       "printf(\"%d\\n\", a + b); return 0; }\n");
  EXPECT_EQ(warned.result.stage, CheckStage::kRan);
  EXPECT_TRUE(warned.result.all_passed());
  ASSERT_EQ(warned.result.diagnostics.size(), 1u) << warned.result.compiler_messages;
  EXPECT_EQ(warned.result.diagnostics[0].diagnostic.option, "-Wunused-variable");
  EXPECT_NE(warned.result.diagnostics[0].compiler_text.find("sin_usar"), std::string::npos);
  EXPECT_EQ(warned.result.diagnostics[0].source_line.rfind("int main(void) { int sin_usar;", 0), 0u);
}

// An escape character in the learner's line reaches the terminal as \x1B, as the
// program's own output does (it would change the window's title, or clear it).
TEST(CheckProgram, TheCompilersExcerptOfALineIsSafeToShow) {
  const Checked c(kPlainHeader, kSumCase, "int main(void) { char *t = \"\x1b]0;hola\x07\x1b[2J\"; return x; }\n");
  ASSERT_EQ(c.result.stage, CheckStage::kCompileError);
  ASSERT_FALSE(c.result.diagnostics.empty());
  ASSERT_NE(c.result.diagnostics[0].source_line.find('\x1b'), std::string::npos);  // the line as it is
  const std::string report = practica::check_report("PRUEBA", exercise_of(kPlainHeader, kSumCase), c.result, 1);
  EXPECT_EQ(report.find('\x1b'), std::string::npos) << report;
  EXPECT_EQ(report.find('\x07'), std::string::npos) << report;
  EXPECT_NE(report.find("\\x1B]0;hola\\x07\\x1B[2J"), std::string::npos) << report;
}

// What fails of the machine's is no compile error of the learner's: no temporary
// folder, a compiler that cannot run or that ends by a signal.
TEST(CheckProgram, TheMachinesFailuresAreToldApart) {
  ScratchDir bins;
  const std::string no_interpreter = bins.mkdir("sin-interprete");
  bins.write("sin-interprete/cc", "#!/no/existe\n", 0755);
  const std::string killed = bins.mkdir("matado");
  bins.script("matado/cc", "kill -9 $$");
  struct Row {
    const char* what;
    const char* tmpdir;  // nullptr: the scratch folder's own
    std::string path;
    const char* said;
  };
  const Row rows[] = {
      {"no temporary folder", "/no/existe", "", "no se puede crear una carpeta temporal en /no/existe: no existe"},
      {"a compiler that cannot run", nullptr, no_interpreter, "no se puede ejecutar el compilador"},
      {"a compiler killed", nullptr, killed, "el compilador terminó de golpe"},
  };
  for (const Row& row : rows) {
    ScratchDir dir;
    dir.write("trabajo/prueba.c", "int main(void) { return 0; }\n");
    const std::string tmp = row.tmpdir ? row.tmpdir : dir.mkdir("tmp");
    const ScopedEnv tmpdir("TMPDIR", tmp);
    const ScopedEnv path("PATH", row.path.empty() ? std::optional<std::string>() : std::optional<std::string>(row.path));
    const CheckResult result = practica::check_program(exercise_of(kPlainHeader, kSumCase), dir / "trabajo");
    EXPECT_EQ(result.stage, CheckStage::kMachineProblem) << row.what << "\n" << result.compiler_messages;
    EXPECT_NE(result.problem.find(row.said), std::string::npos) << row.what << ": " << result.problem;
    if (!row.tmpdir) {
      EXPECT_TRUE(std::filesystem::is_empty(tmp)) << row.what;
    }
  }
}

// The texts of a full disk, of no memory and of the compiler's own fault, in both
// languages the compiler may speak, are the machine's; the learner's lines never are.
TEST(CheckProgram, MachineFailuresInTheCompilersMessages) {
  const std::pair<const char*, const char*> rows[] = {
      {"suma.c:2:1: error fatal: error al escribir a /tmp/x/cc9RRxLF.s: No queda espacio en el dispositivo\n",
       "no queda espacio en el disco"},
      {"/usr/bin/ld: final link failed: No space left on device\n", "no queda espacio en el disco"},
      {"as: /tmp/x/ccA.o: Disk quota exceeded\n", "se ha llegado a la cuota de disco"},
      {"cc1: out of memory allocating 65536 bytes after a total of 1 bytes\n", "no queda memoria libre"},
      {"suma.c:3:1: error interno del compilador: Violación de segmento\n", "el compilador ha fallado"},
      {"suma.c:3:5: error: 'x' no se declaró aquí (no en una función)\n", ""},
      // The learner's line, as a diagnostic shows it.
      {"suma.c:1:35: error: expected ';'\n    1 | puts(\"No space left on device\")\n", ""},
  };
  for (const auto& [messages, said] : rows) {
    const std::string found = practica::machine_failure_in(messages);
    EXPECT_TRUE(*said ? found.rfind(said, 0) == 0 : found.empty()) << messages << found;
  }
}

TEST(CheckProgram, NoCompilerAlongPath) {
  ScratchDir empty;
  // Set before Checked is built and alive until the test ends, so the search for a compiler goes
  // through one empty folder. The program itself is valid, which keeps this apart from
  // kCompileError.
  ScopedEnv path("PATH", empty.path());
  const Checked c(kPlainHeader, kSumCase, "int main(void) { return 0; }\n");
  EXPECT_EQ(c.result.stage, CheckStage::kNoCompiler);
}

TEST(CheckProgram, CountsEveryCaseAndFindsTheFirstFailure) {
  // The program is wrong only when a is 2. Case A gives 1 + 1 = 2 and passes, B prints 5 where 4
  // is expected, and C gives 3 + 3 = 6 and passes. So two pass, the first failure is index 1
  // counting from 0, and the size of 3 shows that C is still run after B has failed.
  const Checked c(kPlainHeader,
                  "--- caso A\n--- entrada\n1 1\n--- salida\n2\n"
                  "--- caso B\n--- entrada\n2 2\n--- salida\n4\n"
                  "--- caso C\n--- entrada\n3 3\n--- salida\n6\n",
                  "#include <stdio.h>\nint main(void) { int a, b; scanf(\"%d %d\", &a, &b); "
                  "printf(\"%d\\n\", a == 2 ? 5 : a + b); return 0; }\n");
  ASSERT_EQ(c.result.cases.size(), 3u);
  EXPECT_EQ(c.result.passed(), 2);
  EXPECT_EQ(c.result.first_failure(), 1u);
  EXPECT_EQ(c.result.finding(), practica::FindingKind::kSalida);
}

// A program that forks without end: the children it gets, and how many were left running.
struct Forked {
  int children = -1;
  int left_running = -1;
};

// Checks the fork bomb in a workspace that anyone may use, as the user `uid` (this
// process's own, or another's when run as root): in a child process, for the change of
// user cannot be undone.
Forked fork_bomb_as(uid_t uid) {
  ScratchDir dir;
  chmod(dir.path().c_str(), 0755);
  dir.write("trabajo/prueba.c",
            "#include <stdio.h>\n#include <unistd.h>\nint main(void) {\n  int n = 0;\n  while (n < 1000) {\n"
            "    int p = fork();\n    if (p < 0) break;\n    if (p == 0) {\n      pause();\n      _exit(0);\n    }\n"
            "    n++;\n  }\n  printf(\"%d\\n\", n);\n  return 0;\n}\n");
  chmod((dir / "trabajo").c_str(), 0755);
  chmod(dir.mkdir("tmp").c_str(), 01777);
  int report[2];
  if (pipe(report) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    const gid_t gid = static_cast<gid_t>(uid);
    if (uid != geteuid() && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) _exit(1);
    setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    const CheckResult result =
        practica::check_program(exercise_of(kPlainHeader, "--- caso C\n--- estado\n0\n"), dir / "trabajo");
    Forked forked;
    if (result.stage == CheckStage::kRan) {
      forked.children = std::atoi(result.cases.at(0).outcome.output.c_str());
      forked.left_running = result.cases.at(0).outcome.left_running;
    }
    const ssize_t ignored = write(report[1], &forked, sizeof forked);
    (void)ignored;
    _exit(0);
  }
  close(report[1]);
  Forked forked;
  const ssize_t got = read(report[0], &forked, sizeof forked);
  close(report[0]);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp"));
  return got == static_cast<ssize_t>(sizeof forked) ? forked : Forked{};
}

// A fork bomb gets a few dozen processes, far from the user's own limit: a pids cgroup
// caps them where practica can make one, else the user's process limit (which binds
// every user but root) set a few dozen above what the user has running. Every one of
// them is ended with the case, and told.
TEST(CheckProgram, AProgramThatForksWithoutEndStopsAtItsProcessLimit) {
  std::vector<uid_t> users;
  if (geteuid() != 0 || practica::PidsGroup::make(1) != nullptr) users.push_back(geteuid());
  constexpr uid_t kNobody = 65534;
  if (geteuid() == 0) users.push_back(kNobody);  // root can try the user's limit as another user
  for (const uid_t uid : users) {
    const Forked forked = fork_bomb_as(uid);
    // Other tests' processes come and go meanwhile, and count with the user's.
    EXPECT_GE(forked.children, 1) << "user " << uid;
    EXPECT_LE(forked.children, 2 * practica::kProcessLimit) << "user " << uid;
    EXPECT_EQ(forked.left_running, forked.children) << "user " << uid;
  }
}

// The runner itself: a program's leftovers do not hold the run open, and are ended and told.
TEST(RunLimited, EndsWhenTheProgramEndsAndEndsWhatItLeftBehind) {
  ScratchDir dir;
  const std::string script = dir.script("deja", "sleep 30 &\necho $! > hijo\necho hecho\nexit 0");
  practica::RunRequest r;
  r.program = script;
  r.work_dir = dir.path();
  r.environment = platform::environment_with({});
  const auto start = std::chrono::steady_clock::now();
  const practica::RunOutcome out = practica::run_limited(r);
  // Not the 30 s of what it left behind.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(out.end, practica::RunEnd::kExited);
  EXPECT_EQ(out.output, "hecho\n");
  EXPECT_EQ(out.left_running, 1);
  EXPECT_NE(kill(std::stoi(dir.read("hijo")), 0), 0);  // gone, and reaped
}

// Without the address checker, a program's address space is capped; one that reaches
// the cap (and ends by the failed malloc's null pointer) is told as a memory problem.
TEST(RunLimited, AnAddressSpaceLimitStopsAProgramThatTakesMore) {
  ScratchDir dir;
  dir.write("memoria.c",
            "#include <string.h>\n#include <stdlib.h>\nint main(void) {\n  for (int i = 0; i < 128; i++) {\n"
            "    char *p = malloc(16 << 20);\n    memset(p, 1, 16 << 20);\n  }\n  return 0;\n}\n");
  practica::RunRequest cc;
  cc.program = *practica::find_compiler();
  cc.arguments = {"-O0", dir / "memoria.c", "-o", dir / "memoria"};
  cc.environment = platform::environment_with({});
  cc.time_limit_ms = 60000;
  ASSERT_EQ(practica::run_limited(cc).end, practica::RunEnd::kExited);
  practica::RunRequest r;
  r.program = dir / "memoria";
  r.environment = platform::environment_with({});
  r.address_space_limit_bytes = practica::kMemoryLimitMb * 1024L * 1024;
  const practica::RunOutcome out = practica::run_limited(r);
  EXPECT_EQ(out.end, practica::RunEnd::kSignalled);
  EXPECT_GE(out.peak_memory_kb, practica::kMemoryLimitMb * 1024L / 2);
  EXPECT_LE(out.peak_memory_kb, practica::kMemoryLimitMb * 1024L);
  EXPECT_EQ(practica::judge_case(exercise_of(kPlainHeader, kSumCase).cases[0], out, dir.path(), "memoria.c", false).verdict,
            Verdict::kMemoryLimit);
}

TEST(RunLimited, ReportsAProgramThatCannotStart) {
  ScratchDir dir;
  practica::RunRequest r;
  r.program = dir / "no-existe";
  r.environment = platform::environment_with({});
  const practica::RunOutcome out = practica::run_limited(r);
  EXPECT_EQ(out.end, practica::RunEnd::kNotStarted);
  EXPECT_EQ(out.start_errno, ENOENT);
}
