// Checking tiny C programs end to end: compiling, each kind of finding, the limits, the clean-up.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "practica/check.hpp"
#include "practica/exercise.hpp"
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

// Checks `source` as prueba.c against one case, in a scratch workspace, with the
// temporary folder inside the scratch folder so that its removal can be seen.
struct Checked {
  // A member, not a local, so the scratch folders are still there when a test looks into `trabajo`
  // and `tmp` after the check.
  ScratchDir dir;
  CheckResult result;
  // Does the whole check on construction. ASSERT macros return from the enclosing function and
  // cannot be used in a constructor, so an exercise text that does not parse is reported by
  // throwing, which GoogleTest turns into a failure of that test.
  Checked(const std::string& header, const std::string& case_text, const std::string& source) {
    dir.write("trabajo/prueba.c", source);
    dir.mkdir("tmp");
    // Must come before check_program, which has to see the setting. It is a local, so it lasts no
    // longer than the constructor.
    ScopedEnv tmp("TMPDIR", dir / "tmp");
    const auto parsed = practica::parse_exercise(header + kBlocks + case_text);
    if (!parsed.exercise) throw std::runtime_error(parsed.error.message);
    result = practica::check_program(*parsed.exercise, dir / "trabajo");
  }
  // Throws when no case was run, so look at `result.stage` first, as check_rows does.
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
  // The loop reads a volatile so that the compiler cannot treat its condition as constant. Endless
  // output must end as kOutputLimit, neither as a timeout nor as a wrong answer. The last row
  // needs more than a redirected input: opening /dev/tty fails only when the process has no
  // controlling terminal at all.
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

TEST(CheckProgram, CompileErrorsAndWarningsInSpanish) {
  const Checked broken(kPlainHeader, kSumCase, "int main(void) { return x; }\n");
  EXPECT_EQ(broken.result.stage, CheckStage::kCompileError);
  EXPECT_NE(broken.result.compiler_messages.find("prueba.c:1"), std::string::npos) << broken.result.compiler_messages;
  EXPECT_NE(broken.result.compiler_messages.find("no se declaró"), std::string::npos) << broken.result.compiler_messages;
  EXPECT_EQ(broken.result.finding(), practica::FindingKind::kCompilacion);

  // The unused variable gives a warning but does not stop the build: the program runs and passes,
  // and the messages must still be kept in the result.
  const Checked warned(kPlainHeader, kSumCase,
                       "#include <stdio.h>\nint main(void) { int sin_usar; int a, b; scanf(\"%d %d\", &a, &b); "
                       "printf(\"%d\\n\", a + b); return 0; }\n");
  EXPECT_EQ(warned.result.stage, CheckStage::kRan);
  EXPECT_TRUE(warned.result.all_passed());
  EXPECT_NE(warned.result.compiler_messages.find("sin_usar"), std::string::npos);
  EXPECT_NE(warned.result.compiler_messages.find("aviso"), std::string::npos) << warned.result.compiler_messages;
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

// The runner itself: a program's leftovers do not hold the run open, and are killed.
TEST(RunLimited, EndsWhenTheProgramEndsAndKillsWhatItLeftBehind) {
  ScratchDir dir;
  // The sleep inherits the script's standard output and keeps it open after the script exits, so a
  // runner that read until end of file would wait the full 30 seconds. `$!` is the pid of the
  // sleep, left in `hijo` for the test to look up.
  const std::string script = dir.script("deja", "sleep 30 &\necho $! > hijo\necho hecho\nexit 0");
  practica::RunRequest r;
  r.program = script;
  // The script writes `hijo` by a relative name, so this must be the folder that dir.read looks in
  // below.
  r.work_dir = dir.path();
  r.environment = practica::environment_with({});
  const auto start = std::chrono::steady_clock::now();
  const practica::RunOutcome out = practica::run_limited(r);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(out.end, practica::RunEnd::kExited);
  EXPECT_EQ(out.output, "hecho\n");
  // Far below the 30 seconds of the sleep, so the run cannot have waited for it.
  EXPECT_LT(elapsed, std::chrono::milliseconds(1500));
  const int child = std::stoi(dir.read("hijo"));
  // SIGKILL has been sent; the process is gone or a zombie within moments.
  bool gone = false;
  // At most 100 looks 10 ms apart, about one second, since the kill takes effect a little after it
  // is sent.
  for (int i = 0; i < 100 && !gone; ++i) {
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string pid, comm, state;
    // If the process is gone the file does not open, the reads fail and that counts as gone. Z is
    // a zombie, dead but not yet collected by its parent, and X is dead. Splitting at blanks works
    // because the command name, `(sleep)`, has none.
    gone = !(stat >> pid >> comm >> state) || state == "Z" || state == "X";
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone);
}

TEST(RunLimited, ReportsAProgramThatCannotStart) {
  ScratchDir dir;
  practica::RunRequest r;
  r.program = dir / "no-existe";
  r.environment = practica::environment_with({});
  const practica::RunOutcome out = practica::run_limited(r);
  EXPECT_EQ(out.end, practica::RunEnd::kNotStarted);
  // The errno tells a program that is not there from one that started and then failed by itself.
  EXPECT_EQ(out.start_errno, ENOENT);
}
