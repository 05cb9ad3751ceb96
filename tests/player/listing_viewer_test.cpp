// The listing viewer: lines as read from the file, the frame and title, scrolling, keys, closing.
#include <gtest/gtest.h>

#include <optional>

#include "platform/system/environment.hpp"
#include "platform/text/cp437.hpp"
#include "player/interaction/errors.hpp"
#include "player/interaction/going_back.hpp"
#include "player/screen/windows.hpp"
#include "player/commands/listings.hpp"
#include "player/interaction/listing.hpp"
#include "testing/failing_allocations.hpp"
#include "support/scratch_dir.hpp"
#include "tests/player/watching_host.hpp"

using namespace cp437::literals;
using testing_support::ScopedCwd;
using testing_support::ScopedEnv;
using testing_support::ScratchDir;

namespace {

// Column n holds the digit n mod 10, so a cut in the wrong place shows in the text: 1 to 78 ends
// in 8, and the piece from column 81 starts with 1 again.
std::string repeat_digits(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += static_cast<char>('0' + i % 10);
  return s;
}

}  // namespace

// A line is taken in pieces of 80 characters and each piece keeps its first 78, the columns inside
// the frame. Thus 160 characters give 1 to 78 and 81 to 158; columns 79, 80, 159 and 160 are
// dropped. An empty line is put before and after the text, so even an empty file has two.
TEST(ListingLines, PiecesOfEightyCutTo78WithTheEmptyLinesAround) {
  const std::string c100 = repeat_digits(100), c80 = repeat_digits(80), c79 = repeat_digits(79),
                    c78 = repeat_digits(78), c160 = repeat_digits(160);
  struct Case {
    const char* what;
    std::string text;
    player::ListingText lines;
  };
  // A line of exactly 80 characters fills one piece, and its line end must not add an empty one.
  // The NUL case passes its length, 8, because a std::string made from the bare literal would stop
  // at the NUL; "cd" after it is lost, but the next line is still read.
  const Case cases[] = {
      {"empty file", "", {"", ""}},
      {"two lines", "a\nb\n", {"", "a", "b", ""}},
      {"no final new-line", "a\nb", {"", "a", "b", ""}},
      {"empty lines", "\n\n", {"", "", "", ""}},
      {"78 characters", c78 + "\n", {"", c78, ""}},
      {"79 characters", c79 + "\n", {"", c78, ""}},
      {"80 characters: no extra line", c80 + "\nx\n", {"", c78, "x", ""}},
      {"80 characters at the end", c80, {"", c78, ""}},
      {"100 characters: 1-78 and 81-100", c100 + "\n", {"", c78, c100.substr(80), ""}},
      {"160 characters", c160 + "\n", {"", c78, c160.substr(80, 78), ""}},
      {"markup-like text unchanged", "/h/ a // b /r0/\t\n", {"", "/h/ a // b /r0/\t", ""}},
      {"a NUL ends the line's text", std::string("ab\0cd\nx\n", 8), {"", "ab", "x", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(player::split_listing_lines(c.text), c.lines) << c.what;
}

// In code page 437 the characters • ◙ ♪ share the bytes 7, 10 and 13 with control codes. Once
// converted, the byte alone cannot tell a drawn ◙ from a line end, so the reader splits the lines
// correctly and records where such characters stand.
TEST(ListingLines, ControlCodesReadAsCharactersAreGlyphsNotLineEnds) {
  const std::string x79(79, 'x');
  struct Case {
    const char* what;
    std::string file;
    player::ListingText lines;
    std::vector<std::pair<std::size_t, std::size_t>> glyphs;
  };
  // A ◙ as the 80th character falls in the part cut off, so no glyph is recorded; as the 78th it
  // is kept, at column 77. In a file taken as code page 437, the byte 7 stays in the text without
  // a mark.
  const Case cases[] = {
      {"a ◙ inside a line", "a•◙♪b ñ\nc\n", {"", "a\x07\x0A\x0D" "b \xA4", "c", ""}, {{1, 1}, {1, 2}, {1, 3}}},
      {"a ◙ ending a piece of 80", x79 + "◙\ny\n", {"", x79.substr(0, 78), "y", ""}, {}},
      {"a ◙ on column 78", x79.substr(0, 77) + "◙\n", {"", x79.substr(0, 77) + "\x0A", ""}, {{1, 77}}},
      // A file that is not UTF-8 is code page 437 as it stands: its bytes are bytes.
      {"a code page 437 file", "a\x07" "b\xA4\nc\n", {"", "a\x07" "b\xA4", "c", ""}, {}},
  };
  for (const Case& c : cases) {
    const player::Listing read = player::read_listing_lines(c.file);
    EXPECT_EQ(read.lines, c.lines) << c.what;
    EXPECT_EQ(read.glyphs.at, c.glyphs) << c.what;
  }
}

namespace {

using platform::key::kCtrlPgDn;
using platform::key::kCtrlPgUp;
using platform::key::kDown;
using platform::key::kEsc;
using platform::key::kPgDn;
using platform::key::kPgUp;
using platform::key::kReturn;
using platform::key::kUp;

// A listing type with colours of its own: frame 14 on 1, title 0 on 3, text 11 on 1.
constexpr player::WindowType kType{14, 1, 2, 0, 3, 11, 1, 0, 7};

// The members are made in the order written: the folder first, since the current directory and
// PATH are both set from it, and they are undone in reverse. PATH holds nothing but the bin folder
// inside it, so a test that needs a command has to supply it or name its full path.
struct ViewerTest : ::testing::Test, testing_support::WatchingPlayer {
  ScratchDir tmp;
  ScopedCwd cwd{tmp.path()};
  ScopedEnv path{"PATH", tmp / "bin"};

  ViewerTest() {
    // The operands below say t5, so this is the type they are drawn with.
    player.scheme.type(5) = kType;
  }
  // A file of n lines "línea 1" ... in CP437.
  void numbered_file(const std::string& name, int n) {
    std::string text;
    // The byte A1 is í in code page 437. A file of n lines makes a listing of n + 2, counting the
    // empty lines around it.
    for (int i = 1; i <= n; ++i) text += "l\xA1nea " + std::to_string(i) + "\n";
    tmp.write(name, text);
  }
  // Runs the command with the keys typed one by one; returns the exit code of a fatal end, or -1.
  int view(const char* operand, const std::vector<platform::KeyCode>& keys) {
    // The keys are queued before the command starts, because it does not return until a key closes
    // the viewer. A list for a view that opens normally must therefore end in such a key.
    type_keys(keys);
    return attempt([&] { player::cmd_listing(player, operand); });
  }
  // Whether some row of the screen at the i-th key wait holds the text.
  bool holds(std::size_t wait, const std::string& utf8) {
    for (int r = 1; r <= 25; ++r)
      if (host.waits.at(wait).screen.row_text(r).find(utf8) != std::string::npos) return true;
    return false;
  }
  // What a view row showed at the i-th key wait: columns 2 to 79, trailing blanks dropped.
  std::string shown(std::size_t wait, int r) {
    // at() throws when there was no such key wait, so a wrong index fails the test rather than
    // reading past the end.
    const platform::Screen& screen = host.waits.at(wait).screen;
    std::string bytes;
    for (int c = 2; c <= 79; ++c) bytes += static_cast<char>(screen.at(c, r).ch);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole string is
    // erased and the row reads as "".
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return cp437::to_utf8(bytes);
  }
  // The status line's text at the i-th key wait, columns 3 to 78.
  std::string status(std::size_t wait) {
    std::string bytes;
    for (int c = 3; c <= 78; ++c) bytes += static_cast<char>(host.waits.at(wait).screen.at(c, 24).ch);
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return cp437::to_utf8(bytes);
  }
  // Takes the listing's index, not the file's: index 0 is the empty line in front, and index k is
  // the file's line k.
  static std::string line(int k) { return k == 0 ? "" : "línea " + std::to_string(k); }
};

}  // namespace

TEST_F(ViewerTest, TheFrameTitleLinesAndPromptThenTheScreenComesBack) {
  numbered_file("PROG.C", 3);
  // The pattern puts something recognisable under the viewer, so that text not put back afterwards
  // is noticed.
  paint_pattern();
  const platform::Screen before = console.screen();
  // Unusual values for the colour and the cursor, to be found unchanged after the viewer closes.
  console.set_attr(0x2A);
  console.move_to(33, 7);
  EXPECT_EQ(view(" t5 PROG.C", {kReturn}), -1);

  ASSERT_EQ(host.waits.size(), 1u);
  const platform::Screen& s = host.waits[0].screen;
  // An attribute is the foreground plus 16 times the background: the frame is 14 on 1, which gives
  // 30. The blanks are 15 on 1, a colour apart from that of the text.
  const std::uint8_t frame = 14 + 16 * 1, title = 0 + 16 * 3, text = 11 + 16 * 1, blank = 15 + 16 * 1;
  // The frame takes rows 4 to 22 and columns 1 to 80, which leaves 17 rows, 5 to 21, and 78
  // columns for the listing.
  for (auto [col, row, ch] : {std::tuple{1, 4, 0xDA}, {80, 4, 0xBF}, {1, 22, 0xC0}, {80, 22, 0xD9},
                              {1, 13, 0xB3}, {80, 5, 0xB3}, {2, 4, 0xC4}, {40, 22, 0xC4}})
    EXPECT_EQ(s.at(col, row), (platform::Cell{static_cast<std::uint8_t>(ch), frame})) << col << "," << row;
  // " PROG.C " centred: column (76 - 6) / 2 + 2.
  EXPECT_EQ(s.row_text(4).substr(std::string("┌").size() + 35 * std::string("─").size(), 8), " PROG.C ");
  // The title's colour covers the blank on each side of the name too: 8 cells from column 37 to
  // 44, with the border going on at 36 and 45.
  for (int col = 37; col <= 44; ++col) EXPECT_EQ(s.at(col, 4).attr, title) << col;
  EXPECT_EQ(s.at(36, 4).ch, 0xC4);
  EXPECT_EQ(s.at(45, 4).ch, 0xC4);
  // Three file lines and the two empty ones fill rows 5 to 9; row 10 is already past the end of
  // the listing.
  const std::vector<std::string> rows = {"", "línea 1", "línea 2", "línea 3", "", ""};
  for (int r = 5; r <= 10; ++r) EXPECT_EQ(shown(0, r), rows[static_cast<std::size_t>(r - 5)]) << r;
  EXPECT_EQ(shown(0, 21), "");
  // The text colour reaches only as far as the line itself. The rest of its row, and rows without
  // a line, have the blank colour.
  EXPECT_EQ(s.at(2, 6), (platform::Cell{'l', text}));
  EXPECT_EQ(s.at(79, 6), (platform::Cell{' ', blank}));
  EXPECT_EQ(s.at(2, 21), (platform::Cell{' ', blank}));
  EXPECT_EQ(status(0), "↑ ↓ desplaza texto, Return continúa, F1=ayuda:");
  // The prompt has 46 characters from column 3 to 48. A blank follows, and the cursor waits in
  // column 50.
  EXPECT_EQ(host.waits[0].cursor.col, 3 + 47);
  EXPECT_EQ(host.waits[0].cursor.row, 24);
  EXPECT_TRUE(host.waits[0].cursor.visible);

  // Row 24 is left out because the viewer writes its prompt there. The comparison is of text only,
  // not of colours.
  for (int r = 1; r <= 25; ++r)
    if (r != 24) {
      EXPECT_EQ(console.screen().row_text(r), before.row_text(r)) << r;
    }
  EXPECT_EQ(console.attr(), 0x2A);
  EXPECT_EQ(console.col(), 33);
  EXPECT_EQ(console.row(), 7);
  EXPECT_FALSE(console.cursor_visible());
}

// The view has 17 rows, so with 40 lines the top can go from 0 to 23. A page moves it by 16, which
// keeps one line in sight from the page before: 0, 16, then 23 instead of 32. Going up from 23
// gives 7, then 0.
TEST_F(ViewerTest, ScrollingKeepsTheTopBetweenZeroAndNMinus17) {
  numbered_file("PROG.C", 38);  // N = 40
  struct KeyAndTop {
    platform::KeyCode key;
    int top;
  };
  const KeyAndTop steps[] = {
      {kPgDn, 16}, {kPgDn, 23}, {kPgDn, 23}, {kPgUp, 7},  {kPgUp, 0},     {kPgUp, 0},
      {kDown, 1},  {kDown, 2},  {kUp, 1},    {kUp, 0},    {kUp, 0},       {kCtrlPgDn, 23},
      {kDown, 23}, {kUp, 22},   {kDown, 23}, {kCtrlPgDn, 23}, {kCtrlPgUp, 0}, {kCtrlPgUp, 0},
  };
  std::vector<platform::KeyCode> keys;
  for (const KeyAndTop& st : steps) keys.push_back(st.key);
  keys.push_back(kReturn);
  const int bells = host.inner.bells();
  ASSERT_EQ(view(" t5 PROG.C", keys), -1);
  // Wait 0 comes before any key, so the screen after step i is wait i + 1. The closing Return adds
  // no wait.
  ASSERT_EQ(host.waits.size(), std::size(steps) + 1);
  EXPECT_EQ(shown(0, 5), line(0));
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const int t = steps[i].top;
    EXPECT_EQ(shown(i + 1, 5), line(t)) << "step " << i;
    // The first, the middle and the last row are checked, so a scroll that moves only part of the
    // view is caught.
    EXPECT_EQ(shown(i + 1, 13), line(t + 8)) << "step " << i;
    // With the top at 23 the last row holds index 39, the empty line at the end, for which line()
    // would give a text.
    EXPECT_EQ(shown(i + 1, 21), t + 16 == 39 ? "" : line(t + 16)) << "step " << i;
    EXPECT_EQ(host.waits[i + 1].cursor.col, host.waits[0].cursor.col) << "step " << i;
    EXPECT_EQ(host.waits[i + 1].cursor.row, 24) << "step " << i;
  }
  EXPECT_EQ(host.inner.bells(), bells);  // keys at a limit do nothing, silently
}

TEST_F(ViewerTest, ShortListingsDoNotScroll) {
  struct Case {
    int file_lines;
    std::vector<platform::KeyCode> keys;
    int top_after;
  };
  const Case cases[] = {
      {0, {kDown, kPgDn, kCtrlPgDn, kUp, kPgUp, kCtrlPgUp}, 0},  // N = 2
      {15, {kDown, kPgDn, kCtrlPgDn}, 0},                         // N = 17: a full view
      {16, {kDown, kDown, kPgDn, kCtrlPgDn}, 1},                  // N = 18: one step
  };
  for (const Case& c : cases) {
    // The waits are counted anew for each file, so that the last one belongs to this listing.
    host.waits.clear();
    numbered_file("F.TXT", c.file_lines);
    std::vector<platform::KeyCode> keys = c.keys;
    keys.push_back(kReturn);
    const int bells = host.inner.bells();
    ASSERT_EQ(view(" t5 F.TXT", keys), -1) << c.file_lines;
    // The screen at the last wait shows the result of all the keys before the closing Return.
    const std::size_t last = host.waits.size() - 1;
    EXPECT_EQ(shown(last, 5), line(c.top_after)) << c.file_lines;
    for (int r = 6; r <= 21; ++r) {
      // Row 5 shows index top_after, so row r shows top_after + r - 5. For 16 file lines and top
      // 1, row 21 gives 17, past the file's last line, and must be blank.
      const int k = c.top_after + r - 5;
      EXPECT_EQ(shown(last, r), k <= c.file_lines ? line(k) : "") << c.file_lines << " row " << r;
    }
    EXPECT_EQ(host.inner.bells(), bells) << c.file_lines;
  }
}

TEST_F(ViewerTest, LongLinesAndMarkupLikeTextShowAsRead) {
  std::string c100, c80;
  for (int i = 1; i <= 100; ++i) c100 += static_cast<char>('0' + i % 10);
  c80 = c100.substr(0, 80);
  tmp.write("L.TXT", c100 + "\n" + c80 + "\n/h/ a // b\n");
  ASSERT_EQ(view(" t5 L.TXT", {kReturn}), -1);
  // Row 5 is the empty line in front, so the file's text starts in row 6. The 100 characters take
  // two rows and the 80 only one.
  EXPECT_EQ(shown(0, 6), c100.substr(0, 78));
  EXPECT_EQ(shown(0, 7), c100.substr(80));
  EXPECT_EQ(shown(0, 8), c80.substr(0, 78));
  EXPECT_EQ(shown(0, 9), "/h/ a // b");
  EXPECT_EQ(shown(0, 10), "");
}

TEST_F(ViewerTest, ControlCodesOfTheFileShowAsGlyphsInsideTheFrame) {
  // A UTF-8 listing with characters on control codes, long enough to scroll, and
  // a name holding one (the lesson line gives its code page 437 byte).
  std::string text = "/* a•◘○◙♪▲⌂b */\n";
  // With the first line this makes 21 file lines and a listing of 23, so the top can go down to 6.
  for (int i = 1; i <= 20; ++i) text += "línea " + std::to_string(i) + "\n";
  tmp.write("G•.C", text);
  const int bells = host.inner.bells();
  // Each way the view writes a row: drawing, ↓ and ↑ by moving cells, the page keys by redrawing.
  ASSERT_EQ(view(" t5 G\x07.C", {kDown, kUp, kPgDn, kPgUp, kReturn}), -1);
  // The row expected to hold the line with the glyphs at each wait: the start, then ↓, ↑, PgDn and
  // PgUp. It is index 1, so top 0 puts it in row 6 and top 1 in row 5; at top 6 it is out of
  // sight, which 0 marks.
  const int row_of_line[] = {6, 5, 6, 0, 6};
  ASSERT_EQ(host.waits.size(), std::size(row_of_line));
  const std::uint8_t frame = 14 + 16 * 1;
  std::string bottom_border = "└";
  for (int i = 0; i < 78; ++i) bottom_border += "─";
  bottom_border += "┘";
  for (std::size_t wait = 0; wait < host.waits.size(); ++wait) {
    if (row_of_line[wait] != 0) {
      EXPECT_EQ(shown(wait, row_of_line[wait]), "/* a•◘○◙♪▲⌂b */") << wait;
    }
    // The right and lower borders are checked at every wait: a byte 10 or 13 acted on as a control
    // code, instead of drawn, would move the writing position and could spoil them.
    for (int r = 5; r <= 21; ++r) EXPECT_EQ(host.waits[wait].screen.at(80, r), (platform::Cell{0xB3, frame})) << r;
    EXPECT_EQ(host.waits[wait].screen.row_text(22), bottom_border) << wait;
  }
  EXPECT_EQ(shown(0, 7), "línea 1");
  // " G•.C " centred: column (76 - 4) / 2 + 2.
  EXPECT_EQ(host.waits[0].screen.row_text(4).substr(std::string("┌").size() + 36 * std::string("─").size(), 8), " G•.C ");
  EXPECT_EQ(host.inner.bells(), bells);
}

TEST_F(ViewerTest, KeysThatAreNotTheViewersBeep) {
  numbered_file("PROG.C", 3);
  const int bells = host.inner.bells();
  ASSERT_EQ(view(" t5 PROG.C", {'x', platform::key::kHome, 'r', 'R', platform::key::kF2, kReturn}), -1);
  // One bell for each key but the Return, which closes the viewer.
  EXPECT_EQ(host.inner.bells(), bells + 5);  // R has nothing to run here
}

TEST_F(ViewerTest, RRunsTheProgramOfTheLineAndTheViewerStays) {
  numbered_file("PROG.C", 3);
  // The program lies in the current folder, not in the bin folder that PATH names. Each argument
  // is written with a bar after it, and the file is appended to, so both the splitting and the
  // number of runs can be read from it.
  tmp.script("prog", "printf '%s|' \"$@\" >> " + (tmp / "ran") + "; exit 9");
  // A mark that the program's status 9 would overwrite if a run from the viewer set the answer.
  player.win().set_answer("#c");
  ASSERT_EQ(view(" t5 PROG.C   prog uno  dos", {'r', 'R', kReturn}), -1);
  // Both r and R run it, and the two blanks between uno and dos do not make an empty argument.
  EXPECT_EQ(tmp.read("ran"), "uno|dos|uno|dos|");
  EXPECT_EQ(host.handovers.size(), 2u);
  ASSERT_EQ(host.waits.size(), 3u);
  EXPECT_EQ(status(0), "↑ ↓desplaza texto, R ejecuta, Return continúa, F1=ayuda:");
  EXPECT_EQ(host.waits[1].screen, host.waits[0].screen);  // the viewer is as it was
  EXPECT_EQ(host.waits[2].screen, host.waits[0].screen);
  EXPECT_EQ(host.waits[1].cursor.col, host.waits[0].cursor.col);
  EXPECT_EQ(host.waits[1].cursor.row, host.waits[0].cursor.row);
  EXPECT_EQ(player.win().answer, "#c");  // a run from the viewer leaves no status
}

TEST_F(ViewerTest, OnlyBlanksAfterTheNameOfferRWhichThenHasNothingToRun) {
  numbered_file("PROG.C", 3);
  // The blanks after the name are enough for the viewer to offer R. The fault is found only when R
  // is pressed, and it ends the player with 1 although the viewer had opened.
  EXPECT_EQ(view(" t5 PROG.C  ", {'R'}), 1);
  EXPECT_EQ(error_message(), " - Parámetros incorrectos:");  // the parameter error of the run
  EXPECT_TRUE(host.handovers.empty());
  EXPECT_EQ(status(0), "↑ ↓desplaza texto, R ejecuta, Return continúa, F1=ayuda:");
}

TEST_F(ViewerTest, F1ShowsTheHelpWithItsRLineOnlyWhenThereIsAProgram) {
  numbered_file("PROG.C", 3);
  for (const char* operand : {" t5 PROG.C", " t5 PROG.C prog"}) {
    host.waits.clear();
    const int bells = host.inner.bells();
    // The first Return closes the help and the second the viewer, so the help is on screen at wait
    // 1 and the viewer alone at waits 0 and 2.
    ASSERT_EQ(view(operand, {platform::key::kF1, kReturn, kReturn}), -1) << operand;
    ASSERT_EQ(host.waits.size(), 3u);
    EXPECT_TRUE(holds(1, "Puede desplazar el texto pulsando:")) << operand;
    EXPECT_EQ(holds(1, "Ejecuta el programa"), std::string(operand).ends_with("prog")) << operand;
    EXPECT_EQ(host.waits[2].screen, host.waits[0].screen) << operand;  // the help went without a trace
    EXPECT_EQ(host.inner.bells(), bells) << operand;
  }
}

TEST_F(ViewerTest, CtrlPrtScPrintsTheListingAndTheViewerStays) {
  numbered_file("PROG.C", 3);
  // The variable names the printer device; a plain file in the scratch folder takes its place and
  // keeps the bytes sent.
  ScopedEnv lpt1("TIZAMAR_LPT1", tmp / "lpt1");
  ASSERT_EQ(view(" t5 PROG.C", {kPgDn, platform::key::kCtrlPrtSc, kReturn}), -1);
  const std::string out = tmp.read("lpt1");
  EXPECT_TRUE(out.starts_with("Tizamar - Listado del fichero \"PROG.C\"")) << out;
  // The empty lines around the listing are printed too: one follows the header's line end, the
  // other stands before the form feed. The í goes out as its code page 437 byte and each line ends
  // in CR LF.
  EXPECT_TRUE(out.ends_with("\r\n\r\nl\xA1nea 1\r\nl\xA1nea 2\r\nl\xA1nea 3\r\n\r\n\f")) << out;
  ASSERT_EQ(host.waits.size(), 3u);
  EXPECT_EQ(host.waits[2].screen, host.waits[1].screen);
}

TEST_F(ViewerTest, TheFileIsFoundByItsNameInUtf8AndElseByItsBytes) {
  // The lesson gives the name in code page 437, with ó as the byte A2, but the file's name on disk
  // is UTF-8, so the viewer has to convert it to find this one.
  tmp.write("canción.c", "utf8\n");
  tmp.write("A\xA4O.C", "bytes\n");  // a name copied from a code page 437 disk
  // The second operand is in small letters while the file's name has capitals, so the search by
  // bytes also ignores the case of the letters.
  for (auto [operand, first] : {std::pair{" t5 canci\xA2n.c", "utf8"}, {" t5 a\xA4o.c", "bytes"}}) {
    host.waits.clear();
    ASSERT_EQ(view(operand, {kReturn}), -1) << first;
    EXPECT_EQ(shown(0, 6), first);
  }
}

TEST_F(ViewerTest, PrintingSendsTheFilesCharactersAndOnlyThePrintersOwnControls) {
  // A UTF-8 listing: • ◙ ♪ ▲ ⌂ came as characters and print as such; its tab is a tab.
  // Its name holds a • too, which the header prints as a character.
  tmp.write("G•.C", "a•◙♪▲⌂\tb\n");
  struct Case {
    const char* what;
    // No value means the spooler, reached through the lp command; otherwise the path that stands
    // for the printer device.
    std::optional<std::string> device;
    std::string printed_name;
    std::string printed_line;
  };
  // A code page 437 printer has no printable byte for a character on a control code.
  const Case cases[] = {
      {"spooler", std::nullopt, "\"G•.C\"", "a•◙♪▲⌂\tb\n"},
      {"device", tmp / "lpt1", "\"G?.C\"", "a?????\tb\r\n"},
  };
  tmp.script("bin/lp", "/bin/cat > " + (tmp / "spooled"));
  for (const Case& c : cases) {
    ScopedEnv lpt1("TIZAMAR_LPT1", c.device);
    ASSERT_EQ(view(" t5 G\x07.C", {platform::key::kCtrlPrtSc, kReturn}), -1) << c.what;
    const std::string out = c.device ? tmp.read("lpt1") : tmp.read("spooled");
    const std::string end = c.device ? "\r\n" : "\n";
    // Reading back from the form feed: the empty line that closes the listing, the line of text
    // with its own line end, the empty line in front and the end of the header.
    EXPECT_TRUE(out.ends_with(end + end + c.printed_line + end + "\f")) << c.what << ": " << out;
    EXPECT_TRUE(out.starts_with("Tizamar - Listado del fichero " + c.printed_name + " - ")) << c.what << ": " << out;
  }
}

// Two kinds of error are told apart. An operand without the small t, the number or the name is a
// parameter error; one of the right form with a type such as 0, 31 or -1 gets the message about
// the window type.
TEST_F(ViewerTest, OperandErrors) {
  numbered_file("PROG.C", 3);
  struct Case {
    const char* operand;
    const char* message;
  };
  const char* const bad = " - Parámetros incorrectos:";
  const char* const type = " - Número de tipo de ventana no válido:";
  for (const Case& c : {Case{"", bad}, Case{" PROG.C", bad}, Case{" t5", bad}, Case{" x5 PROG.C", bad},
                        Case{" T5 PROG.C", bad}, Case{" t0 PROG.C", type}, Case{" t31 PROG.C", type},
                        Case{" t-1 PROG.C", type}}) {
    host.waits.clear();
    EXPECT_EQ(view(c.operand, {}), 1) << c.operand;
    EXPECT_EQ(error_message(), c.message) << c.operand;
    // Column 1 of row 4 would hold the frame's upper left corner, so the operand is checked before
    // anything of the viewer is drawn.
    EXPECT_NE(host.waits.back().screen.at(1, 4).ch, 0xDA) << c.operand;  // no frame was drawn
  }
}

TEST_F(ViewerTest, TheOperandMayHaveBlanksBetweenItsParts) {
  numbered_file("PROG.C", 3);
  ASSERT_EQ(view("   t 5    PROG.C", {kReturn}), -1);
  EXPECT_EQ(shown(0, 6), "línea 1");
}

TEST_F(ViewerTest, AMissingFileIsReportedUnderTheFrameAndTitle) {
  // Here the frame and title are already up when the file turns out to be missing, so the message
  // goes to the status line and not to an error window.
  EXPECT_EQ(view(" t5 NOHAY.C", {}), 1);
  EXPECT_EQ(status_line(), "- No puedo leer el fichero NOHAY.C");
  EXPECT_EQ(host.waits.back().screen.at(1, 4).ch, 0xDA);
  EXPECT_TRUE(holds(host.waits.size() - 1, " NOHAY.C "));
}

TEST_F(ViewerTest, NoMemoryForTheSaveAreaOrTheLines) {
  numbered_file("PROG.C", 3);
  struct Case {
    int after;  // blocks given first: the save area, then the lines' block as it grows
    bool window;
  };
  // With no block given, the save area fails before there is a frame, and the error comes in a
  // window. With one or two given, the frame is up and it is the lines that find no room, so the
  // message is on the status line.
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
    host.waits.clear();
    {
      // The inner block ends the failures before the messages are checked, since those checks
      // build strings of their own.
      const platform::FailingAllocations failing(c.after, 1);
      EXPECT_EQ(view(" t5 PROG.C", {}), 1) << c.after;
    }
    if (c.window) {
      EXPECT_EQ(error_message(), " - No hay suficiente memoria:");
    } else {
      EXPECT_EQ(status_line(), "- No hay suficiente memoria") << c.after;
    }
  }
}

TEST_F(ViewerTest, AReadErrorOffersTheDiskBoxAndReturnReadsAgain) {
  numbered_file("PROG.C", 3);
  int failures = 1;
  // The count is tested before it is lowered, so with 1 the first read fails and the next ones
  // succeed.
  services.read_fails = [&](const std::string&) { return failures-- > 0; };
  // The first Return answers the disk box and has the file read again; the second closes the
  // viewer.
  ASSERT_EQ(view(" t5 PROG.C", {kReturn, kReturn}), -1);
  ASSERT_EQ(host.waits.size(), 2u);
  EXPECT_TRUE(holds(0, "- No puedo leer del disquete"));
  EXPECT_EQ(shown(1, 6), "línea 1");

  failures = 1;
  host.waits.clear();
  EXPECT_EQ(view(" t5 PROG.C", {kEsc}), 1);  // Esc in the disk box ends the player
}

// Left and Esc go back with the current window allowed as the target.
TEST_F(ViewerTest, LeftAndEscMayReturnToAPromptOfTheCurrentWindow) {
  numbered_file("PROG.C", 3);
  // The commands lie one after another, each ended by a NUL. The first takes 12 characters and its
  // NUL, so "k" starts at 13 and "m d1" at 15. It is static because the player keeps pointers into
  // it.
  static const char lesson[] = "w 1 h3 v3 t1\0k\0m d1\0l t5 PROG.C\0";
  const char* const prompt = lesson + 13;
  const char* const menu = lesson + 15;
  struct Case {
    platform::KeyCode key;
    int kind;  // what the window recorded
    const char* resume;
  };
  for (const Case c : {Case{platform::key::kLeft, player::kKindKey, prompt}, Case{kEsc, 2, menu}}) {
    // The window has to be open first, since the trail entry takes its serial number and the mark
    // is made on it.
    player::open_window(player, 1, 10, 6, 50, 12, 1);
    player::push_trail(player, lesson, player.win().serial, player::kKindOpened, nullptr);
    player::mark_window_entry(player, c.kind, c.resume);
    // Cleared just before the command, so that finding it set afterwards shows that this key moved
    // the script.
    player.cursor_moved = false;
    ASSERT_EQ(view(" t5 PROG.C", {c.key}), -1);
    // These are pointers, so the place in the lesson is compared and not the text found there.
    EXPECT_EQ(player.script_cursor, c.resume);
    EXPECT_TRUE(player.cursor_moved);
    EXPECT_EQ(player.windows.count(), 1);  // still open, its content unchanged
    // The fixture's player serves both rounds, so the window and the trail are emptied before the
    // next key is tried.
    player::close_all_windows(player);
    player.trail.count = 0;
  }
}
