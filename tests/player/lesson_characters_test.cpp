// Characters a lesson file holds that its code page 437 bytes alone cannot tell: glyphs among the
// control codes, and characters the code page lacks, in text lines and in command lines.
#include <gtest/gtest.h>

#include "platform/text/cp437.hpp"
#include "player/run/startup.hpp"
#include "support/headless_player.hpp"

using testing_support::HeadlessPlayer;
using testing_support::RunEnd;
using testing_support::ScopedCwd;
using testing_support::ScopedEnv;

namespace {

// The error window's text anywhere on the screen shown at the last key wait.
bool shows(HeadlessPlayer& t, const std::string& utf8) {
  // Rows and columns count from 1. Each row is searched alone, so a text that wraps onto the next
  // row is not found.
  for (int row = 1; row <= 25; ++row)
    if (t.waited_text(1, row, 80).find(utf8) != std::string::npos) return true;
  return false;
}

TEST(LessonCharacters, ACommandLineWithACharacterTheCodePageLacksIsRefused) {
  const struct {
    const char* line;
  } cases[] = {
      {": echo canción€ > hecho"},
      {"- ./prog€ uno"},
      {"- ./prog uno€"},
      {"l t1 fich€.c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    HeadlessPlayer t;
    ScopedCwd cwd(t.dir.path());
    // Both scripts leave a file behind when they run, so its absence at the end shows that the
    // line was refused before anything started.
    t.dir.script("prog", "touch hecho");
    t.dir.script("shell", "touch hecho");
    // Lines that start with a colon go to the program COMSPEC names, here the script above instead
    // of a real shell.
    ScopedEnv comspec("COMSPEC", t.dir / "shell");
    t.press(13);
    t.play(std::string(c.line) + "\n\"siguiente\n");
    EXPECT_TRUE(shows(t, "Parámetros incorrectos"));
    EXPECT_FALSE(std::filesystem::exists(t.dir / "hecho"));
  }
}

TEST(LessonCharacters, AGlyphReachesTheCommandAsThatCharacter) {
  HeadlessPlayer t;
  ScopedCwd cwd(t.dir.path());
  // The command text arrives as the second argument, and printf adds no line feed, so the leading
  // space and every character can be compared exactly.
  t.dir.script("shell", "printf '%s' \"$2\" > orden");
  // A bar after each argument shows where the line was split. ○ has code 9 and ◙ code 10, so sent
  // as raw bytes they would be a tab and a line feed.
  t.dir.script("prog", "printf '%s|' \"$@\" > argumentos");
  ScopedEnv comspec("COMSPEC", t.dir / "shell");
  const auto r = t.play(": echo uno◙echo dos•♪ > salida.txt\n- ./prog a◘b ○\n");
  EXPECT_EQ(r.end, RunEnd::kExit);
  EXPECT_EQ(t.dir.read("orden"), " echo uno◙echo dos•♪ > salida.txt");
  EXPECT_EQ(t.dir.read("argumentos"), "a◘b|○|");
}

TEST(LessonCharacters, GlyphsFromTheFileAreShownAndMarkupStaysAControl) {
  HeadlessPlayer t;
  const int bells = t.host.bells();
  t.play("w 1 h2 v2 t1\n\"a•◘○◙♪▲⌂b/7/c\nk\n");
  // Ten characters and two blanks fill the twelve columns: /7/ takes no cell, while • is shown
  // although its code is 7 too.
  EXPECT_EQ(t.waited_text(18, 10, 12), "a•◘○◙♪▲⌂bc  ");
  EXPECT_EQ(t.host.bells(), bells + 1);  // the /7/ alone
}

}  // namespace

namespace {

TEST(LessonCharacters, GlyphsShowAsGlyphsWhereverLessonTextReachesTheScreen) {
  struct Case {
    const char* what;
    const char* lesson;
    std::vector<platform::KeyCode> keys;
    const char* shown;
    int bells;  // the report's own bell only
  };
  // The first case has five blanks after /r0/; the four-character answer fills four, which leaves
  // one before the full stop.
  const Case cases[] = {
      {"expected answer shown after →", "w 1 h2 v2 t1\n\"Nota: /r0/     .\na :x♪•y\nk\n", {platform::key::kRight},
       "Nota: x♪•y .", 0},
      {"lesson title", "t Lección ◙•♪\nk\n", {}, "Lección ◙•♪", 0},
      {"window title", "w 1 h2 v2 t1\n/t Tí•tulo◘\n\"un texto más ancho\nk\n", {}, " Tí•tulo◘ ", 0},
      {"script line in the error window", "\"a◙•♪b/q/\n", {}, "\"a◙•♪b/q/", 1},
      {"file name in the status line", "l t1 no•hay.c\n", {}, "No puedo leer el fichero no•hay.c", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeadlessPlayer t;
    for (platform::KeyCode k : c.keys) t.press_later(k);
    const int bells = t.host.bells();
    t.play(c.lesson);
    EXPECT_TRUE(shows(t, c.shown));
    // One bell too many would mean that a • was sent out as the control code 7 instead of drawn.
    EXPECT_EQ(t.host.bells(), bells + c.bells);
  }
}

}  // namespace

namespace {

// What a replay of the lesson writes: the marker lines of the programs it would run.
std::string replayed_commands(const testing_support::ScratchDir& dir, const std::string& lesson) {
  std::string out;
  player::StartupHooks hooks;
  hooks.open_display = [](std::string&) -> platform::Host* { return nullptr; };
  hooks.write_console = [&](std::string_view t) { out += t; };
  hooks.write_out = [&](std::string_view t) { out += t; };
  hooks.write_err = [&](std::string_view t) { out += t; };
  hooks.find_lesson = [] { return std::nullopt; };
  EXPECT_EQ(player::player_main({"--replay", dir.write("TECLAS", ""), "n", dir.write("REPETIR.LEC", lesson)}, hooks), 0)
      << out;
  return out;
}

// Every control code a line can hold (a line end, a carriage return and Ctrl-Z cannot
// be inside one), in a UTF-8 file right after its own glyph written as a character: the
// command interpreter, a program's argument and the replay's marker all get the glyph
// as that character and the code as that code.
TEST(LessonCharacters, ControlCodesReachCommandsAsTheyStandAndGlyphsAsGlyphs) {
  for (int b = 1; b < 0x80; b = b == 0x1F ? 0x7F : b + 1) {
    if (b == '\n' || b == '\r' || b == 0x1A) continue;
    const std::string code(1, static_cast<char>(b));
    const std::string both = cp437::to_utf8(code) + code;
    SCOPED_TRACE(testing::Message() << "byte " << b);
    HeadlessPlayer t;
    ScopedCwd cwd(t.dir.path());
    t.dir.script("shell", "printf '%s' \"$2\" > orden");
    t.dir.script("prog", "printf '%s|' \"$@\" > argumentos");
    ScopedEnv comspec("COMSPEC", t.dir / "shell");
    const std::string lesson = ": x" + both + "y\n- ./prog a" + both + "b\n";
    EXPECT_EQ(t.play(lesson).end, RunEnd::kExit);
    EXPECT_EQ(t.dir.read("orden"), " x" + both + "y");
    EXPECT_EQ(t.dir.read("argumentos"), "a" + both + "b|");
    EXPECT_EQ(replayed_commands(t.dir, lesson), "[ejecutaría: x" + both + "y]\n[ejecutaría: ./prog a" + both + "b]\n");
  }
}

}  // namespace
