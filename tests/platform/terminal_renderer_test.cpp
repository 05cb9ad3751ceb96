// The cell renderer by what a terminal shows after its bytes: each update replayed on a virtual
// terminal must show what a full redraw shows; a few byte counts where cheapness is the point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>

#include "platform/render/cell_renderer.hpp"
#include "support/virtual_terminal.hpp"

using platform::Cell;
using platform::CellRenderer;
using platform::ColourDepth;
using platform::CursorView;
using platform::Screen;
using testing_support::Erasing;
using testing_support::Margins;
using testing_support::Moves;
using testing_support::Scrolling;
using testing_support::stand_in_strings;
using testing_support::VirtualTerminal;

namespace {

constexpr CursorView kCursorHidden{1, 1, false};
constexpr ColourDepth kDepth256 = ColourDepth::kColour256;
constexpr ColourDepth kDepth8 = ColourDepth::kColour8;
constexpr ColourDepth kDepthMono = ColourDepth::kMono;

// How the renderer is set up and which terminal it draws on.
struct RenderSetup {
  Scrolling scrolling = Scrolling::kNone;
  int terminal_rows = 25;
  int terminal_cols = 80;  // columns beyond the screen's are the terminal's own
  Margins margins = Margins::kWrapOnNextCharacter;
  ColourDepth depth = kDepth256;     // the picture's
  ColourDepth terminal = kDepth256;  // the terminal's
  Erasing erasing = Erasing::kNone;
  Moves moves = Moves::kAddressOnly;
  bool repeat_any_glyph = false;  // the terminal repeats a glyph of several bytes too
};

bool erases_in_background(const RenderSetup& s) { return s.erasing == Erasing::kCellsAndRepeatsInBackground; }

CellRenderer renderer_for(const RenderSetup& s) {
  platform::ControlStrings strings = stand_in_strings(s.scrolling, s.erasing, s.moves);
  strings.repeat_any_glyph = s.repeat_any_glyph;
  CellRenderer r{strings};
  r.set_terminal_rows(s.terminal_rows);
  r.set_terminal_cols(s.terminal_cols);
  r.set_last_cell_scrolls(s.margins == Margins::kWrapAtOnce && s.terminal_rows == Screen::kRows);
  r.set_wrap_waits(s.margins == Margins::kWrapOnNextCharacter);
  return r;
}

// A renderer drawing on a virtual terminal, and the same picture drawn whole on a fresh one.
struct Drawing {
  RenderSetup setup;
  CellRenderer renderer = renderer_for(setup);
  VirtualTerminal terminal{setup.terminal_rows, setup.margins, setup.terminal_cols, erases_in_background(setup)};
  std::string last;  // the bytes of the last update

  explicit Drawing(RenderSetup s = {}) : setup(s) {}

  void show(const Screen& screen, CursorView cursor = kCursorHidden) {
    last = renderer.update(screen, cursor, setup.depth, setup.terminal, true);
    terminal.feed(last);
  }
  // Empty when the terminal shows what a full redraw of `screen` shows, else the first difference.
  std::string differs_from_full_redraw(const Screen& screen, CursorView cursor = kCursorHidden) const {
    CellRenderer fresh = renderer_for(setup);
    VirtualTerminal whole(setup.terminal_rows, setup.margins, setup.terminal_cols, erases_in_background(setup));
    whole.feed(fresh.update(screen, cursor, setup.depth, setup.terminal, true));
    if (!terminal.error().empty()) return terminal.error();
    // A last cell that cannot be written shows what was there before, unless it is a blank:
    // the comparison takes the full redraw's there (on a copy, made only then).
    const Cell corner = screen.at(Screen::kCols, Screen::kRows);
    const bool last_blank = (corner.ch == ' ' || corner.ch == 0 || corner.ch == 0xFF ||
                             (setup.depth == kDepthMono && (corner.attr & 15) == ((corner.attr >> 4) & 7))) &&
                            (corner.attr & 0x80) == 0;
    std::optional<VirtualTerminal> with_corner;
    if (setup.margins == Margins::kWrapAtOnce && setup.terminal_rows == Screen::kRows && !last_blank) {
      with_corner.emplace(terminal);
      with_corner->set(Screen::kCols, Screen::kRows, whole.at(Screen::kCols, Screen::kRows));
    }
    const VirtualTerminal& shown = with_corner ? *with_corner : terminal;
    std::string d = VirtualTerminal::first_difference(shown, whole, setup.terminal_rows);
    if (d.empty() && cursor.visible &&
        (terminal.cursor_col() != cursor.col || terminal.cursor_row() != cursor.row || !terminal.cursor_visible()))
      d = "cursor at " + std::to_string(terminal.cursor_col()) + "," + std::to_string(terminal.cursor_row());
    if (d.empty() && terminal.cursor_visible() != cursor.visible) d = "cursor visibility";
    // Beside and below the screen the terminal keeps its own colours.
    for (int row = 1; row <= setup.terminal_rows && d.empty(); ++row)
      for (int col = row <= Screen::kRows ? Screen::kCols + 1 : 1; col <= setup.terminal_cols && d.empty(); ++col)
        if (!(terminal.at(col, row) == VirtualTerminal::Cell{}))
          d = "the terminal's own cell " + std::to_string(col) + "," + std::to_string(row) + " drawn on";
    return d;
  }
};

}  // namespace

TEST(Renderer, TheFirstUpdateShowsEveryCellAndAnUnchangedScreenCostsNothing) {
  Drawing d;
  Screen screen;
  screen.fill(Cell{0xB1, 0x1F});  // a shaded block, white on blue
  d.show(screen);
  EXPECT_EQ(d.differs_from_full_redraw(screen), "");
  EXPECT_EQ(d.terminal.at(80, 25).glyph, "\u2592");
  EXPECT_EQ(d.terminal.at(1, 1).pen, (VirtualTerminal::Pen{231, 19}));
  d.show(screen);
  EXPECT_EQ(d.last, "");
}

TEST(Renderer, SingleChangesInTheSameColoursCostTheCharactersOnly) {
  Drawing d;
  Screen screen;
  screen.fill(Cell{' ', 0x1F});
  d.show(screen);
  screen.at(40, 12) = Cell{'a', 0x1F};
  d.show(screen);
  EXPECT_EQ(d.last, "<11,39>a");
  screen.at(41, 12) = Cell{'b', 0x1F};
  d.show(screen);
  EXPECT_EQ(d.last, "b");  // typing on: the cursor stands there already
  screen.at(40, 13) = Cell{'c', 0x4E};
  d.show(screen);
  EXPECT_EQ(d.differs_from_full_redraw(screen), "");
}

TEST(Renderer, ShortGapsAreRewrittenRatherThanJumped) {
  Drawing d;
  Screen screen;
  screen.fill(Cell{'.', 0x07});
  d.show(screen);
  screen.at(10, 5) = Cell{'a', 0x07};
  screen.at(12, 5) = Cell{'b', 0x07};  // one unchanged cell between
  screen.at(30, 5) = Cell{'c', 0x07};  // far away
  d.show(screen);
  EXPECT_EQ(d.last, "<4,9>a.b<4,29>c");
  EXPECT_EQ(d.differs_from_full_redraw(screen), "");
}

TEST(Renderer, AttributesGoneOffAreGoneFromTheNextCells) {
  Drawing d({.depth = kDepth8, .terminal = kDepth8});
  Screen screen;
  screen.fill(Cell{' ', 0x07});
  d.show(screen);
  screen.at(1, 1) = Cell{'A', 0x8F};  // blinking white: bold light grey on 8 colours
  screen.at(2, 1) = Cell{'B', 0x07};
  screen.at(3, 1) = Cell{'C', 0x70};
  d.show(screen);
  EXPECT_EQ(d.differs_from_full_redraw(screen), "");
  EXPECT_TRUE(d.terminal.at(1, 1).pen.bold && d.terminal.at(1, 1).pen.blink);
  EXPECT_FALSE(d.terminal.at(2, 1).pen.bold || d.terminal.at(2, 1).pen.blink);
}

TEST(Renderer, TheCursorIsShownWhereItStandsAndPlacedOnlyWhenItMoves) {
  Drawing d;
  Screen screen;
  d.show(screen);
  d.show(screen, CursorView{5, 23, true});
  EXPECT_EQ(d.differs_from_full_redraw(screen, CursorView{5, 23, true}), "");
  d.show(screen, CursorView{5, 23, true});
  EXPECT_EQ(d.last, "");
  d.show(screen, CursorView{5, 23, false});
  EXPECT_FALSE(d.terminal.cursor_visible());
}

TEST(Renderer, TheCursorTakesTheShortestWayThereAndArrives) {
  struct Row {
    CursorView from, to;
    Moves moves;
    const char* bytes;
  } rows[] = {
      {{40, 12, true}, {41, 12, true}, Moves::kAll, "<+>"},
      {{40, 12, true}, {1, 12, true}, Moves::kAll, "\r"},
      {{40, 12, true}, {1, 13, true}, Moves::kAll, "\n\r"},
      {{40, 12, true}, {37, 12, true}, Moves::kAll, "\b\b\b"},
      {{40, 12, true}, {40, 15, true}, Moves::kAll, "\n\n\n"},
      {{40, 12, true}, {40, 9, true}, Moves::kAll, "<y8>"},
      {{40, 12, true}, {40, 9, true}, Moves::kRelativeOnly, "<^3>"},
      {{40, 12, true}, {45, 20, true}, Moves::kAll, "<19,44>"},  // two relative moves are longer
      {{40, 12, true}, {1, 1, true}, Moves::kAll, "<hm>"},
      {{5, 3, true}, {70, 3, true}, Moves::kRelativeOnly, "<+65>"},
      {{70, 12, true}, {2, 12, true}, Moves::kRelativeOnly, "\r<+>"},
      {{3, 25, true}, {80, 1, true}, Moves::kAll, "<0,79>"},
      {{40, 12, true}, {40, 12, true}, Moves::kAll, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.from.col) + "," + std::to_string(row.from.row) + " to " +
                 std::to_string(row.to.col) + "," + std::to_string(row.to.row));
    Drawing d({.moves = row.moves});
    Screen screen;
    d.show(screen, row.from);
    d.show(screen, row.to);
    EXPECT_EQ(d.last, row.bytes);
    EXPECT_EQ(d.differs_from_full_redraw(screen, row.to), "");
  }
  // Past the last column: the cursor waits there for a carriage return where the
  // terminal wraps at the next glyph, is beside the screen on a wider terminal,
  // and is not known where the terminal has wrapped at once.
  struct AfterTheLastColumn {
    Margins margins;
    int terminal_cols;
    const char* bytes;
  } after[] = {
      {Margins::kWrapOnNextCharacter, 80, "<x79>z\r\n"},
      {Margins::kWrapOnNextCharacter, 100, "<x79>z\n\r"},
      {Margins::kWrapAtOnce, 80, "<x79>z<5,0>"},
  };
  for (const AfterTheLastColumn& a : after) {
    SCOPED_TRACE(a.bytes);
    Drawing d({.terminal_rows = 40, .terminal_cols = a.terminal_cols, .margins = a.margins, .moves = Moves::kAll});
    Screen screen;
    d.show(screen, CursorView{70, 5, true});
    screen.at(80, 5) = Cell{'z', 0x07};
    d.show(screen, CursorView{1, 6, true});
    EXPECT_EQ(d.last, a.bytes);
    EXPECT_EQ(d.differs_from_full_redraw(screen, CursorView{1, 6, true}), "");
    // The last column written again, from where the cursor waits after writing it.
    screen.at(80, 7) = Cell{'y', 0x07};
    d.show(screen, kCursorHidden);
    screen.at(80, 7) = Cell{'x', 0x07};
    d.show(screen, kCursorHidden);
    EXPECT_EQ(d.differs_from_full_redraw(screen, kCursorHidden), "");
  }
}

TEST(Renderer, CellsInOnePenAreDrawnTogetherRatherThanBetweenTwoPenChangesOnEveryRow) {
  // A window with a shadow down its right side and a highlighted word on each row.
  for (Moves moves : {Moves::kAll, Moves::kRelativeOnly}) {
    Drawing d({.erasing = Erasing::kCellsAndRepeatsInBackground, .moves = moves});
    Screen screen;
    screen.fill(Cell{' ', 0x07});
    d.show(screen);
    for (int row = 5; row <= 15; ++row) {
      for (int col = 10; col <= 40; ++col) screen.at(col, row) = Cell{'x', 0x1F};
      for (int col = 20; col <= 23; ++col) screen.at(col, row) = Cell{'w', 0x1E};
      screen.at(41, row) = screen.at(42, row) = Cell{' ', 0x20};
    }
    d.show(screen);
    EXPECT_EQ(d.differs_from_full_redraw(screen), "");
    auto count = [&](const std::string& what) {
      std::size_t n = 0;
      for (std::size_t at = d.last.find(what); at != std::string::npos; at = d.last.find(what, at + 1)) ++n;
      return n;
    };
    // The window's background and the shadow's, the text's colour and the word's,
    // each given once or twice, not once a row.
    EXPECT_LE(count("<b"), 3u) << d.last;
    EXPECT_LE(count("<f"), 3u) << d.last;
  }
}

TEST(Renderer, WritingTheLastColumnLeavesNoDoubtWhereTheNextCellGoes) {
  for (Margins margins : {Margins::kWrapOnNextCharacter, Margins::kWrapAtOnce}) {
    Drawing d({.terminal_rows = 40, .margins = margins});
    Screen screen;
    d.show(screen);
    screen.at(80, 3) = Cell{'z', 0x07};
    screen.at(1, 4) = Cell{'y', 0x07};
    screen.at(80, 25) = Cell{'w', 0x07};
    d.show(screen);
    EXPECT_EQ(d.differs_from_full_redraw(screen), "");
    EXPECT_EQ(d.terminal.at(1, 4).glyph, "y");
  }
}

TEST(Renderer, TheLastCellIsLeftOutWhereWritingItWouldScroll) {
  Drawing d({.margins = Margins::kWrapAtOnce});
  Screen screen;
  screen.at(1, 1) = Cell{'t', 0x07};
  d.show(screen);
  screen.at(80, 25) = Cell{'#', 0x07};
  screen.at(79, 25) = Cell{'-', 0x07};
  d.show(screen);
  EXPECT_EQ(d.terminal.at(1, 1).glyph, "t");  // nothing scrolled away
  EXPECT_EQ(d.terminal.at(79, 25).glyph, "-");
  EXPECT_EQ(d.terminal.at(80, 25).glyph, " ");
}

TEST(Renderer, MonochromeIsGreyOnBlackOnAColourTerminalAndPlainWithout) {
  for (ColourDepth terminal : {kDepth256, kDepthMono}) {
    Drawing d({.depth = kDepthMono, .terminal = terminal});
    Screen screen;
    screen.fill(Cell{' ', 0x07});
    d.show(screen);
    screen.at(1, 1) = Cell{'r', 0x70};
    screen.at(2, 1) = Cell{'i', 0x00};  // black on black: a blank
    d.show(screen);
    EXPECT_EQ(d.differs_from_full_redraw(screen), "");
    EXPECT_TRUE(d.terminal.at(1, 1).pen.reverse);
    EXPECT_EQ(d.terminal.at(2, 1).glyph, " ");
    EXPECT_EQ(d.terminal.at(2, 1).pen.bg, terminal == kDepth256 ? 16 : -1);
    EXPECT_FALSE(d.terminal.at(2, 1).pen.reverse);
  }
}

TEST(Renderer, AfterForgettingATerminalShowingAnythingGetsThePictureWhole) {
  Drawing d;
  Screen screen;
  screen.fill(Cell{'o', 0x2A});
  d.show(screen);
  d.terminal.feed("<B><f9><3,3>garbage<R><20,70>more garbage");
  d.renderer.forget();
  d.show(screen);
  EXPECT_EQ(d.differs_from_full_redraw(screen), "");
  EXPECT_EQ(d.renderer.normal_attributes(), "<0>");
  EXPECT_EQ(d.renderer.normal_attributes(), "");  // once
}

namespace {

// A row of text padded to the width with the frame's bar in the last column.
std::string framed(const std::string& text) {
  std::string row = text;
  row.resize(Screen::kCols - 1, ' ');
  return row + "|";
}

void put_row(Screen& s, int row, const std::string& text, std::uint8_t attr = 0x07) {
  const std::string r = framed(text);
  for (int c = 1; c <= Screen::kCols; ++c) s.at(c, row) = Cell{static_cast<std::uint8_t>(r[c - 1]), attr};
}

// Each row unlike the others in most cells, a bar at column 80 as the listing frame has it.
Screen numbered_rows() {
  Screen s;
  for (int r = 1; r <= Screen::kRows; ++r) put_row(s, r, std::string(40, static_cast<char>('a' + r)));
  return s;
}

// Rows `top`..`bottom` take the rows `lines` below them (above them when negative).
void move_rows(Screen& s, int top, int bottom, int lines) {
  const Screen old = s;
  for (int r = top; r <= bottom; ++r)
    for (int c = 1; c <= Screen::kCols; ++c) s.at(c, r) = old.at(c, r + lines);
}

}  // namespace

TEST(RendererScrolling, MovedBandsAreScrolledOnTheTerminalWhereThatIsCheaper) {
  struct Row {
    const char* name;
    Scrolling how;
    Margins margins;
    std::function<void(Screen&)> change;
    bool scrolls;  // the update moves rows on the terminal
  } rows[] = {
      {"a listing one line on: rows 5-21 up one", Scrolling::kRegion, Margins::kWrapOnNextCharacter,
       [](Screen& s) {
         move_rows(s, 5, 20, 1);
         put_row(s, 21, "nueva");
       },
       true},
      {"one line back: rows 5-21 down two", Scrolling::kRegion, Margins::kWrapOnNextCharacter,
       [](Screen& s) {
         move_rows(s, 7, 21, -2);
         put_row(s, 5, "arriba");
         put_row(s, 6, "");
       },
       true},
      {"without a scroll region, lines deleted and inserted", Scrolling::kLines, Margins::kWrapOnNextCharacter,
       [](Screen& s) {
         move_rows(s, 5, 20, 1);
         put_row(s, 21, "nueva");
       },
       true},
      {"and the other way", Scrolling::kLines, Margins::kWrapOnNextCharacter,
       [](Screen& s) {
         move_rows(s, 6, 21, -1);
         put_row(s, 5, "arriba");
       },
       true},
      {"the whole screen below the first row up one", Scrolling::kRegion, Margins::kWrapOnNextCharacter,
       [](Screen& s) {
         move_rows(s, 2, 24, 1);
         put_row(s, 25, "abajo");
       },
       true},
      {"short of a last cell that cannot be written", Scrolling::kRegion, Margins::kWrapAtOnce,
       [](Screen& s) {
         move_rows(s, 2, 24, 1);
         put_row(s, 25, "abajo");
       },
       true},
      {"a terminal that cannot move rows", Scrolling::kNone, Margins::kWrapOnNextCharacter,
       [](Screen& s) {
         move_rows(s, 5, 20, 1);
         put_row(s, 21, "nueva");
       },
       false},
      {"two changed rows are cheaper sent", Scrolling::kRegion, Margins::kWrapOnNextCharacter,
       [](Screen& s) {
         move_rows(s, 5, 5, 1);
         put_row(s, 6, "nueva");
       },
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A taller terminal than the screen, except where the last cell must be kept out of.
    const int terminal_rows = row.margins == Margins::kWrapAtOnce ? 25 : 40;
    const int terminal_cols = row.margins == Margins::kWrapAtOnce ? 80 : 100;
    Drawing d({.scrolling = row.how, .terminal_rows = terminal_rows, .terminal_cols = terminal_cols, .margins = row.margins,
               .depth = kDepth8, .terminal = kDepth8});
    Drawing cell_by_cell({.scrolling = Scrolling::kNone, .terminal_rows = terminal_rows, .margins = row.margins,
                          .depth = kDepth8, .terminal = kDepth8});
    Screen screen = numbered_rows();
    d.show(screen);
    cell_by_cell.show(screen);
    row.change(screen);
    d.show(screen);
    cell_by_cell.show(screen);
    EXPECT_EQ(d.differs_from_full_redraw(screen), "");
    const bool scrolled = d.last.find("<U") != std::string::npos || d.last.find("<D") != std::string::npos ||
                          d.last.find("<dl") != std::string::npos;
    EXPECT_EQ(scrolled, row.scrolls);
    if (row.scrolls) {
      EXPECT_LT(d.last.size() * 3, cell_by_cell.last.size());
    }
    // The rows below the screen are the terminal's own: no scroll reaches them.
    for (int r = Screen::kRows + 1; r <= terminal_rows; ++r) EXPECT_EQ(d.terminal.at(1, r).glyph, " ") << r;
    d.show(screen);
    EXPECT_EQ(d.last, "");
  }
}

TEST(RendererScrolling, TheCursorAndThePenAreRightAgainAfterAScroll) {
  Drawing d({.scrolling = Scrolling::kRegion, .terminal_cols = 100, .depth = kDepth8, .terminal = kDepth8});
  Screen screen = numbered_rows();
  for (int c = 1; c <= Screen::kCols; ++c) screen.at(c, 10).attr = 0x1F;  // rows in two colours
  const CursorView cursor{50, 24, true};
  d.show(screen, cursor);
  move_rows(screen, 3, 11, 1);
  put_row(screen, 12, "x");
  d.show(screen, cursor);
  EXPECT_TRUE(d.last.find("<U1>") != std::string::npos || d.last.find("<dl1>") != std::string::npos) << d.last;
  EXPECT_EQ(d.differs_from_full_redraw(screen, cursor), "");
}

namespace {

// Random pictures that change as lessons change them: cells typed, boxes drawn
// and cleared, bands of rows moved, colours changed, the cursor moved.
class PictureChanges {
 public:
  explicit PictureChanges(unsigned seed) : random_(seed) {}

  void change(Screen& s, CursorView& cursor) {
    switch (pick(0, 5)) {
      case 0:  // a few cells typed
        for (int n = pick(1, 12), col = pick(1, 80), row = pick(1, 25); n > 0 && col <= 80; --n, ++col)
          s.at(col, row) = Cell{glyph(), attr()};
        break;
      case 1: {  // a box filled
        const int left = pick(1, 80), top = pick(1, 25);
        const Cell fill{glyph(), attr()};
        for (int row = top; row <= std::min(25, top + pick(0, 8)); ++row)
          for (int col = left; col <= std::min(80, left + pick(0, 30)); ++col) s.at(col, row) = fill;
        break;
      }
      case 2: {  // a band of rows moved, new rows where it left
        const int top = pick(1, 20), bottom = std::min(25, top + pick(2, 15)), lines = pick(1, 3);
        const bool up = pick(0, 1) == 1;
        if (bottom - top <= lines) break;
        if (up) {
          move_rows(s, top, bottom - lines, lines);
          for (int r = bottom - lines + 1; r <= bottom; ++r) put_row(s, r, std::string(pick(0, 60), 'n'), attr());
        } else {
          move_rows(s, top + lines, bottom, -lines);
          for (int r = top; r < top + lines; ++r) put_row(s, r, std::string(pick(0, 60), 'o'), attr());
        }
        break;
      }
      case 3:  // a row recoloured
        for (int col = 1, row = pick(1, 25); col <= 80; ++col) s.at(col, row).attr = attr();
        break;
      case 4: {  // a row's foreground changed, its background kept
        const auto fg = static_cast<std::uint8_t>(pick(0, 15));
        for (int col = 1, row = pick(1, 25); col <= 80; ++col)
          s.at(col, row).attr = static_cast<std::uint8_t>((s.at(col, row).attr & 0xF0) | fg);
        break;
      }
      default:
        cursor = CursorView{pick(1, 80), pick(1, 25), pick(0, 1) == 1};
    }
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  std::uint8_t glyph() {
    static constexpr std::uint8_t kGlyphs[] = {' ', 'a', 'Z', '.', 0x00, 0xB0, 0xC4, 0xCD, 0xDB, 0x82, 0x01, 0xFF};
    return kGlyphs[pick(0, static_cast<int>(std::size(kGlyphs)) - 1)];
  }
  std::uint8_t attr() { return static_cast<std::uint8_t>(pick(0, 255)); }

  std::mt19937 random_;
};

}  // namespace

TEST(Renderer, ASequenceOfChangedPicturesShowsAsEachOneDrawnWhole) {
  const RenderSetup setups[] = {
      {.scrolling = Scrolling::kRegion, .terminal_rows = 40, .terminal_cols = 100},
      {.scrolling = Scrolling::kRegion, .margins = Margins::kWrapAtOnce, .depth = kDepth8, .terminal = kDepth8},
      {.scrolling = Scrolling::kLines, .depth = ColourDepth::kColour16, .terminal = ColourDepth::kColour16},
      {.scrolling = Scrolling::kNone, .depth = kDepthMono, .terminal = kDepth256},
      {.scrolling = Scrolling::kRegion, .terminal_rows = 30, .depth = kDepthMono, .terminal = kDepthMono},
      // Erasing runs and repeating glyphs, in the background in force or in the terminal's own.
      {.scrolling = Scrolling::kRegion, .erasing = Erasing::kCellsAndRepeatsInBackground},
      {.scrolling = Scrolling::kRegion, .terminal_rows = 40, .terminal_cols = 100, .depth = kDepth8,
       .terminal = kDepth8, .erasing = Erasing::kCellsAndRepeatsInBackground},
      {.scrolling = Scrolling::kLines, .margins = Margins::kWrapAtOnce, .depth = ColourDepth::kColour16,
       .terminal = ColourDepth::kColour16, .erasing = Erasing::kCellsAndRepeatsInBackground},
      {.scrolling = Scrolling::kRegion, .erasing = Erasing::kCellsAndRepeats},
      {.scrolling = Scrolling::kLines, .terminal_rows = 40, .erasing = Erasing::kCellsAndRepeatsInBackground},
      {.scrolling = Scrolling::kRegion, .depth = kDepthMono, .terminal = kDepthMono,
       .erasing = Erasing::kCellsAndRepeats},
      {.scrolling = Scrolling::kNone, .depth = kDepthMono, .terminal = kDepth256,
       .erasing = Erasing::kCellsAndRepeatsInBackground},
      // Moved relative to where the cursor stands, on every kind of terminal above.
      {.scrolling = Scrolling::kRegion, .terminal_rows = 40, .terminal_cols = 100, .moves = Moves::kAll},
      {.scrolling = Scrolling::kRegion, .margins = Margins::kWrapAtOnce, .depth = kDepth8, .terminal = kDepth8,
       .erasing = Erasing::kCellsAndRepeatsInBackground, .moves = Moves::kAll},
      {.scrolling = Scrolling::kLines, .erasing = Erasing::kCellsAndRepeatsInBackground, .moves = Moves::kAll},
      {.scrolling = Scrolling::kNone, .depth = kDepthMono, .terminal = kDepthMono, .erasing = Erasing::kCellsAndRepeats,
       .moves = Moves::kAll},
      // Glyphs of several bytes repeated too.
      {.scrolling = Scrolling::kRegion, .margins = Margins::kWrapAtOnce, .erasing = Erasing::kCellsAndRepeats,
       .moves = Moves::kAll, .repeat_any_glyph = true},
  };
  unsigned seed = 2024;
  for (const RenderSetup& setup : setups) {
    PictureChanges changes(++seed);
    Drawing d(setup);
    Screen screen;
    CursorView cursor = kCursorHidden;
    for (int step = 0; step < 150; ++step) {
      changes.change(screen, cursor);
      d.show(screen, cursor);
      const std::string difference = d.differs_from_full_redraw(screen, cursor);
      ASSERT_EQ(difference, "") << "seed " << seed << ", step " << step;
    }
  }
}

namespace {

// A listing window as the viewer draws it: white on blue rows of text between bars, over a black screen.
Screen listing(int first_line, const std::function<std::string(int)>& line_text) {
  Screen s;
  s.fill(Cell{' ', 0x07});
  for (int r = 4; r <= 21; ++r) {
    const std::string text = line_text(first_line + r - 4);
    for (int c = 2; c <= 79; ++c)
      s.at(c, r) = Cell{c - 2 < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[c - 2]) : std::uint8_t{' '}, 0x1F};
    s.at(1, r) = s.at(80, r) = Cell{0xBA, 0x1E};
  }
  return s;
}

std::string short_line(int n) { return "int dato" + std::to_string(n % 7) + " = " + std::to_string(n % 5) + ";"; }

std::string numbered_line(int n) {
  char text[64];
  std::snprintf(text, sizeof text, "/* linea %03d */ int v%03d = 1;", n, n);
  return text;
}

}  // namespace

TEST(RendererErasing, BlanksShowTheirBackgroundAndRunsAreErasedOrRepeated) {
  const RenderSetup bce{.scrolling = Scrolling::kRegion, .erasing = Erasing::kCellsAndRepeatsInBackground};
  // The first picture: cleared in its commonest blank, which is then not sent again.
  Drawing d(bce);
  Screen screen;
  screen.fill(Cell{' ', 0x1E});
  d.show(screen);
  EXPECT_EQ(d.last, "<0><f227><b19><C><H>");
  EXPECT_EQ(d.differs_from_full_redraw(screen), "");
  // Blanks given another foreground look the same: nothing to send.
  screen.fill(Cell{0, 0x17});
  d.show(screen);
  EXPECT_EQ(d.last, "");
  // A bar of one ASCII glyph is the glyph and a repeat; blanks in another background are erased.
  for (int c = 2; c <= 79; ++c) screen.at(c, 3) = Cell{'-', 0x1E};
  for (int c = 1; c <= 80; ++c) screen.at(c, 10) = Cell{' ', 0x40};
  screen.at(5, 10) = Cell{'x', 0x4F};
  d.show(screen);
  EXPECT_NE(d.last.find("-<*77>"), std::string::npos) << d.last;
  EXPECT_NE(d.last.find("<E75>"), std::string::npos) << d.last;
  EXPECT_LT(d.last.size(), 80u);
  EXPECT_EQ(d.differs_from_full_redraw(screen), "");
  // Where the terminal erases in its own background, a colour picture's blanks are written.
  Drawing own({.scrolling = Scrolling::kRegion, .erasing = Erasing::kCellsAndRepeats});
  own.show(screen);
  EXPECT_EQ(own.last.find("<E"), std::string::npos);
  EXPECT_EQ(own.differs_from_full_redraw(screen), "");
}

// A frame's row of double lines (three bytes each in UTF-8) is its first glyph and a
// repeat only where the terminal repeats such glyphs; elsewhere every one is written.
TEST(RendererErasing, ARowOfSeveralByteGlyphsIsRepeatedOnlyWhereTheTerminalDoes) {
  Screen screen;
  screen.fill(Cell{' ', 0x1E});
  screen.at(1, 1) = Cell{0xC9, 0x1E};
  for (int c = 2; c <= 79; ++c) screen.at(c, 1) = Cell{0xCD, 0x1E};
  screen.at(80, 1) = Cell{0xBB, 0x1E};
  for (int c = 3; c <= 9; ++c) screen.at(c, 2) = Cell{'=', 0x1E};
  std::string double_lines;
  for (int c = 2; c <= 79; ++c) double_lines += "\u2550";
  for (const bool repeats : {true, false}) {
    Drawing d({.scrolling = Scrolling::kRegion,
               .erasing = Erasing::kCellsAndRepeatsInBackground,
               .repeat_any_glyph = repeats});
    d.show(screen);
    const std::string name = repeats ? "repeating" : "not repeating";
    EXPECT_EQ(d.last.find("\u2550<*77>") != std::string::npos, repeats) << name << ": " << d.last;
    EXPECT_EQ(d.last.find(double_lines) != std::string::npos, !repeats) << name << ": " << d.last;
    EXPECT_NE(d.last.find("=<*6>"), std::string::npos) << name << ": " << d.last;
    EXPECT_EQ(d.differs_from_full_redraw(screen), "") << name;
  }
}

TEST(RendererErasing, AListingMovedALineScrollsInItsBackground) {
  struct Row {
    const char* name;
    std::function<std::string(int)> text;
    RenderSetup setup;
    std::size_t most_bytes;
  } rows[] = {
      {"short lines, a terminal that erases in the background", short_line,
       {.scrolling = Scrolling::kRegion, .erasing = Erasing::kCellsAndRepeatsInBackground}, 90},
      {"lines that differ only in their digits", numbered_line,
       {.scrolling = Scrolling::kRegion, .erasing = Erasing::kCellsAndRepeatsInBackground}, 105},
      {"a wider terminal: the new row is written whole", numbered_line,
       {.scrolling = Scrolling::kRegion, .terminal_rows = 40, .terminal_cols = 100,
        .erasing = Erasing::kCellsAndRepeatsInBackground}, 160},
      {"a terminal that erases in its own colours", numbered_line,
       {.scrolling = Scrolling::kRegion, .erasing = Erasing::kCellsAndRepeats}, 160},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Drawing d(row.setup);
    d.show(listing(1, row.text));
    for (int first = 2; first <= 4; ++first) {
      const Screen next = listing(first, row.text);
      d.show(next);
      EXPECT_TRUE(d.last.find("<U1>") != std::string::npos || d.last.find("<dl1>") != std::string::npos) << d.last;
      EXPECT_LE(d.last.size(), row.most_bytes) << d.last;
      EXPECT_EQ(d.differs_from_full_redraw(next), "");
    }
    // And back up a line.
    const Screen back = listing(3, row.text);
    d.show(back);
    EXPECT_TRUE(d.last.find("<D1>") != std::string::npos || d.last.find("<il1>") != std::string::npos) << d.last;
    EXPECT_EQ(d.differs_from_full_redraw(back), "");
  }
}
