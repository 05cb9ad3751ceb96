// The main sequence: memory check, the command line's words, the display kind, console set-up, exit codes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/host/memory_host.hpp"
#include "platform/system/environment.hpp"
#include "platform/text/cp437.hpp"
#include "player/run/startup.hpp"
#include "support/headless_player.hpp"
#include "support/test_services.hpp"

using namespace cp437::literals;
using testing_support::ScratchDir;

namespace {

// A lesson that shows the display's mode letter (from the answer buffer) in a window, then waits.
const char* const kShowMode =
    "w 1 h3 v3 t1\n\"modo:\ni #b\n>b\ne\ni #c\n>c\ne\ni #g\n>g\ne\nk\n";

struct Startup {
  ScratchDir dir;
  testing_support::TestServices services;
  platform::MemoryHost host;
  std::string console;  // what went to the console before the display
  std::string out;      // what went to standard output as UTF-8
  std::string err;      // what went to standard error as UTF-8
  bool display_opened = false;
  bool have_display = true;
  // Resetting this makes the search for a lesson come back empty.
  std::optional<std::string> first_lesson;
  bool waited = false;  // the run stopped at a key wait with no key queued

  // The lesson ends in k, so with no key queued a run of it stops at that wait instead of
  // finishing.
  Startup() { first_lesson = dir.write("PRIMERA.LEC", kShowMode); }

  int run(const std::vector<std::string>& words) {
    player::StartupHooks hooks;
    hooks.open_display = [&](std::string& error) -> platform::Host* {
      display_opened = true;
      if (have_display) return &host;
      error = "Este programa necesita un terminal de texto.";
      return nullptr;
    };
    hooks.write_console = [&](std::string_view text) { console += text; };
    hooks.write_out = [&](std::string_view text) { out += text; };
    hooks.write_err = [&](std::string_view text) { err += text; };
    hooks.find_lesson = [&] { return first_lesson; };
    hooks.services = &services;
    try {
      return player::player_main(words, hooks);
    } catch (const platform::NoMoreKeys&) {
      waited = true;
      return -1;
    }
  }
  // The letter the lesson showed, from the screen shown at the wait.
  std::string mode_shown() {
    const std::string row = host.screen_at_last_wait().row_text(12);
    const std::size_t at = row.find("modo:");
    return at == std::string::npos ? "" : row.substr(at + 5, 1);
  }
};

}  // namespace

// Letters count wherever they stand, even inside a file name: LESSON.LEC holds an n and a c, so it
// drops the title and asks for colour. Among the display letters b wins over c and c over g,
// whatever their order, so bcg gives b and gc gives c. Zero means that no display letter was
// found.
TEST(OptionWord, LettersAnywhereInAnyCaseAndBeforeCAndG) {
  const struct {
    const char* word;
    bool version, bios, no_title;
    char display;
  } cases[] = {
      {"", false, false, false, 0},
      {"-", false, false, false, 0},
      {"LESSON.LEC", false, false, true, 'c'},
      {"bcg", false, false, false, 'b'},
      {"gc", false, false, false, 'c'},
      {"g", false, false, false, 'g'},
      {"nD", false, true, true, 0},
      {"BV", true, false, false, 'b'},
      {"--version", true, false, true, 0},
      {"--help", false, false, false, 0},
      {"xyz123!", false, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const player::OptionWord o = player::read_option_word(c.word);
    EXPECT_EQ(o.version, c.version);
    EXPECT_EQ(o.bios_output, c.bios);
    EXPECT_EQ(o.no_title, c.no_title);
    EXPECT_EQ(o.display, c.display);
  }
}

// With no display letter the host's own colour ability decides; a letter overrides it in both
// directions. The kind g is told to the lesson as g but uses the same video mode as c.
TEST(PlayerMain, TheDisplayKindComesFromTheOptionsOrFromTheDisplay) {
  const struct {
    std::vector<std::string> words;  // "@" stands for the first lesson's path
    bool display_colour;
    const char* mode;
    platform::VideoMode video;
  } cases[] = {
      {{}, true, "c", platform::VideoMode::kColour80},
      {{}, false, "b", platform::VideoMode::kBw80},
      {{"-", "@"}, false, "b", platform::VideoMode::kBw80},
      {{"bcg", "@"}, true, "b", platform::VideoMode::kBw80},
      {{"gc", "@"}, false, "c", platform::VideoMode::kColour80},
      {{"g", "@"}, false, "g", platform::VideoMode::kColour80},
      {{"LECCION.LEC"}, false, "c", platform::VideoMode::kColour80},  // the one word is the option word
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words.empty() ? "no words" : c.words[0]);
    Startup s;
    s.host.set_colour(c.display_colour);
    std::vector<std::string> words = c.words;
    // The path exists only once this case's Startup has written its lesson, so the placeholder is
    // replaced here, in a copy of the words.
    for (auto& w : words)
      if (w == "@") w = *s.first_lesson;
    EXPECT_EQ(s.run(words), -1);
    EXPECT_TRUE(s.waited);
    EXPECT_EQ(s.mode_shown(), c.mode);
    EXPECT_EQ(s.host.shown_mode(), c.video);
    // A cell of the header line: bright white on black in monochrome, yellow on black otherwise.
    EXPECT_EQ(s.host.screen_at_last_wait().at(3, 2).attr, c.mode[0] == 'b' ? 0x0F : 0x0E);
  }
}

TEST(PlayerMain, TheVersionComesWithoutADisplayOrALesson) {
  const std::string block = "\r\n VORM 1.4.1 esp - 29 Aug 1990\r\n Tizamar esp.1 - 28 Jan 1991\r\n";
  // The letter writes the version block on the console; the long option, on standard output,
  // the program and its version on the first line, then the same block with plain line ends.
  const struct {
    std::vector<std::string> words;
    std::string console;
    std::string out_after_first_line;
  } cases[] = {
      {{"BV", "X.LEC"}, block, ""},
      {{"v"}, block, ""},
      {{"--version"}, "", "\n VORM 1.4.1 esp - 29 Aug 1990\n Tizamar esp.1 - 28 Jan 1991\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words[0]);
    Startup s;
    s.first_lesson.reset();
    s.have_display = false;
    EXPECT_EQ(s.run(c.words), 0);
    EXPECT_EQ(s.console, c.console);
    if (c.out_after_first_line.empty()) {
      EXPECT_EQ(s.out, "");
    } else {
      const std::size_t end = s.out.find('\n');
      ASSERT_NE(end, std::string::npos) << s.out;
      EXPECT_TRUE(s.out.starts_with("tizamar ") && end > 8) << s.out;  // the build's version after the name
      EXPECT_EQ(s.out.substr(end + 1), c.out_after_first_line);
    }
    EXPECT_EQ(s.err, "");
    EXPECT_FALSE(s.display_opened);
  }
}

TEST(PlayerMain, StartupFailuresWriteOneLineAndEndWithCode1) {
  const struct {
    const char* name;
    std::vector<std::string> words;
    int memory_kb;
    bool lesson_found;
    std::string line;
  } cases[] = {
      {"511 KB, even with v", {"v"}, 511, true, "No hay suficiente memoria instalada"},
      {"three words", {"n", "A.LEC", "B.LEC"}, 0, true, "Empleo: TIZAMAR [bcgdn-] [<fichero>]"},
      {"no lesson in the folder", {"n"}, 0, false,
       "No encuentro los datos en el disco actual.\r\n  Compruebe atentamente las instrucciones de carga."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Startup s;
    s.services.memory = c.memory_kb;
    if (!c.lesson_found) s.first_lesson.reset();
    EXPECT_EQ(s.run(c.words), 1);
    EXPECT_EQ(s.console, "\n\r- " + c.line + " \n\r");
    EXPECT_EQ(s.err, "");
    EXPECT_FALSE(s.display_opened);
  }
}

TEST(PlayerMain, WithoutATerminalItSaysSoOnStandardErrorAsAProgramsMessage) {
  Startup s;
  s.have_display = false;
  EXPECT_EQ(s.run({}), 1);
  EXPECT_TRUE(s.display_opened);
  EXPECT_EQ(s.err, "tizamar: Este programa necesita un terminal de texto.\n");
  EXPECT_EQ(s.console, "");
  EXPECT_EQ(s.out, "");
}

TEST(PlayerMain, HelpAloneExplainsTheOptions) {
  for (const char* word : {"--help", "-h"}) {
    SCOPED_TRACE(word);
    Startup s;
    s.have_display = false;
    EXPECT_EQ(s.run({word}), 0);
    EXPECT_TRUE(s.console.starts_with("Empleo: TIZAMAR [bcgdn-] [<fichero>]\n")) << s.console;
    // Console text is in code page 437, so the accented word has to be searched for in that
    // encoding.
    EXPECT_NE(s.console.find(std::string("  n  sin la presentación inicial"_cp)), std::string::npos);
    EXPECT_FALSE(s.display_opened);
  }
}

// The n skips the opening sequence, so the Enter due at 1000 ms meets the k of the lesson and the
// run ends with 0.
TEST(PlayerMain, PlaysTheLessonAndGivesTheConsoleBack) {
  Startup s;
  const std::string lesson = s.dir.write("otra.lec", "w 1 h3 v3 t1\n\"Hola\nk\n");
  s.host.push_key(13, 1000);  // typed while the lesson plays
  EXPECT_EQ(s.run({"n", lesson}), 0);
  // The screen at the wait still holds the lesson, while shown() below gives what is left after
  // the program has cleaned up.
  EXPECT_EQ(s.host.screen_at_last_wait().at(38, 12).ch, 'H');
  EXPECT_EQ(s.host.shown().at(38, 12), (platform::Cell{' ', 0x07}));  // cleared at the end
  EXPECT_TRUE(s.host.shown_cursor().visible);
  EXPECT_EQ(s.host.shown_mode(), platform::VideoMode::kColour80);
}

// Were the early Enter kept, it would answer the k and the run would return 0 instead of stopping
// at the wait.
TEST(PlayerMain, KeysTypedBeforeTheLessonRunsAreDropped) {
  Startup s;
  s.host.push_key(13);  // waiting before the first prompt: flushed after loading
  EXPECT_EQ(s.run({"n"}), -1);
  EXPECT_TRUE(s.waited);
}

// Both runs stop at the same key wait. The option may change only how often the screen is
// presented, not what it finally shows; the margin of 20 keeps a chance difference of a few
// presents from passing.
TEST(PlayerMain, OptionDWritesEveryChangeAtOnce) {
  Startup batched;
  Startup unbatched;
  batched.run({"n"});
  unbatched.run({"dn"});
  EXPECT_GT(unbatched.host.presents(), batched.host.presents() + 20);
  EXPECT_EQ(unbatched.host.screen_at_last_wait(), batched.host.screen_at_last_wait());
}

// The display is already open when the file fails to load, so the message goes to the screen and
// waits for a key. The queued Enter answers it; without one the run would give -1, not 1.
TEST(PlayerMain, AnUnreadableLessonIsReportedInTheStatusLine) {
  Startup s;
  s.host.push_key(13, 60'000);  // after the opening sequence, which a key would shorten
  EXPECT_EQ(s.run({"-", "LESSON2.LEC"}), 1);
  EXPECT_EQ(s.host.screen_at_last_wait().row_text(24).find(" - No puedo leer el fichero LESSON2.LEC  "), 3u);
}
