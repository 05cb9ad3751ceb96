// The - command and run_program_text with real child processes: flags, arguments, screen, status, errors.
#include <gtest/gtest.h>

#include "platform/system/environment.hpp"
#include "platform/text/cp437.hpp"
#include "player/interaction/errors.hpp"
#include "player/commands/programs.hpp"
#include "player/interaction/programs.hpp"
#include "testing/failing_allocations.hpp"
#include "support/scratch_dir.hpp"
#include "tests/player/watching_host.hpp"

using namespace cp437::literals;
using platform::key::kReturn;
using testing_support::ScopedCwd;
using testing_support::ScopedEnv;
using testing_support::ScratchDir;

namespace {

// The scratch folder is declared first because the two guards below are built from it; members go
// away in reverse order, so the folder outlives both. PATH holds just its bin subfolder, so script
// bodies get by with shell builtins such as printf, echo and kill.
struct RunTest : ::testing::Test, testing_support::WatchingPlayer {
  ScratchDir tmp;
  ScopedCwd cwd{tmp.path()};
  ScopedEnv path{"PATH", tmp / "bin"};

  // A program in the current directory that records its arguments, one a line.
  void recorder(const std::string& name, const std::string& tail = "exit 0") {
    // The quoted "$@" keeps an argument with odd characters whole. The redirection covers the
    // loop, so a run without arguments still leaves an empty file, and a new run replaces the old
    // record. The tail comes last and decides the exit status.
    tmp.script(name, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + (tmp / "args") + "\n" + tail);
  }
  std::vector<std::string> recorded_args() {
    std::vector<std::string> args;
    std::string all = tmp.read("args");
    // Each pass takes the text up to the next newline: "a\nb\n" gives a and b, an empty file gives
    // no words, and text after the last newline would be dropped.
    for (std::size_t start = 0, nl; (nl = all.find('\n', start)) != std::string::npos; start = nl + 1)
      args.push_back(all.substr(start, nl - start));
    return args;
  }
  // The tests read -1 as a command that came back normally and 1 as an error that ended the
  // lesson.
  int exit_code_of(const char* text) {
    return attempt([&] { player::cmd_run(player, text); });
  }
};

}  // namespace

TEST_F(RunTest, TheExitStatusReplacesTheAnswer) {
  struct Case {
    const char* body;
    const char* answer;
  };
  // Ordinary statuses come through unchanged up to 255. Death by a signal lies above that range,
  // 256 for INT and 512 for TERM, not the 130 and 143 a shell would report.
  for (const Case& c : {Case{"exit 0", "0"}, Case{"exit 3", "3"}, Case{"exit 255", "255"},
                        Case{"kill -INT $$", "256"}, Case{"kill -TERM $$", "512"}}) {
    tmp.script("prog", c.body);
    // Reset before each run, so an answer left by the previous case cannot pass for this one's.
    player.win().set_answer("#c");
    player::cmd_run(player, " prog");
    EXPECT_EQ(player.win().answer, c.answer) << c.body;
  }
}

TEST_F(RunTest, ArgumentsAreTheWordsBetweenSpacesAtMostTenAndA126CharacterTail) {
  recorder("prog");
  // The lengths sit around the limit. Each word counts with the space before it: 61 and 63 letters
  // make 62 + 64 = 126, which fits, and one more letter makes 127. The short "a" after that word
  // is dropped too, though 62 + 2 would fit.
  const std::string w60(60, 'x'), w61(61, 'y'), w63(63, 'z');
  struct Case {
    std::string text;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {" prog a  b   c ", {"a", "b", "c"}},
      {" prog\ta b", {}},  // only the space separates: "prog\ta" is the program's name
      {" prog 1 2 3 4 5 6 7 8 9 10 11 12", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {" prog " + w60 + " " + w63, {w60, w63}},             // 61 + 64 = 125 characters
      {" prog " + w61 + " " + w63, {w61, w63}},             // exactly 126
      {" prog " + w61 + " " + w63 + "X a", {w61}},          // 127: that one and those after it
      {" prog $HOME * ; |", {"$HOME", "*", ";", "|"}},       // no shell in between
  };
  // This script writes "ran" instead of its arguments, so the result tells it from prog being
  // started with a and b.
  tmp.script("prog\ta", "echo ran > " + (tmp / "args"));
  for (const Case& c : cases) {
    // A record left by the case before must not satisfy this one if nothing runs.
    std::remove((tmp / "args").c_str());
    player::cmd_run(player, c.text.c_str());
    if (c.text.find('\t') != std::string::npos) {
      EXPECT_EQ(tmp.read("args"), "ran\n");
      continue;
    }
    EXPECT_EQ(recorded_args(), c.args) << c.text;
  }
}

TEST_F(RunTest, ArgumentsGoOutAsUtf8) {
  recorder("prog");
  // A hex escape swallows every hex digit after it; the o and the blank end these two. A letter
  // from a to f there would change the code.
  player::cmd_run(player, " prog \xA4o\x82 caf\x82");  // ñoé café in CP437
  EXPECT_EQ(recorded_args(), (std::vector<std::string>{"ñoé", "café"}));
}

TEST_F(RunTest, FlagsClearTheScreenAndWaitForReturn) {
  tmp.script("prog", "exit 0");
  struct Case {
    const char* text;
    bool clear;
    bool wait;
  };
  const Case cases[] = {
      {" prog", false, false},      {" /c prog", true, false},   {" /r prog", false, true},
      {"  /cr   prog", true, true}, {" /c/r prog", true, true},  {" /xrc prog", true, true},
      {" /C /R prog", false, false},  // upper case is no flag; the word /R is then the program
  };
  for (const Case& c : cases) {
    host.handovers.clear();
    host.return_prompts.clear();
    paint_pattern();
    // The cursor starts away from both places checked below, (1,1) and (27,24), so neither can
    // match by chance.
    console.move_to(40, 10);
    // A key typed while the program runs, then a wrong key and Return for the wait.
    host.inner.push_key('x');
    // The later times keep y and Return out of the keys dropped when the program ends, so they
    // reach the wait.
    host.inner.push_key('y', host.inner.instant_clock().now_ms() + 100);
    host.inner.push_key(kReturn, host.inner.instant_clock().now_ms() + 200);
    const int bells = host.inner.bells();
    const int code = exit_code_of(c.text);
    if (std::string(c.text).find("/R") != std::string::npos) {
      EXPECT_EQ(code, 1) << c.text;  // "/R" is not found
      // The keys were queued up to 200 ms ahead, so the clock must pass them before the flush can
      // drop them; otherwise they would reach the next case.
      host.inner.instant_clock().advance_ms(1000);
      console.flush_keys();
      continue;
    }
    EXPECT_EQ(code, -1) << c.text;
    // This must be an ASSERT, because the first element is read next.
    ASSERT_EQ(host.handovers.size(), 1u) << c.text;
    const auto& h = host.handovers[0];
    if (c.clear) {
      EXPECT_EQ(h.screen.row_text(24), std::string(80, ' ')) << c.text;
      EXPECT_EQ(h.screen.at(1, 1), (platform::Cell{' ', 0x0F})) << c.text;
      EXPECT_EQ(h.screen.at(80, 25), (platform::Cell{' ', 0x0F})) << c.text;
      EXPECT_EQ(h.cursor.col, 1) << c.text;
      EXPECT_EQ(h.cursor.row, 1) << c.text;
    } else {
      // Index 2 of the row is column 3. The text has 24 visible characters and a blank, so the
      // cursor stands on column 27, over that blank.
      EXPECT_EQ(h.screen.row_text(24).substr(2, 25), "Un momento, por favor... ") << c.text;
      EXPECT_EQ(h.cursor.col, 3 + 24) << c.text;  // right behind the text
      EXPECT_EQ(h.cursor.row, 24) << c.text;
      EXPECT_EQ(h.screen.at(1, 1).ch, 'C') << c.text;  // the lesson screen stays under it
    }
    EXPECT_TRUE(h.cursor.visible) << c.text;
    if (c.wait) {
      ASSERT_EQ(host.return_prompts.size(), 1u) << c.text;
      EXPECT_EQ(host.return_prompts[0], "\n\r(pulse Return para continuar) ");
      EXPECT_EQ(host.inner.bells(), bells + 1) << c.text;  // the y; the x was typed during the run
    } else {
      EXPECT_TRUE(host.return_prompts.empty()) << c.text;
      EXPECT_EQ(host.inner.bells(), bells) << c.text;
    }
    host.inner.instant_clock().advance_ms(1000);
    console.flush_keys();
  }
}

// The cursor comes back to where the status text left it, as the run began.
TEST_F(RunTest, TheLessonScreenColoursAndCursorComeBackAndTypedKeysAreDropped) {
  tmp.script("prog", "exit 0");
  for (const char* text : {" prog", " /c prog", " /cr prog"}) {
    paint_pattern();
    const platform::Screen before = console.screen();
    console.set_attr(0x1E);
    console.move_to(17, 9);
    host.inner.push_keys({'a', 'b'});
    // Only the waiting case gets a Return; in the others it would stay queued and fail the last
    // check.
    if (std::string(text).find("/cr") != std::string::npos)
      host.inner.push_key(kReturn, host.inner.instant_clock().now_ms() + 10);
    player::cmd_run(player, text);
    EXPECT_EQ(console.screen(), before) << text;
    EXPECT_EQ(host.inner.shown(), before) << text;  // and shown again
    EXPECT_EQ(console.attr(), 0x1E) << text;
    EXPECT_EQ(console.col(), 3 + 24) << text;
    EXPECT_EQ(console.row(), 24) << text;
    EXPECT_FALSE(console.cursor_visible()) << text;
    EXPECT_FALSE(console.key_waiting()) << text;
    EXPECT_EQ(host.inner.keys_left(), 0u) << text;
  }
}

TEST_F(RunTest, ProgramsAreFoundAlongPathAndByTheNameRules) {
  // Each script has its own exit status, so the answer tells which file ran: " deep" must give 7
  // from bin, not 6 from sub.
  tmp.script("bin/onpath", "exit 4");
  tmp.script("here", "exit 5");
  tmp.script("sub/deep", "exit 6");
  tmp.script("bin/deep", "exit 7");
  struct Case {
    const char* text;
    const char* answer;
  };
  for (const Case& c : {Case{" onpath", "4"}, Case{" ONPATH.EXE", "4"}, Case{" Here.com", "5"},
                        Case{" sub/deep", "6"}, Case{" sub\\deep", "6"}, Case{" SUB\\DEEP", "6"}, Case{" deep", "7"}}) {
    player::cmd_run(player, c.text);
    EXPECT_EQ(player.win().answer, c.answer) << c.text;
  }
}

TEST_F(RunTest, TheExampleProgramsAreFoundWithoutAnyPathSetting) {
  ScopedEnv no_path("PATH", std::nullopt);
  testing_support::QuietStdout quiet;
  player::cmd_run(player, " M3 NOHAY");  // an unknown program name: m3 lists its programs
  EXPECT_EQ(player.win().answer, "1");
}

TEST_F(RunTest, FailuresAreReportedByTheirRealReasonOverTheRestoredScreen) {
  // The modes separate the causes: plain lacks the execute bit, while badinterp and garbage have
  // it and fail only when started. The system reports a missing interpreter like a missing file,
  // hence the same message.
  tmp.write("garbage", "\x01\x02 not a program\n", 0755);
  tmp.write("plain", "#!/bin/sh\n", 0644);
  tmp.write("badinterp", "#!/no/such/interpreter\n", 0755);
  tmp.script("bin/onpath", "exit 0");
  tmp.mkdir("folder");
  struct Case {
    const char* text;
    std::string message;
  };
  const Case cases[] = {
      {" nothere", " - Fichero no encontrado:"},
      {" folder", " - Fichero no encontrado:"},    // a directory is no program
      {" plain", " - Fichero no encontrado:"},     // nor a file that may not be run
      {" ./onpath", " - Fichero no encontrado:"},  // a directory part: not along PATH
      {" /r nothere", " - Fichero no encontrado:"},
      {" badinterp", " - Fichero no encontrado:"},  // its interpreter is missing
      {" garbage", " - No puedo ejecutar:"},
  };
  for (const Case& c : cases) {
    paint_pattern();
    const platform::Screen before = console.screen();
    host.handovers.clear();
    host.waits.clear();
    EXPECT_EQ(exit_code_of(c.text), 1) << c.text;
    EXPECT_EQ(error_message(), c.message) << c.text;
    // The screen is handed over even when the start fails, so it has to be restored before the
    // error window is drawn.
    EXPECT_EQ(host.handovers.size(), 1u) << c.text;
    EXPECT_TRUE(host.return_prompts.empty()) << c.text;  // a program that did not run is not waited for
    ASSERT_FALSE(host.waits.empty());
    for (int row : {1, 11, 18, 24, 25})  // the restored screen around the error window
      EXPECT_EQ(host.waits.back().screen.row_text(row), before.row_text(row)) << c.text << " row " << row;
  }
}

TEST_F(RunTest, NoProgramNameIsAParameterErrorAndNothingRuns) {
  // A tab counts as a blank around the flags, unlike between arguments.
  for (const char* text : {"", "   ", " /cr", " /cr   ", "\t/r\t"}) {
    EXPECT_EQ(exit_code_of(text), 1) << text;
    EXPECT_EQ(error_message(), " - Parámetros incorrectos:") << text;
    EXPECT_TRUE(host.handovers.empty()) << text;
  }
}

TEST_F(RunTest, NoMemoryForTheScreenCopyStopsBeforeTheScreenChanges) {
  tmp.script("prog", "exit 0");
  paint_pattern();
  const platform::Screen before = console.screen();
  {
    // The guard lives only in this block, so the checks after it can allocate again.
    const platform::FailingAllocations failing(0, 1);
    EXPECT_EQ(exit_code_of(" prog"), 1);
  }
  EXPECT_EQ(error_message(), " - No hay suficiente memoria:");
  EXPECT_TRUE(host.handovers.empty());
  EXPECT_EQ(host.waits.back().screen.row_text(24), before.row_text(24));  // no "Un momento" either
}

TEST_F(RunTest, TheCommandInterpreterGetsTheTextUnlessItIsTooLong) {
  const std::string out = tmp / "argv";
  // printf repeats its format for each value, so the record is the argument count, then each
  // argument, with a bar after each.
  ScopedEnv comspec("COMSPEC", tmp.script("interp", "printf '%s|' \"$#\" \"$@\" > " + out));
  const std::string t123(123, 'e'), t124(124, 'e');
  struct Case {
    std::string text;
    std::optional<std::string> recorded;  // nullopt: nothing ran
  };
  const Case cases[] = {
      {"  echo hola", "2|-c|  echo hola|"},  // the blanks stay
      {"", "0|"},                             // interactive use
      {t123, "2|-c|" + t123 + "|"},
      {t124, std::nullopt},
  };
  for (const Case& c : cases) {
    // The last case checks that the file is absent, so the earlier record has to go.
    std::remove(out.c_str());
    player::cmd_shell(player, c.text.c_str());
    if (c.recorded) EXPECT_EQ(ScratchDir::read_file(out), *c.recorded) << c.text.size();
    else EXPECT_FALSE(std::filesystem::exists(out)) << c.text.size();
  }
  // Three of the four cases run the interpreter; the 124-character text never gives the screen
  // away.
  EXPECT_EQ(host.reclaims, 3);
  EXPECT_TRUE(host.return_prompts.empty());
}
