// The gdb runner: the program run under gdb exactly as asked, the script's findings back, and each way it fails told apart.
#include "practica/gdb_runner.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "practica/check.hpp"
#include "practica/runner.hpp"
#include "support/scratch_dir.hpp"

using practica::GdbEnd;
using practica::GdbRequest;
using practica::GdbResult;
using testing_support::ScopedEnv;
using testing_support::ScratchDir;

namespace gdb_runner_test {

// Writes what it was given, one item a line: its arguments, its folder, its input, its
// environment; then ends as its first argument says.
constexpr const char* kEcho = R"(#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
extern char **environ;
int main(int argc, char *argv[]) {
  char dir[4096];
  for (int i = 1; i < argc; i++) printf("argumento:%s\n", argv[i]);
  if (getcwd(dir, sizeof dir)) printf("carpeta:%s\n", dir);
  for (int c; (c = getchar()) != EOF;) putchar(c);
  for (char **e = environ; *e; e++) printf("entorno:%s\n", *e);
  fflush(stdout);
  if (argc > 1 && strcmp(argv[1], "falla") == 0) raise(SIGSEGV);
  return 3;
}
)";

// Runs the program once and hands back how it stopped together with the settings the script
// received. The tests read these as "stop" and "settings" in the findings.
constexpr const char* kRunAndTell = "practica_write({'stop': practica_run(), 'settings': practica_settings})\n";

// GoogleTest makes a new fixture for each test, so each one has its own scratch folder and
// compiles its own copy of the echo program. The tests start from the complete request built here
// and change the one field they are about.
struct GdbRunnerTest : ::testing::Test {
  ScratchDir dir;
  // Built from dir, so it must be declared after it: members are initialised in the order of
  // declaration.
  std::string program = dir / "eco";
  // An ASSERT that fails here keeps the test body from running, so no test goes on without a
  // compiled program.
  void SetUp() override {
    const std::string source = dir.write("eco.c", kEcho);
    practica::RunRequest cc;
    cc.program = practica::find_compiler().value_or("/usr/bin/cc");
    cc.arguments = {"-g", source, "-o", program};
    // The compiler gets this environment and needs PATH to find the assembler and the linker.
    cc.environment = {"PATH=/usr/bin:/bin"};
    ASSERT_EQ(practica::run_limited(cc).exit_code, 0);
    dir.mkdir("carpeta");
    dir.mkdir("temporal");
  }
  // Each call writes the input file again with the same text, so it can be called more than once
  // in a test.
  GdbRequest request(const std::vector<std::string>& arguments) const {
    GdbRequest r;
    r.script = kRunAndTell;
    r.settings_json = R"({"fuente": "eco.c"})";
    r.program = program;
    r.arguments = arguments;
    r.work_dir = dir / "carpeta";
    r.input_path = dir.write("entrada", "línea de entrada\n");
    r.output_path = dir / "salida";
    // These are values that the way to the program could alter: repeated and trailing blanks,
    // LINES, which gdb sets for the program it runs, and SHELL, which tells gdb what shell to
    // start it with.
    r.environment = {"PATH=/usr/bin:/bin", "UNO=1", "CON_BLANCOS=  dos  espacios ", "SHELL=/usr/bin/fish",
                     "LINES=7"};
    r.temp_dir = dir / "temporal";
    r.process_limit = 16;
    return r;
  }
  // A gdb of the test's own, first along PATH.
  std::string fake_gdb(const std::string& body) const {
    // Gives back the folder and not the script, because the caller puts it in front of PATH.
    dir.script("falso/gdb", body);
    return dir / "falso";
  }
};

TEST_F(GdbRunnerTest, TheProgramRunsAsAskedAndTheScriptsFindingsComeBack) {
  // A shell would change each of these if it were not quoted: split at the blanks, open a quote,
  // expand $HOME and *, take <no> as a redirection, and drop the empty one.
  const std::vector<std::string> arguments = {"con blancos", "com'illa", "$HOME", "*", "<no>", ""};
  const GdbResult result = practica::run_under_gdb(request(arguments));
  ASSERT_EQ(result.end, GdbEnd::kFindings) << result.detail;
  const auto findings = nlohmann::json::parse(result.findings);
  // 3 is what the echo program returns when its first argument is not "falla".
  EXPECT_EQ(findings["stop"], nlohmann::json({{"exited", 3}})) << result.findings;
  EXPECT_EQ(findings["settings"]["fuente"], "eco.c");

  // Put together in the order the echo program writes: arguments, folder, input. The environment
  // comes last and is compared apart, as its order is not fixed.
  std::string expected;
  for (const std::string& a : arguments) expected += "argumento:" + a + "\n";
  expected += "carpeta:" + dir / "carpeta" + "\n";
  expected += "línea de entrada\n";
  const std::string output = dir.read("salida");
  ASSERT_EQ(output.substr(0, expected.size()), expected) << output;
  // Its environment is the one asked for, whatever gdb and the shell that starts it add
  // or change, but for the folder that the shell names.
  std::vector<std::string> environment;
  for (std::size_t at = expected.size(); at < output.size();) {
    const std::size_t end = output.find('\n', at);
    const std::string line = output.substr(at, end - at);
    // The prefix "entorno:" has 8 characters; what is left is the NAME=value pair as it was asked
    // for.
    if (line.rfind("entorno:PWD=", 0) != 0) environment.push_back(line.substr(8));
    at = end + 1;
  }
  std::sort(environment.begin(), environment.end());
  std::vector<std::string> asked = request({}).environment;
  std::sort(asked.begin(), asked.end());
  // With both lists sorted, a variable that was added, lost or changed makes them differ.
  EXPECT_EQ(environment, asked) << output;
}

// The echo program raises SIGSEGV on itself when its first argument is "falla", after flushing its
// output.
TEST_F(GdbRunnerTest, AStopBySignalIsNamed) {
  const GdbResult result = practica::run_under_gdb(request({"falla"}));
  ASSERT_EQ(result.end, GdbEnd::kFindings) << result.detail;
  EXPECT_EQ(nlohmann::json::parse(result.findings)["stop"], nlohmann::json({{"signal", "SIGSEGV"}}));
}

TEST_F(GdbRunnerTest, EachFailureIsToldApart) {
  struct Row {
    const char* what;
    const char* fake;  // the body of a gdb of the test's; nullptr: the real one
    const char* script;
    GdbEnd end;
  };
  // The first three rows put a shell script in gdb's place to produce an ending at will. The last
  // two use the real gdb with a script that goes wrong, so the failure comes from inside.
  const Row rows[] = {
      {"ptrace refused, as gdb says it", "echo 'warning: Could not trace the inferior process.' >&2\n"
                                         "echo 'warning: ptrace: Operation not permitted' >&2\nexit 1",
       kRunAndTell, GdbEnd::kTraceRefused},
      {"gdb ends without findings", "echo 'Segmentation fault' >&2\nexit 139", kRunAndTell, GdbEnd::kFailed},
      {"gdb ends by a signal", "kill -SEGV $$", kRunAndTell, GdbEnd::kFailed},
      {"the script fails", nullptr, "raise RuntimeError('sin hallazgos')\n", GdbEnd::kFailed},
      {"the findings are not JSON", nullptr, "open(_practica['findings'], 'w').write('{no')\n", GdbEnd::kFailed},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The first gdb along PATH is the one that counts, so the folder of the fake goes before the
    // system's.
    const std::string path = row.fake ? fake_gdb(row.fake) + ":/usr/bin:/bin" : "/usr/bin:/bin";
    const ScopedEnv env("PATH", path);
    GdbRequest r = request({});
    r.script = row.script;
    const GdbResult result = practica::run_under_gdb(r);
    EXPECT_EQ(result.end, row.end) << result.detail;
    // A plain failure has to carry some explanation; for a refused trace the kind of ending is
    // enough here.
    if (row.end == GdbEnd::kFailed) {
      EXPECT_FALSE(result.detail.empty());
    }
  }
}

TEST_F(GdbRunnerTest, NoGdbAlongPath) {
  // PATH is a single empty folder, so there is no gdb to find.
  const ScopedEnv env("PATH", dir.mkdir("vacio"));
  EXPECT_EQ(practica::run_under_gdb(request({})).end, GdbEnd::kNoDebugger);
}

TEST_F(GdbRunnerTest, AGdbThatDoesNotEndIsEndedAtTheTimeLimit) {
  // With exec, sleep takes the place of the shell, so the process to be ended is the sleeping one
  // itself.
  const ScopedEnv env("PATH", fake_gdb("exec sleep 600") + ":/usr/bin:/bin");
  GdbRequest r = request({});
  r.time_limit_ms = 100;
  EXPECT_EQ(practica::run_under_gdb(r).end, GdbEnd::kTimedOut);
}

TEST_F(GdbRunnerTest, SettingsThatAreNotJsonAreRefusedBeforeGdbStarts) {
  GdbRequest r = request({});
  r.settings_json = "{no";
  const GdbResult result = practica::run_under_gdb(r);
  EXPECT_EQ(result.end, GdbEnd::kFailed);
  // The output file not being there shows that the run never got as far as the program.
  EXPECT_FALSE(std::filesystem::exists(dir / "salida"));
}

}  // namespace gdb_runner_test
