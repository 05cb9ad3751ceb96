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
  bool display_opened = false;
  bool have_display = true;
  std::optional<std::string> first_lesson;
  bool waited = false;  // the run stopped at a key wait with no key queued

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
    hooks.write_err = [&](std::string_view text) { out += text; };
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
    for (auto& w : words)
      if (w == "@") w = *s.first_lesson;
    EXPECT_EQ(s.run(words), -1);
    EXPECT_TRUE(s.waited);
    EXPECT_EQ(s.mode_shown(), c.mode);
    EXPECT_EQ(s.host.shown_mode(), c.video);
    EXPECT_EQ(s.host.screen_at_last_wait().at(3, 2).attr, c.mode[0] == 'b' ? 0x0F : 0x0E);
  }
}

TEST(PlayerMain, TheVersionBlockComesFirstWithoutADisplayOrALesson) {
  for (std::vector<std::string> words : {std::vector<std::string>{"BV", "X.LEC"}, {"--version"}, {"v"}}) {
    SCOPED_TRACE(words[0]);
    Startup s;
    s.first_lesson.reset();
    s.have_display = false;
    EXPECT_EQ(s.run(words), 0);
    EXPECT_EQ(s.console, "\r\n VORM 1.4.1 esp - 29 Aug 1990\r\n Tizamar esp.1 - 28 Jan 1991\r\n");
    // The long option adds the build's version on a line of its own; the letter keeps the block alone.
    if (words[0] == "--version") {
      EXPECT_TRUE(s.out.starts_with("tizamar ") && s.out.ends_with("\n") && s.out.find('\n') == s.out.size() - 1) << s.out;
    } else {
      EXPECT_EQ(s.out, "");
    }
    EXPECT_FALSE(s.display_opened);
  }
}

TEST(PlayerMain, StartupFailuresWriteOneLineAndEndWithCode1) {
  const struct {
    const char* name;
    std::vector<std::string> words;
    int memory_kb;
    bool lesson_found;
    bool display;
    std::string line;
    bool on_standard_error;  // seen although the console is redirected
  } cases[] = {
      {"511 KB, even with v", {"v"}, 511, true, true, "No hay suficiente memoria instalada", false},
      {"three words", {"n", "A.LEC", "B.LEC"}, 0, true, true, "Empleo: TIZAMAR [bcgdn-] [<fichero>]", false},
      {"no lesson in the folder", {"n"}, 0, false, true,
       "No encuentro los datos en el disco actual.\r\n  Compruebe atentamente las instrucciones de carga.", false},
      {"no terminal", {}, 0, true, false, "Este programa necesita un terminal de texto.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Startup s;
    s.services.memory = c.memory_kb;
    if (!c.lesson_found) s.first_lesson.reset();
    s.have_display = c.display;
    EXPECT_EQ(s.run(c.words), 1);
    EXPECT_EQ(c.on_standard_error ? s.out : s.console, "\n\r- " + c.line + " \n\r");
    EXPECT_EQ(s.display_opened, !c.display);
  }
}

TEST(PlayerMain, HelpAloneExplainsTheOptions) {
  for (const char* word : {"--help", "-h"}) {
    SCOPED_TRACE(word);
    Startup s;
    s.have_display = false;
    EXPECT_EQ(s.run({word}), 0);
    EXPECT_TRUE(s.console.starts_with("Empleo: TIZAMAR [bcgdn-] [<fichero>]\n")) << s.console;
    EXPECT_NE(s.console.find(std::string("  n  sin la presentación inicial"_cp)), std::string::npos);
    EXPECT_FALSE(s.display_opened);
  }
}

TEST(PlayerMain, PlaysTheLessonAndGivesTheConsoleBack) {
  Startup s;
  const std::string lesson = s.dir.write("otra.lec", "w 1 h3 v3 t1\n\"Hola\nk\n");
  s.host.push_key(13, 1000);  // typed while the lesson plays
  EXPECT_EQ(s.run({"n", lesson}), 0);
  EXPECT_EQ(s.host.screen_at_last_wait().at(38, 12).ch, 'H');
  EXPECT_EQ(s.host.shown().at(38, 12), (platform::Cell{' ', 0x07}));  // cleared at the end
  EXPECT_TRUE(s.host.shown_cursor().visible);
  EXPECT_EQ(s.host.shown_mode(), platform::VideoMode::kColour80);
}

TEST(PlayerMain, KeysTypedBeforeTheLessonRunsAreDropped) {
  Startup s;
  s.host.push_key(13);  // waiting before the first prompt: flushed after loading
  EXPECT_EQ(s.run({"n"}), -1);
  EXPECT_TRUE(s.waited);
}

TEST(PlayerMain, OptionDWritesEveryChangeAtOnce) {
  Startup batched;
  Startup unbatched;
  batched.run({"n"});
  unbatched.run({"dn"});
  EXPECT_GT(unbatched.host.presents(), batched.host.presents() + 20);
  EXPECT_EQ(unbatched.host.screen_at_last_wait(), batched.host.screen_at_last_wait());
}

TEST(PlayerMain, AnUnreadableLessonIsReportedInTheStatusLine) {
  Startup s;
  s.host.push_key(13, 60'000);  // after the opening sequence, which a key would shorten
  EXPECT_EQ(s.run({"-", "LESSON2.LEC"}), 1);
  EXPECT_EQ(s.host.screen_at_last_wait().row_text(24).find(" - No puedo leer el fichero LESSON2.LEC  "), 3u);
}
