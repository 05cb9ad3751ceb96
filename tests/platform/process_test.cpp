// Finding programs, starting them without a shell, their exit status and the command interpreter.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include <cerrno>

#include "platform/system/process.hpp"
#include "platform/terminal/tty.hpp"
#include "player/interaction/programs.hpp"
#include "support/scratch_dir.hpp"

using platform::ChildResult;
using platform::SearchPlaces;
using platform::StartError;
using testing_support::QuietStdout;
using testing_support::ScopedEnv;
using testing_support::ScratchDir;

namespace {

// cwd/ and path/ hold programs and look-alikes; examples/ stands for the example programs.
struct SearchTest : ::testing::Test {
  ScratchDir tmp;
  SearchPlaces places;

  void SetUp() override {
    for (const char* name : {"cwd/prog", "cwd/both", "cwd/Dup", "cwd/dUp", "cwd/sub/inner", "cwd/sub/twice.exe",
                             "cwd/sub/twice", "path/onpath", "path/both", "path/tool", "path/TOOL.COM",
                             "examples/m3", "examples/onpath", "own/tizamar", "own/m3", "cwd/GAME.EXE",
                             "cwd/pair.com", "cwd/PAIR.EXE", "path/later.exe"})
      tmp.script(name, "exit 0");
    tmp.write("cwd/data.txt", "text", 0644);
    tmp.write("cwd/noexec", "#!/bin/sh\n", 0644);
    tmp.mkdir("cwd/tool");  // a directory is no program
    places.current_dir = tmp / "cwd";
    places.path_dirs = {tmp / "nowhere", tmp / "path"};
    places.program_dirs = {tmp / "examples", tmp / "own"};
  }
};

}  // namespace

TEST_F(SearchTest, FindsProgramsInOrderWithTheNameRules) {
  struct Case {
    const char* name;
    const char* expected;  // relative to the scratch directory; nullptr: not found
  };
  const Case cases[] = {
      {"prog", "cwd/prog"},
      {"PROG", "cwd/prog"},                // letters match without regard to case
      {"Prog.EXE", "cwd/prog"},            // .EXE and .COM may be left off
      {"prog.com", "cwd/prog"},
      {"prog.txt", nullptr},               // other extensions are part of the name
      {"data.txt", nullptr},               // not executable
      {"noexec", nullptr},
      {"both", "cwd/both"},                // the current directory comes first
      {"onpath", "path/onpath"},           // then PATH, before the examples
      {"tool", "path/tool"},               // the directory tool in cwd is passed over
      {"TOOL.COM", "path/TOOL.COM"},       // the name as written before the shortened one
      {"m3", "examples/m3"},               // last, the example programs
      {"M3", "examples/m3"},               // before the player's own folder
      {"TIZAMAR", "own/tizamar"},          // the player's own folder is the last place
      {"DUP", "cwd/Dup"},                  // several case matches: the first in byte order
      {"sub/inner", "cwd/sub/inner"},      // a directory part: there only
      {"sub\\inner", "cwd/sub/inner"},     // DOS separators
      {"A:sub\\inner", "cwd/sub/inner"},   // a drive prefix is dropped
      {"SUB\\INNER", "cwd/sub/inner"},     // the directory part matched without regard to case
      {"sub/twice.exe", "cwd/sub/twice.exe"},
      {"./onpath", nullptr},               // a directory part is not searched along PATH
      {"sub/", nullptr},
      {"", nullptr},
      {"game", "cwd/GAME.EXE"},            // a name without extension: then .COM, then .EXE
      {"GAME.EXE", "cwd/GAME.EXE"},
      {"pair", "cwd/pair.com"},            // .COM before .EXE
      {"later", "path/later.exe"},
      {"sub/twice", "cwd/sub/twice"},
      {"game.com", nullptr},               // a written extension is not swapped for another
  };
  for (const Case& c : cases) {
    const auto found = platform::find_program(c.name, places);
    if (c.expected == nullptr) {
      EXPECT_FALSE(found.has_value()) << c.name << " found " << found.value_or("");
    } else {
      ASSERT_TRUE(found.has_value()) << c.name;
      EXPECT_EQ(std::filesystem::canonical(*found), std::filesystem::canonical(tmp / c.expected)) << c.name;
    }
  }
}

TEST_F(SearchTest, AbsoluteNamesAndEmptyPathEntries) {
  EXPECT_EQ(platform::find_program(tmp / "path/onpath", places), tmp / "path/onpath");
  // An empty PATH entry is the current directory, which is the one given in the places.
  places.path_dirs = platform::split_path_variable(":" + tmp / "path");
  ASSERT_EQ(places.path_dirs.size(), 2u);
  EXPECT_EQ(places.path_dirs[0], ".");
  EXPECT_EQ(std::filesystem::canonical(*platform::find_program("prog", places)),
            std::filesystem::canonical(tmp / "cwd/prog"));
}

TEST(PathVariable, SplitsAtColonsWithEmptyEntriesAsTheCurrentDirectory) {
  using V = std::vector<std::string>;
  EXPECT_EQ(platform::split_path_variable("/a:/b"), (V{"/a", "/b"}));
  EXPECT_EQ(platform::split_path_variable("/a::/b:"), (V{"/a", ".", "/b", "."}));
  EXPECT_EQ(platform::split_path_variable(""), (V{"."}));
}

TEST(ExamplesDir, TheRunningProgramsOwnDirectoryThenTheInstalledOne) {
  ScratchDir tmp;
  tmp.script("build/bin/m3", "exit 0");
  tmp.mkdir("installed/bin");
  tmp.script("moved/libexec/tizamar/r1", "exit 0");
  tmp.mkdir("moved/bin");
  // As the package installs them: practica beside the player, the examples apart.
  tmp.script("usr/bin/practica", "exit 0");
  tmp.script("usr/libexec/tizamar/m3", "exit 0");
  const std::string installed = "/opt/x/libexec/tizamar", from_bin = "../libexec/tizamar";
  EXPECT_EQ(player::examples_dir(tmp / "build/bin", from_bin, installed), tmp / "build/bin");
  EXPECT_EQ(player::examples_dir(tmp / "installed/bin", from_bin, installed), installed);
  EXPECT_EQ(std::filesystem::canonical(player::examples_dir(tmp / "usr/bin", from_bin, installed)),
            std::filesystem::canonical(tmp / "usr/libexec/tizamar"));
  // A copy installed elsewhere than it was built for finds them beside itself.
  EXPECT_EQ(std::filesystem::canonical(player::examples_dir(tmp / "moved/bin", from_bin, installed)),
            std::filesystem::canonical(tmp / "moved/libexec/tizamar"));
  // The tests run from the build tree, beside m3, r1 and r2.
  EXPECT_EQ(std::filesystem::canonical(player::examples_dir()), std::filesystem::canonical(TIZAMAR_BIN_DIR));
}

TEST(RunProgram, TheExampleProgramsAreFoundWithoutAnyPath) {
  ScratchDir tmp;
  SearchPlaces places;
  places.current_dir = tmp.path();
  places.program_dirs = {player::examples_dir()};
  QuietStdout quiet;
  // m3 with a program name it does not know lists its programs and ends with 1.
  const ChildResult r = platform::run_utf8_program("M3", {"NOHAY"}, places);
  EXPECT_TRUE(r.ran());
  EXPECT_EQ(r.status, 1);
}

TEST(RunFile, ExitStatusIsTheCodePlus256TimesHowItEnded) {
  ScratchDir tmp;
  struct Case {
    const char* body;
    int status;
  };
  const Case cases[] = {
      {"exit 0", 0},
      {"exit 3", 3},
      {"exit 255", 255},
      {"kill -INT $$", 256},  // Ctrl-C
      {"kill -TERM $$", 512},
      {"kill -KILL $$", 512},
      {"kill -STOP $$; exit 4", 4},  // stopped from outside: set going again
  };
  for (const Case& c : cases) {
    const std::string prog = tmp.script("child", c.body);
    const ChildResult r = platform::run_file(prog, "child", {});
    EXPECT_TRUE(r.ran()) << c.body;
    EXPECT_EQ(r.status, c.status) << c.body;
  }
}

TEST(RunFile, ArgumentsArriveAsTheyAreWithoutAShell) {
  ScratchDir tmp;
  const std::string out = tmp / "args";
  const std::string prog = tmp.script("child", "printf '%s|' \"$0\" \"$@\" > " + out);
  const ChildResult r = platform::run_file(prog, "NAME", {"a b", "$HOME", "*", ";", "x>y", ""});
  ASSERT_TRUE(r.ran());
  EXPECT_EQ(ScratchDir::read_file(out), prog + "|a b|$HOME|*|;|x>y||");
}

TEST(RunFile, StartFailuresCarryTheirRealReason) {
  ScratchDir tmp;
  struct Case {
    std::string path;
    StartError error;
    int error_number;
  };
  const Case cases[] = {
      {tmp.write("garbage", "\x01\x02\x03 not a program\n", 0755), StartError::kOther, ENOEXEC},
      {tmp.write("badinterp", "#!/nonexistent/interpreter\n", 0755), StartError::kNotFound, ENOENT},
      {tmp.write("locked", "#!/bin/sh\n", 0644), StartError::kOther, EACCES},
      {tmp / "missing", StartError::kNotFound, ENOENT},
  };
  for (const Case& c : cases) {
    const ChildResult r = platform::run_file(c.path, "x", {});
    EXPECT_EQ(r.error, c.error) << c.path;
    EXPECT_EQ(r.error_number, c.error_number) << c.path;
  }
  EXPECT_EQ(platform::run_utf8_program("surely-no-such-program-here", {}, platform::search_places({})).error, StartError::kNotFound);
}

TEST(RunFile, TheErrnoOfAFailedStartGivesItsReason) {
  struct Case {
    int error_number;
    StartError error;
  };
  for (const Case c : {Case{ENOENT, StartError::kNotFound}, Case{ENOMEM, StartError::kNoMemory},
                       Case{EAGAIN, StartError::kNoMemory}, Case{E2BIG, StartError::kOther},
                       Case{EACCES, StartError::kOther}})
    EXPECT_EQ(platform::start_error_from_errno(c.error_number), c.error) << c.error_number;
}

TEST(RunFile, ThePlayerIgnoresCtrlCWhileTheChildRunsAndTheChildDoesNot) {
  ScratchDir tmp;
  // The player's own dispositions are the child's defaults, and come back afterwards.
  struct sigaction ignore {}, before {}, after {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGUSR1, &ignore, &before);
  struct sigaction int_before {}, int_after {};
  sigaction(SIGINT, nullptr, &int_before);

  const ChildResult hit_parent = platform::run_file(tmp.script("a", "kill -INT $PPID; exit 7"), "a", {});
  EXPECT_EQ(hit_parent.status, 7);  // still here to see it
  const ChildResult usr1 = platform::run_file(tmp.script("b", "kill -USR1 $$; exit 0"), "b", {});
  EXPECT_EQ(usr1.status, 512);

  sigaction(SIGUSR1, &before, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
  sigaction(SIGINT, nullptr, &int_after);
  EXPECT_EQ(int_after.sa_handler, int_before.sa_handler);
}

TEST(CommandInterpreter, ComspecThenShellThenBinSh) {
  ScopedEnv comspec("COMSPEC", std::nullopt);
  {
    ScopedEnv shell("SHELL", std::nullopt);
    EXPECT_EQ(platform::command_interpreter(), "/bin/sh");
  }
  {
    ScopedEnv shell("SHELL", "/bin/bash");
    EXPECT_EQ(platform::command_interpreter(), "/bin/bash");
    ScopedEnv empty("COMSPEC", "");
    EXPECT_EQ(platform::command_interpreter(), "/bin/bash");
    ScopedEnv set("COMSPEC", "/usr/bin/env");
    EXPECT_EQ(platform::command_interpreter(), "/usr/bin/env");
  }
}

TEST(CommandInterpreter, GetsTheSwitchAndTheTextOrNothingForInteractiveUse) {
  ScratchDir tmp;
  const std::string out = tmp / "argv";
  const std::string interp = tmp.script("interp", "printf '%s|' \"$#\" \"$@\" > " + out + "; exit 5");
  ScopedEnv comspec("COMSPEC", interp);

  ChildResult r = platform::run_utf8_command_interpreter("  echo ñ > f");
  ASSERT_TRUE(r.ran());
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(ScratchDir::read_file(out), "2|-c|  echo ñ > f|");

  r = platform::run_utf8_command_interpreter("");
  ASSERT_TRUE(r.ran());
  EXPECT_EQ(ScratchDir::read_file(out), "0|");
}

TEST(CommandInterpreter, ARealShellRunsTheCommandAndAMissingOneRunsNothing) {
  ScratchDir tmp;
  {
    ScopedEnv comspec("COMSPEC", "sh");  // a bare name is looked for along PATH
    const ChildResult r = platform::run_utf8_command_interpreter("echo hola > " + (tmp / "out"));
    ASSERT_TRUE(r.ran());
    EXPECT_EQ(tmp.read("out"), "hola\n");
  }
  ScopedEnv comspec("COMSPEC", tmp / "no-such-shell");
  EXPECT_EQ(platform::run_utf8_command_interpreter("echo x").error, StartError::kNotFound);
}

namespace {

// True once the process is gone or a zombie: it runs no more.
bool process_ended(pid_t pid) {
  const std::string stat = ScratchDir::read_file("/proc/" + std::to_string(pid) + "/stat");
  if (stat.empty()) return true;
  const std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && (stat[close + 2] == 'Z' || stat[close + 2] == 'X');
}

bool ends_within(pid_t pid, int ms) {
  for (int waited = 0; waited < ms; waited += 20) {
    if (process_ended(pid)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return process_ended(pid);
}

// A stand-in for the player: a process that has taken a terminal (here /dev/null)
// and waits for a child, which writes its process id and then runs `child_body`.
// Gives the player's and the child's process ids.
std::pair<pid_t, pid_t> player_with_child(const ScratchDir& tmp, const std::string& child_body) {
  const std::string pid_file = tmp / "child.pid";
  const std::string prog = tmp.script("child", "echo $$ > " + pid_file + ".new; mv " + pid_file + ".new " + pid_file +
                                                   "; " + child_body);
  const pid_t player = fork();
  if (player == 0) {
    const int null_fd = open("/dev/null", O_RDWR);
    platform::tty::take(null_fd, null_fd, platform::tty::KeySignals::kAsKeys);
    platform::run_file(prog, "child", {});
    _exit(0);
  }
  pid_t child = 0;
  for (int waited = 0; waited < 30000 && child == 0; waited += 10) {
    child = std::atoi(ScratchDir::read_file(pid_file).c_str());
    if (child == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {player, child};
}

}  // namespace

TEST(RunFile, ASignalThatEndsThePlayerEndsItsChildFirst) {
  struct Case {
    const char* name;
    int signal;
    const char* child_body;  // how the child meets it
  };
  const Case cases[] = {
      {"SIGTERM", SIGTERM, "exec sleep 300"},
      {"SIGHUP", SIGHUP, "exec sleep 300"},
      {"SIGTERM, the child ignoring it", SIGTERM, "trap '' TERM; exec sleep 300"},
      {"SIGKILL: nothing to catch", SIGKILL, "exec sleep 300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir tmp;
    const auto [player, child] = player_with_child(tmp, c.child_body);
    ASSERT_GT(child, 0);
    ASSERT_EQ(kill(player, c.signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(player, &status, 0), player);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    EXPECT_TRUE(ends_within(child, 30000));
    kill(child, SIGKILL);  // in case it did not
  }
}

TEST(RunFile, TheChildInheritsNoDescriptorOfTheTakenTerminal) {
  ScratchDir tmp;
  const pid_t player = fork();
  if (player == 0) {
    // What this process has open for its children anyway (from whoever started the tests).
    std::string inherited;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      const int fd = std::atoi(entry.path().filename().c_str());
      const int flags = fcntl(fd, F_GETFD);
      if (flags >= 0 && !(flags & FD_CLOEXEC)) inherited += std::to_string(fd) + "\n";
    }
    tmp.write("inherited", inherited);
    const int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
    platform::tty::take(null_fd, null_fd, platform::tty::KeySignals::kAsKeys);
    platform::run_file(tmp.script("child", "ls /proc/$$/fd > " + (tmp / "fds")), "child", {});
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(player, &status, 0), player);
  const auto numbers = [](const std::string& text) {
    std::set<int> found;
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t end = std::min(text.find('\n', i), text.size());
      if (end > i) found.insert(std::atoi(text.substr(i, end - i).c_str()));
      i = end + 1;
    }
    return found;
  };
  const std::set<int> inherited = numbers(tmp.read("inherited"));
  // The shell's own descriptors (10 and up) aside, only what the player had anyway.
  for (int fd : numbers(tmp.read("fds")))
    EXPECT_TRUE(fd >= 10 || inherited.count(fd) == 1) << "descriptor " << fd;
}
