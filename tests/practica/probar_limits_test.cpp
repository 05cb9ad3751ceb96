// practica probar as an unlucky learner meets it: stopped mid-check, several at once, a full disk.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/patience.hpp"
#include "platform/system/environment.hpp"
#include "practica/progress.hpp"
#include "practica_run.hpp"
#include "support/scratch_dir.hpp"

using testing_support::fixture_course;
using testing_support::PracticaRun;
using testing_support::run_practica;
using testing_support::ScratchDir;

namespace {

bool says(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A learner's workspace and a temporary folder of the test's own, whose emptiness shows
// that practica cleaned up after itself.
struct ProbarTest : ::testing::Test {
  ScratchDir dir;
  std::string workspace = dir / "tizamar";
  std::string tmp = dir.mkdir("tmp");
  std::string progress = workspace + "/" + practica::kProgressFileName;

  void learner_writes(const std::string& source) { dir.write("tizamar/suma.c", source); }
  bool tmp_is_empty() const { return std::filesystem::is_empty(tmp); }
};

// practica started without waiting for it, as a learner's terminal starts it.
pid_t start_practica(const std::vector<std::string>& words, const std::vector<std::string>& settings) {
  std::vector<std::string> argv{"practica"};
  argv.insert(argv.end(), words.begin(), words.end());
  std::vector<std::string> env = platform::environment_with(settings);
  std::vector<char*> argv_p, env_p;
  for (std::string& a : argv) argv_p.push_back(a.data());
  for (std::string& e : env) env_p.push_back(e.data());
  argv_p.push_back(nullptr);
  env_p.push_back(nullptr);
  const std::string program = testing_support::bin_path("practica");
  const pid_t pid = fork();
  if (pid == 0) {
    const int null_fd = open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) dup2(null_fd, fd);
    execve(program.c_str(), argv_p.data(), env_p.data());
    _exit(127);
  }
  return pid;
}

// The status of a child once it ends; nullopt when it has not ended by the deadline (and
// then it is killed).
std::optional<int> wait_for_end(pid_t pid) {
  int status = 0;
  if (e2e::poll_until([&] { return waitpid(pid, &status, WNOHANG) == pid; })) return status;
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return std::nullopt;
}

bool process_exists(int pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

// Ctrl-C, a kill, or the terminal closed, while the learner's program runs for ever or
// while it compiles: the program, or the compiler, ends with practica, nothing is left
// in the temporary folder, nothing is counted, and practica ends by the signal.
TEST_F(ProbarTest, AStoppingSignalEndsTheProgramOrTheCompilerAndLeavesNothing) {
  const std::string marker = dir / "pid";
  // A compiler that never ends, first on the path: practica is stopped while compiling.
  dir.script("compilador-lento/cc", "echo $$ > '" + marker + "'\nexec sleep 600");
  struct Row {
    const char* what;
    bool while_compiling;
  };
  for (const Row phase : {Row{"while the program runs", false}, Row{"while compiling", true}}) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
      const std::string what = std::string(phase.what) + ", " + strsignal(sig);
      std::filesystem::remove(marker);
      learner_writes("#include <stdio.h>\n#include <unistd.h>\nint main(void) {\n  FILE *f = fopen(\"" + marker +
                     "\", \"w\");\n  fprintf(f, \"%d\\n\", (int)getpid());\n  fclose(f);\n  for (;;) pause();\n}\n");
      std::vector<std::string> settings{"TIZAMAR_CURSO=" + fixture_course(), "TIZAMAR_WORKSPACE=" + workspace,
                                        "TMPDIR=" + tmp};
      if (phase.while_compiling) settings.push_back("PATH=" + dir / "compilador-lento" + ":/usr/bin:/bin");
      const pid_t practica = start_practica({"probar", "SUMA"}, settings);
      // A check compiles with the sanitizers first.
      const std::optional<int> running = e2e::number_written(marker, 2 * e2e::kPatienceMs);
      ASSERT_TRUE(running) << what;
      kill(practica, sig);
      const std::optional<int> status = wait_for_end(practica);
      ASSERT_TRUE(status) << what << ": practica did not end";
      EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == sig) << what << ": status " << *status;
      EXPECT_FALSE(process_exists(*running)) << what;
      EXPECT_TRUE(tmp_is_empty()) << what;
      EXPECT_FALSE(std::filesystem::exists(progress)) << what;
    }
  }
}

// practica killed outright while its two compiles run side by side (the build and the
// optimised look): both supervisors hear it go away, and both compilers end.
TEST_F(ProbarTest, AKilledPracticaEndsBothCompilesThatRunAtOnce) {
  const std::string pids = dir / "pids";
  // The probe of the sanitizers compiles for real; the learner's file never ends compiling.
  dir.script("compiladores-lentos/cc", "case \"$*\" in *sonda.c*) exec /usr/bin/cc \"$@\";; esac\n"
                                       "echo $$ >> '" + pids + "'\nexec sleep 600");
  learner_writes("int main(void) { return 0; }\n");
  const pid_t practica = start_practica({"probar", "SUMA"}, {"TIZAMAR_CURSO=" + fixture_course(),
                                                             "TIZAMAR_WORKSPACE=" + workspace, "TMPDIR=" + tmp,
                                                             "PATH=" + dir / "compiladores-lentos" + ":/usr/bin:/bin"});
  std::vector<int> compilers;
  const bool both = e2e::poll_until([&] {
    compilers.clear();
    std::istringstream in(ScratchDir::read_file(pids));
    for (int pid = 0; in >> pid;) compilers.push_back(pid);
    return compilers.size() == 2;
  }, 2 * e2e::kPatienceMs);
  kill(practica, SIGKILL);
  waitpid(practica, nullptr, 0);
  ASSERT_TRUE(both) << "the two compiles did not start together";
  EXPECT_TRUE(e2e::poll_until([&] { return !process_exists(compilers[0]) && !process_exists(compilers[1]); }))
      << "a compiler outlived practica";
}

// Six checks of one exercise at once each count their failure.
TEST_F(ProbarTest, ChecksAtOnceEachCountTheirFailure) {
  constexpr int kAtOnce = 6, kRounds = 3;
  learner_writes("int main(void) { return 0; }\n");
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::thread> checks;
    for (int i = 0; i < kAtOnce; ++i)
      checks.emplace_back([&] {
        const PracticaRun r = run_practica({"probar", "SUMA"}, fixture_course(), workspace, {"TMPDIR=" + tmp});
        EXPECT_EQ(r.status, 1) << r.err;
      });
    for (std::thread& t : checks) t.join();
  }
  EXPECT_EQ(practica::Progress::load(progress).of("SUMA").failures, kAtOnce * kRounds);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(workspace), {}), 2);  // suma.c and .progreso
  EXPECT_TRUE(tmp_is_empty());
}

// A temporary folder on a full disk (a small file system of the test's own, in a mount
// namespace of its own) is the machine's problem: status 2, and nothing counted.
TEST_F(ProbarTest, AFullDiskIsTheMachinesProblemAndCountsNothing) {
  if (testing_support::run_process("/usr/bin/unshare", {"-rm", "true"}, "", 10000).exit_code != 0)
    GTEST_SKIP() << "no mount namespace can be made here";
  learner_writes(ScratchDir::read_file(fixture_course() + "/practicas/SUMA/solucion.c"));
  // Nothing free, and room for the sources but not for what the compiler writes.
  for (const int free_kb : {0, 40}) {
    practica::RunRequest r;
    r.program = "/usr/bin/unshare";
    r.arguments = {"-rm", "sh", "-c",
                   "mount -t tmpfs -o size=300k lleno \"$1\" && head -c $(((300 - $2) * 1024)) /dev/zero > \"$1/lleno\"; "
                   "shift 2; exec \"$@\"",
                   "sh", tmp, std::to_string(free_kb), testing_support::bin_path("practica"), "probar", "SUMA"};
    r.environment = platform::environment_with(
        {"TIZAMAR_CURSO=" + fixture_course(), "TIZAMAR_WORKSPACE=" + workspace, "TMPDIR=" + tmp});
    r.time_limit_ms = 120000;
    const practica::RunOutcome out = practica::run_limited(r);
    const int status = out.end == practica::RunEnd::kExited ? out.exit_code : -1;
    EXPECT_EQ(status, 2) << free_kb << " KB free\n" << out.output << out.errors;
    EXPECT_TRUE(says(out.errors, "un problema del ordenador, no de su programa")) << out.errors;
    EXPECT_TRUE(says(out.errors, ": no queda espacio en el disco.\n")) << out.errors;
    EXPECT_FALSE(says(out.output, "Corrija")) << out.output;
    EXPECT_FALSE(std::filesystem::exists(progress)) << free_kb << " KB free";
  }
}
