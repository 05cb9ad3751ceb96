// The player in a real terminal (tmux): programs run over the lesson screen, the command
// interpreter, the listing viewer's paging and printing, and the example programs found
// from the build tree and from an installed copy.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e/bin_dir.hpp"
#include "e2e/tmux_session.hpp"
#include "support/scratch_dir.hpp"

using e2e::PaneCell;
using e2e::SessionOptions;
using e2e::TmuxSession;
using testing_support::ScratchDir;

namespace {

using Cells = std::vector<std::vector<PaneCell>>;

// Cells that look the same: a blank's foreground does not show (the terminal may
// have drawn it by clearing to the end of the row, or by writing blanks).
bool same_cells(const Cells& a, const Cells& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t r = 0; r < a.size(); ++r) {
    if (a[r].size() != b[r].size()) return false;
    for (std::size_t c = 0; c < a[r].size(); ++c) {
      const PaneCell& x = a[r][c];
      const PaneCell& y = b[r][c];
      const bool blank = x.glyph == " " && y.glyph == " " && !x.reverse && !y.reverse;
      if (x.glyph != y.glyph || x.bg != y.bg || x.reverse != y.reverse ||
          (!blank && (x.fg != y.fg || x.bold != y.bold || x.blink != y.blink)))
        return false;
    }
  }
  return true;
}

// The pane once the player has finished drawing: two captures a tenth of a second
// apart alike. A picture reaches the terminal in reads of a few kilobytes, each handed
// on by the kernel in a moment of its own, and the row a test waits for may come
// before the others.
Cells settled_cells(TmuxSession& s) {
  Cells last = s.cells();
  s.wait_for([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Cells now = s.cells();
    const bool same = same_cells(now, last);
    last = std::move(now);
    return same;
  });
  return last;
}

// A course folder: the lesson, a 40-line listing and a program that says what it got
// and then holds until the test lets it go.
struct Course {
  ScratchDir dir;

  explicit Course(const std::string& lesson) {
    dir.write("LECCION.LEC", lesson);
    std::string text;
    for (int i = 1; i <= 40; ++i) text += "línea " + std::to_string(i) + " del texto\n";
    dir.write("TEXTO.TXT", text);
    dir.script("hola.sh", "printf 'salida %s\\n' \"$*\"\nwhile [ ! -e go ]; do sleep 0.05; done\nexit 3");
  }
  void let_the_program_end() const { dir.write("go", ""); }
};

std::string player_command(const std::string& player = e2e::bin_dir() + "/tizamar") {
  return e2e::shell_quote(player) + " n LECCION.LEC";
}

SessionOptions in(const Course& course) {
  SessionOptions o;
  o.cwd = course.dir.path();
  return o;
}

// The text of a lesson screen row (1-based) in the pane.
std::string row(TmuxSession& s, int r) { return s.text().at(static_cast<std::size_t>(r - 1)); }

bool row_starts(TmuxSession& s, int r, const std::string& text, int col = 1) {
  const std::string t = row(s, r);
  // Columns count glyphs; the frame glyph before column 2 is three bytes long.
  const std::size_t at = col == 2 ? std::string("│").size() : 0;
  return t.compare(at, text.size(), text) == 0;
}

void expect_ends_well(TmuxSession& s) {
  EXPECT_EQ(s.wait_exit(), 0);
  EXPECT_TRUE(s.modes_restored());
}

}  // namespace

TEST(ProgramsE2E, ARunWritesBehindTheStatusTextAndTheScreenComesBackCellForCell) {
  Course course("l t1 TEXTO.TXT ./hola.sh uno  dos\n");
  TmuxSession s(player_command(), in(course));
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for_text("TEXTO.TXT"));
  ASSERT_TRUE(s.wait_for_text("R ejecuta"));
  const Cells before = settled_cells(s);

  s.send_keys({"r"});
  ASSERT_TRUE(s.wait_for_text("salida uno dos"));
  EXPECT_NE(row(s, 24).find("Un momento, por favor...salida uno dos"), std::string::npos) << row(s, 24);
  EXPECT_EQ(s.format("#{scroll_region_upper}-#{scroll_region_lower}"), "0-24");
  EXPECT_EQ(s.number("alternate_on"), 1);
  for (int r = 26; r <= 40; ++r) EXPECT_EQ(row(s, r).find_first_not_of(' '), std::string::npos) << r;

  course.let_the_program_end();
  EXPECT_TRUE(s.wait_for([&] { return same_cells(s.cells(), before); }));
  s.send_keys({"Enter"});
  expect_ends_well(s);
}

TEST(ProgramsE2E, WithCAndRTheProgramHasAClearedScreenAndTheLessonWaitsForReturn) {
  Course course("l t1 TEXTO.TXT /cr ./hola.sh uno\n");
  TmuxSession s(player_command(), in(course));
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for_text("R ejecuta"));
  const Cells before = settled_cells(s);

  s.send_keys({"R"});
  ASSERT_TRUE(s.wait_for_text("salida uno"));
  EXPECT_TRUE(row_starts(s, 1, "salida uno"));
  for (int r = 3; r <= 25; ++r) EXPECT_EQ(row(s, r).find_first_not_of(' '), std::string::npos) << r;
  const Cells cleared = settled_cells(s);
  EXPECT_TRUE(cleared[12][40].bg == 0 || cleared[12][40].bg == 16) << cleared[12][40].bg;  // black
  // Return typed while the program runs does not answer the wait that follows it.
  s.send_keys({"Enter"});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  course.let_the_program_end();
  // The prompt follows the output (and the echo of what was typed meanwhile).
  ASSERT_TRUE(s.wait_for_text("(pulse Return para continuar)"));
  EXPECT_TRUE(row_starts(s, 1, "salida uno"));  // the output stays in view
  s.send_keys({"x"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(s.wait_for_text("(pulse Return para continuar)", 100));
  EXPECT_TRUE(row_starts(s, 1, "salida uno"));
  s.send_keys({"Enter"});
  EXPECT_TRUE(s.wait_for([&] { return same_cells(s.cells(), before); }));
  s.send_keys({"Enter"});
  expect_ends_well(s);
}

TEST(ProgramsE2E, TheViewerPagesThroughAFortyLineFile) {
  Course course("l t1 TEXTO.TXT\n");
  SessionOptions o = in(course);
  o.cols = 80;
  o.rows = 25;
  TmuxSession s(player_command(), o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for_text("TEXTO.TXT"));
  auto line = [](int k) { return k == 0 || k > 40 ? std::string(" ") : "línea " + std::to_string(k) + " del texto"; };
  auto shows = [&](int top) {
    return row_starts(s, 5, line(top), 2) && row_starts(s, 21, line(top + 16), 2);
  };
  ASSERT_TRUE(s.wait_for([&] { return shows(0); }));
  struct Step {
    const char* key;
    int top;  // 40 lines and the two empty ones: the top goes from 0 to 25
  };
  for (const Step st : {Step{"Down", 1}, Step{"PageDown", 17}, Step{"PageDown", 25}, Step{"PageDown", 25},
                        Step{"Up", 24}, Step{"PageUp", 8}, Step{"C-PageDown", 25}, Step{"C-PageUp", 0}}) {
    s.send_keys({st.key});
    EXPECT_TRUE(s.wait_for([&] { return shows(st.top); })) << st.key << " " << st.top << "\n" << row(s, 5);
  }
  s.send_keys({"Enter"});
  expect_ends_well(s);
}

// Lines unlike their neighbours, so that the terminal host moves the view by scrolling it:
// the pane after each line step is the pane the same view has when drawn in full.
TEST(ProgramsE2E, TheViewerScrolledLineByLineShowsWhatItShowsDrawnInFull) {
  struct Size {
    int cols, rows;
  };
  auto letters = [](int i) {
    return std::string(static_cast<std::size_t>(10 + i % 7 * 9), static_cast<char>('a' + i % 26));
  };
  for (const Size size : {Size{80, 25}, Size{100, 40}}) {
    Course course("l t1 TEXTO.TXT\n");
    std::string text;
    for (int i = 1; i <= 40; ++i) text += letters(i) + " " + std::to_string(i) + "\n";
    course.dir.write("TEXTO.TXT", text);
    SessionOptions o = in(course);
    o.cols = size.cols;
    o.rows = size.rows;
    TmuxSession s(player_command(), o);
    ASSERT_TRUE(s.started()) << s.error();
    ASSERT_TRUE(s.wait_for_text("TEXTO.TXT"));
    auto at_top = [&](int top) {
      // Line 0 is the empty one before the first.
      return s.wait_for([&] { return top == 0 ? row_starts(s, 6, letters(1), 2) : row_starts(s, 5, letters(top), 2); });
    };
    ASSERT_TRUE(at_top(0)) << size.cols;
    const Cells first = settled_cells(s);
    // Down to line 3 and back: scrolled up, then down. The viewer drops the keys typed
    // while it takes one, so each waits for the one before.
    for (int top = 1; top <= 3; ++top) {
      s.send_keys({"Down"});
      ASSERT_TRUE(at_top(top)) << size.cols;
    }
    for (int top = 2; top >= 1; --top) {
      s.send_keys({"Up"});
      ASSERT_TRUE(at_top(top)) << size.cols;
    }
    const Cells scrolled = settled_cells(s);
    s.send_keys({"Up"});
    EXPECT_TRUE(s.wait_for([&] { return same_cells(s.cells(), first); })) << size.cols;
    // Line 1 on top again, by a page on and a page back: the whole view drawn.
    s.send_keys({"Down"});
    ASSERT_TRUE(at_top(1)) << size.cols;
    s.send_keys({"PageDown"});
    ASSERT_TRUE(at_top(17)) << size.cols;
    s.send_keys({"PageUp"});
    EXPECT_TRUE(s.wait_for([&] { return same_cells(s.cells(), scrolled); })) << size.cols;
    s.send_keys({"Enter"});
    expect_ends_well(s);
  }
}

TEST(ProgramsE2E, CtrlPPrintsTheListingToThePrinterFile) {
  Course course("l t1 TEXTO.TXT\n");
  SessionOptions o = in(course);
  o.env.push_back({"TIZAMAR_LPT1", course.dir / "lpt1"});
  TmuxSession s(player_command(), o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for_text("TEXTO.TXT"));
  s.send_keys({"C-p"});
  ASSERT_TRUE(s.wait_for([&] {
    const std::string out = course.dir.read("lpt1");
    return !out.empty() && out.back() == '\f';
  }));
  const std::string out = course.dir.read("lpt1");
  EXPECT_TRUE(out.starts_with("Tizamar - Listado del fichero \"TEXTO.TXT\" - ")) << out.substr(0, 80);
  EXPECT_NE(out.find("l\xA1nea 40 del texto\r\n\r\n\f"), std::string::npos);  // CP437, CR LF
  s.send_keys({"Enter"});
  expect_ends_well(s);
}

TEST(ProgramsE2E, AnEmptyColonLineStartsAShellAndTheLessonGoesOnAfterIt) {
  Course course(":\n: echo hecho > marca\nl t1 TEXTO.TXT\n");
  SessionOptions o = in(course);
  o.env.push_back({"SHELL", "/bin/sh"});
  o.env.push_back({"PS1", "shell$ "});
  TmuxSession s("unset COMSPEC; " + player_command(), o);
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for_text("shell$"));
  s.send_text("echo hola-desde-el-shell");
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("hola-desde-el-shell"));
  s.send_text("exit");
  s.send_keys({"Enter"});
  ASSERT_TRUE(s.wait_for_text("TEXTO.TXT"));
  EXPECT_EQ(course.dir.read("marca"), "hecho\n");
  s.send_keys({"Enter"});
  expect_ends_well(s);
}

// m3 without a program name lists its programs: enough to see that it was found and run.
// The installed copy is laid out as the install rules lay it out, in a folder of its own.
TEST(ProgramsE2E, TheExampleProgramsAreFoundWithoutPathFromTheBuildTreeAndAnInstalledCopy) {
  namespace fs = std::filesystem;
  ScratchDir staging;
  const fs::path bin = fs::path(staging.path()) / "prefix/bin";
  const fs::path examples = bin / TIZAMAR_EXAMPLES_FROM_BIN;
  fs::create_directories(bin);
  fs::create_directories(examples);
  fs::copy_file(fs::path(e2e::bin_dir()) / "tizamar", bin / "tizamar");
  for (const char* name : {"m3", "r1", "r2"}) fs::copy_file(fs::path(e2e::bin_dir()) / name, examples / name);

  for (const std::string& player : {e2e::bin_dir() + "/tizamar", (bin / "tizamar").string()}) {
    Course course("- /r M3\nl t1 TEXTO.TXT\n");
    TmuxSession s("unset PATH; " + player_command(player), in(course));
    ASSERT_TRUE(s.started()) << s.error();
    ASSERT_TRUE(s.wait_for_text("(pulse Return para continuar)")) << player << "\n" << row(s, 24);
    EXPECT_TRUE(s.wait_for_text("ORDENA")) << player;
    s.send_keys({"Enter"});
    ASSERT_TRUE(s.wait_for_text("TEXTO.TXT")) << player;
    s.send_keys({"Enter"});
    expect_ends_well(s);
  }
}

// Ctrl-C while a program runs ends the program, not the player: its status is 256.
// The player runs as a job of its own, as a shell with job control starts it, so
// that the keyboard's interrupt reaches only it and its child, not the test's shell.
TEST(ProgramsE2E, CtrlCEndsTheProgramAndTheLessonTestsItsStatus) {
  Course course("- ./hola.sh\ni 256\n: echo si > interrumpido\ne\nl t1 TEXTO.TXT\n");
  TmuxSession s("bash -mc " + e2e::shell_quote(player_command() + "; exit $?"), in(course));
  ASSERT_TRUE(s.started()) << s.error();
  ASSERT_TRUE(s.wait_for_text("salida"));
  s.send_keys({"C-c"});
  ASSERT_TRUE(s.wait_for_text("TEXTO.TXT"));
  EXPECT_EQ(course.dir.read("interrumpido"), "si\n");
  s.send_keys({"Enter"});
  expect_ends_well(s);
}
