// tizamar in a real terminal (tmux): the lesson screen a learner sees, the fatal reports, exit codes,
// and the terminal given back. The pane is compared cell by cell with the same lesson played on the
// headless console.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "e2e/bin_dir.hpp"
#include "e2e/pty_terminal.hpp"
#include "e2e/tmux_session.hpp"
#include "platform/terminal/host/memory_host.hpp"
#include "platform/screen/colours.hpp"
#include "platform/text/cp437.hpp"
#include "player/interaction/errors.hpp"
#include "player/state/player.hpp"
#include "player/screen/main_screen.hpp"
#include "player/screen/title.hpp"
#include "player/state/fault.hpp"
#include "player/run/interpreter.hpp"
#include "player/run/load_lesson.hpp"
#include "player/run/startup.hpp"
#include "support/ansi_terminal.hpp"
#include "support/scratch_dir.hpp"

using e2e::PaneCell;
using e2e::SessionOptions;
using e2e::TmuxSession;
using testing_support::ScratchDir;

namespace {

const std::string kPlayerProgram = e2e::bin_dir() + "/tizamar";

// The screen the lesson shows at its first key wait, played on the headless console as `tizamar n` plays it.
platform::Screen headless_screen(const std::string& lesson_path, int keys_before) {
  platform::MemoryHost host;
  platform::Console console(host);
  player::Player p(console);
  for (int i = 0; i < keys_before; ++i) host.push_key(13, 1000);
  try {
    player::set_up_console(p);
    player::set_up_main_screen(p, 'c');
    player::load_lesson(p, lesson_path);
    player::run_script(p);
  } catch (const platform::NoMoreKeys&) {
  } catch (const player::PlayerExit&) {
  }
  return host.screen_at_last_wait();
}

// The cells where the pane differs from the screen drawn with 256 colours, as the
// renderer sends them: each with its glyph and colours, and what tmux holds there.
std::vector<std::string> pane_differences(TmuxSession& s, const platform::Screen& screen) {
  const auto cells = s.cells();
  if (cells.size() < 25u) return {"the pane has " + std::to_string(cells.size()) + " rows"};
  std::vector<std::string> differing;
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const platform::Cell& c = screen.at(col, row);
      const platform::CellLook look = platform::cell_look(c.attr, platform::ColourDepth::kColour256);
      std::string glyph;
      cp437::append_utf8(glyph, c.ch == 0 ? U' ' : cp437::kGlyph[c.ch]);
      if (look.blank) glyph = " ";
      const PaneCell& got = cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
      const int fg = look.fg;
      const int bg = look.bg;
      // A blank shows only its background; a terminal need not send its foreground.
      const bool fg_seen = glyph != " ";
      const bool same = got.glyph == glyph &&
                        (got.trailing || (got.bg == bg && (!fg_seen || (got.fg == fg && got.blink == look.blink))));
      if (!same)
        differing.push_back("cell (" + std::to_string(col) + "," + std::to_string(row) + "): expected '" + glyph +
                            "' " + std::to_string(fg) + "/" + std::to_string(bg) + ", the pane has '" + got.glyph +
                            "' " + std::to_string(got.fg) + "/" + std::to_string(got.bg));
    }
  }
  return differing;
}

// The pane comes to show the screen. A picture may reach tmux in more than one read,
// and the text a test waited for come before the rest.
void expect_pane_shows(TmuxSession& s, const platform::Screen& screen) {
  std::vector<std::string> differing;
  s.wait_for([&] { return (differing = pane_differences(s, screen)).empty(); });
  for (std::size_t i = 0; i < std::min<std::size_t>(differing.size(), 20); ++i) ADD_FAILURE() << differing[i];
  EXPECT_EQ(differing.size(), 0u);
}

std::string pane_row(TmuxSession& s, int row) {
  const auto rows = s.text();
  return rows.size() >= static_cast<std::size_t>(row) ? rows[static_cast<std::size_t>(row - 1)] : "";
}

// A lesson written to a folder of its own and played by tizamar in a tmux pane.
struct Played {
  explicit Played(const std::string& lesson, const std::string& options = "n")
      : lesson_path(dir.write("LECCION.LEC", lesson)) {
    SessionOptions o;
    o.cwd = dir.path();
    session = std::make_unique<TmuxSession>(e2e::shell_quote(kPlayerProgram) + " " + options + " " + e2e::shell_quote(lesson_path), o);
  }
  ~Played() { session.reset(); }  // the player ends before its folder goes
  ScratchDir dir;
  std::string lesson_path;
  std::unique_ptr<TmuxSession> session;
};

const char* const kWindowsLesson =
    "# 4 f 14,1,0 t 15,4 n 15,1 h 14,4\n"
    "w 1 h3 v3 t4\n"
    "/t Ventanas\n"
    "\"Texto /h/resaltado/n/, /f/parpadeante/n/ y /c12/de color/n/.\n"
    "\"Caracteres por su código: /3/ /24/ /176//177//178/.\n"
    "w 2 h5 v5 t2\n"
    "\"Otra ventana encima,\n"
    "\"con su sombra.\n"
    "k\n"
    "c\n"
    "\"Cerrada la de encima.\n"
    "k\n";

// A small lesson whose screen is mostly frames: rows of double lines.
const char* const kFramedLesson =
    "t Tizamar - Lección de prueba\n"
    "w 1 h3 v2 t4\n"
    "/t Bienvenida\n"
    "\"Bienvenido a /h/Tizamar/n/, el curso de programación en C.\n"
    "\"\n"
    "\"Cada pantalla de una lección se abre en una ventana con\n"
    "\"marco y sombra, del tamaño justo para su texto.\n"
    "k\n";

int double_lines(const platform::Screen& screen) {
  return static_cast<int>(std::count_if(screen.cells().begin(), screen.cells().end(),
                                        [](const platform::Cell& c) { return c.ch == 0xCD; }));
}

}  // namespace

TEST(PlayerInTerminal, ShowsTheLessonWindowsAsTheCellModelHoldsThem) {
  Played p(kWindowsLesson);
  TmuxSession& s = *p.session;
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for_text("con su sombra.")) << pane_row(s, 16);
  expect_pane_shows(s, headless_screen(p.lesson_path, 0));
  // The key prompt's cursor blinks on the status line.
  EXPECT_EQ(s.wait_for_format("#{alternate_on} #{cursor_flag}", "1 1"), "1 1");

  s.send_keys({"Enter"});  // c: the window beneath comes back, then a line more
  ASSERT_TRUE(s.wait_for_text("Cerrada la de encima."));
  expect_pane_shows(s, headless_screen(p.lesson_path, 1));

  s.send_keys({"Enter"});
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_TRUE(s.modes_restored());
  EXPECT_EQ(s.wait_for_format("#{alternate_on}", "0"), "0");
}

TEST(PlayerInTerminal, AStatusLineReportWaitsForOneKeyAndEndsWithCode1) {
  Played p("w 1 h3 v3 t1\n\"Una llamada a una etiqueta que no existe:\nx  nada\n");
  TmuxSession& s = *p.session;
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for_text("- Etiqueta no encontrada: nada")) << pane_row(s, 24);
  expect_pane_shows(s, headless_screen(p.lesson_path, 0));
  EXPECT_EQ(pane_row(s, 24).find("║ - Etiqueta no encontrada: nada "), 0u);
  EXPECT_EQ(s.wait_for_format("#{cursor_flag} #{cursor_x},#{cursor_y}", "1 33,23"), "1 33,23");
  EXPECT_FALSE(s.wait_exit(300).has_value());  // it waits for the key
  s.send_keys({"a"});
  EXPECT_EQ(s.wait_exit(), 1);
  EXPECT_TRUE(s.modes_restored());
  EXPECT_EQ(s.wait_for_format("#{alternate_on}", "0"), "0");
}

TEST(PlayerInTerminal, AScriptErrorShowsItsWindowWithTheLineAndEndsWithCode1) {
  Played p("w 1 h3 v2 t1\n\"Una ventana debajo del error.\n  \"Línea buena\n\t  Esto no es una orden\n");
  TmuxSession& s = *p.session;
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for_text("Instrucción no válida")) << pane_row(s, 13);
  expect_pane_shows(s, headless_screen(p.lesson_path, 0));
  EXPECT_EQ(pane_row(s, 13).find("║  - Instrucción no válida:"), 0u);
  EXPECT_EQ(pane_row(s, 14).find("║    Esto no es una orden "), 0u);
  s.send_keys({"Enter"});
  EXPECT_EQ(s.wait_exit(), 1);
  EXPECT_TRUE(s.modes_restored());
}

TEST(PlayerInTerminal, TheDemoLessonPlaysToItsEnd) {
  SessionOptions o;
  o.cwd = std::string(TIZAMAR_SOURCE_DIR) + "/curso";
  TmuxSession s(e2e::shell_quote(kPlayerProgram) + " n TIZAMAR.LEC", o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for_text("Bienvenida"));
  // Return at every prompt, and at the menu Up and Return, for its last option, which
  // ends the lesson. Each key once the one before has changed the screen.
  const auto ended = [&] { return s.wait_exit(0).has_value(); };
  for (int i = 0; i < 40 && !ended(); ++i) {
    const std::vector<std::string> before = s.text();
    if (s.wait_for_text("Menú de la lección", 0)) s.send_keys({"Up"});
    s.send_keys({"Enter"});
    ASSERT_TRUE(s.wait_for([&] { return ended() || s.text() != before; })) << pane_row(s, 10);
  }
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_TRUE(s.modes_restored());
}

// The pane's terminal type, xterm-256color, has rep, but tmux repeats nothing after a
// glyph of several bytes. Asked at start-up, it shows as much, and the frames' double
// lines reach it each one written.
TEST(PlayerInTerminal, FramesReachTmuxWholeThoughItsTerminalTypeRepeats) {
  Played p(kFramedLesson);
  TmuxSession& s = *p.session;
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for_text("del tamaño justo para su texto.")) << pane_row(s, 10);
  const platform::Screen model = headless_screen(p.lesson_path, 0);
  ASSERT_GE(double_lines(model), 100) << "the lesson is framed";
  expect_pane_shows(s, model);
  s.send_keys({"Enter"});
  EXPECT_EQ(s.wait_exit(), 0);
}

// A terminal that puts the cursor on column 3 after a double line and a repeat of it
// repeats such glyphs: the frames go out as a double line and a repeat. One that leaves
// it on column 2 gets every double line. Carried out as such a terminal does, the
// output shows the lesson's screen either way.
TEST(PlayerOnAnsweringTerminal, DoubleLinesAreRepeatedOnlyWhereTheTerminalRepeatsThem) {
  struct Row {
    const char* name;
    const char* position_report;
    bool repeated;
  } rows[] = {
      {"repeating (xterm)", "\x1b[2;3R", true},
      {"not repeating (tmux)", "\x1b[2;2R", false},
  };
  ScratchDir dir;
  const std::string lesson = dir.write("LECCION.LEC", kFramedLesson);
  const platform::Screen model = headless_screen(lesson, 0);
  ASSERT_GE(double_lines(model), 100) << "the lesson is framed";
  for (const Row& r : rows) {
    e2e::PtyOptions o;
    o.position_report = r.position_report;
    e2e::PtyTerminal t({kPlayerProgram, "n", lesson}, e2e::Answering::kNothing, o);
    ASSERT_TRUE(t.started()) << r.name;
    // The cells the terminal, carrying the output out, shows otherwise than the model.
    std::vector<std::string> differing;
    const auto differences = [&](const std::string& out) {
      differing.clear();
      testing_support::AnsiTerminal shown(25, 80, testing_support::Margins::kWrapOnNextCharacter, true);
      shown.feed(out);
      if (!shown.error().empty()) differing.push_back(shown.error());
      for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 80; ++col) {
          const platform::Cell& c = model.at(col, row);
          const platform::CellLook look = platform::cell_look(c.attr, platform::ColourDepth::kColour256);
          testing_support::VirtualTerminal::Cell want;
          if (!look.blank && c.ch != ' ' && c.ch != 0 && c.ch != 0xFF) {
            want.glyph.clear();
            cp437::append_utf8(want.glyph, cp437::kGlyph[c.ch]);
          }
          want.pen = {look.fg, look.bg, look.bold, look.blink, look.reverse};
          const testing_support::VirtualTerminal::Cell& got = shown.screen().at(col, row);
          if (!testing_support::VirtualTerminal::look_alike(got, want))
            differing.push_back("cell (" + std::to_string(col) + "," + std::to_string(row) + ") shows '" + got.glyph +
                                "', not '" + want.glyph + "'");
        }
      }
      return differing.empty();
    };
    // Read until the whole picture has come, which can take more than one read.
    EXPECT_TRUE(t.wait_for(differences)) << r.name << ": " << testing::PrintToString(t.output());
    for (std::size_t i = 0; i < std::min<std::size_t>(differing.size(), 10); ++i) ADD_FAILURE() << r.name << ": " << differing[i];
    // After the question (which ends with the request for the device attributes).
    const std::size_t asked = t.output().find("\x1b[6n\x1b[c");
    ASSERT_NE(asked, std::string::npos) << r.name;
    const std::string drawn = t.output().substr(asked);
    EXPECT_EQ(testing_support::repeats_a_double_line(drawn), r.repeated)
        << r.name << ": " << testing::PrintToString(drawn);
    t.type("\r");
    EXPECT_EQ(t.wait_exit(), 0) << r.name;
  }
}
