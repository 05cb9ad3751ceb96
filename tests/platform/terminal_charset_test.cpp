// The renderer in a locale's older character set: glyphs as its bytes, Spanish letters unmarked, line drawing through the
// terminal's alternate set, ASCII shapes or "?" for the rest, and the set in force never in doubt.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/render/cell_renderer.hpp"
#include "platform/render/glyph_encoder.hpp"
#include "platform/text/charset.hpp"
#include "platform/text/cp437.hpp"
#include "support/virtual_terminal.hpp"

using namespace cp437::literals;
using platform::Cell;
using platform::CellRenderer;
using platform::ColourDepth;
using platform::CursorView;
using platform::GlyphEncoder;
using platform::Screen;
using testing_support::Erasing;
using testing_support::Margins;
using testing_support::Scrolling;
using testing_support::VirtualTerminal;

namespace {

constexpr CursorView kHidden{1, 1, false};

// The line-drawing letters of two kinds of terminal (acsc, each letter drawn by itself):
// xterm's lacks the solid block, the board of squares and the arrows; the Linux console's has them.
constexpr const char* kXtermLetters = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
constexpr const char* kConsoleLetters = "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

// A terminal in a locale's character set. `normal_leaves`: its sgr0 also leaves the
// alternate set (xterm's does, st's does not).
struct Terminal {
  const char* charset;
  const char* letters;  // nullptr: no alternate set at all
  bool normal_leaves = true;
};

platform::ControlStrings strings_for(const Terminal& t, Scrolling scrolling = Scrolling::kNone,
                                     Erasing erasing = Erasing::kNone) {
  platform::ControlStrings s = testing_support::stand_in_strings(scrolling, erasing);
  if (t.normal_leaves) s.normal = "<0><N>";
  return s;
}

CellRenderer renderer_for(const Terminal& t, Scrolling scrolling = Scrolling::kNone,
                          Erasing erasing = Erasing::kNone) {
  const platform::ControlStrings s = strings_for(t, scrolling, erasing);
  const auto charset = cp437::Charset::named(t.charset);
  EXPECT_TRUE(charset.has_value()) << t.charset;
  platform::AlternateCharset alternate;
  if (t.letters) alternate = {"<A>", "<N>", t.letters};
  CellRenderer r{s, GlyphEncoder(charset.value_or(cp437::Charset::utf8()), alternate, s.normal)};
  r.set_terminal_rows(Screen::kRows);
  r.set_terminal_cols(Screen::kCols);
  return r;
}

VirtualTerminal terminal_for(const Terminal& t, Erasing erasing = Erasing::kNone) {
  VirtualTerminal v(Screen::kRows, Margins::kWrapOnNextCharacter, Screen::kCols,
                    erasing == Erasing::kCellsAndRepeatsInBackground);
  if (!std::string_view(t.charset).starts_with("UTF")) v.set_glyphs(VirtualTerminal::Glyphs::kSingleBytes);
  return v;
}

std::string acs(char letter) { return VirtualTerminal::alternate_glyph(letter); }

}  // namespace

TEST(RendererCharset, EachGlyphGoesAsItsByteElseUnmarkedElseAsLineDrawingElseAsItsShapeOrAQuestionMark) {
  // Box corners and lines (double and single), letters and an opening mark of
  // Spanish, a fraction, shades and a half block, an arrow, the house glyph and plain ASCII.
  const std::string_view row = "╔═╗│ñ¿É½░▓▄→⌂A"_cp;
  struct Case {
    const char* label;
    Terminal terminal;
    std::vector<std::string> glyphs;
  };
  const Case cases[] = {
      {"Latin-1 on xterm", {"ISO-8859-1", kXtermLetters},
       {acs('l'), acs('q'), acs('k'), acs('x'), "\xF1", "\xBF", "\xC9", "\xBD", acs('a'), acs('a'), acs('a'), ">", "?",
        "A"}},
      {"Latin-9 on the Linux console", {"ISO-8859-15", kConsoleLetters},
       {acs('l'), acs('q'), acs('k'), acs('x'), "\xF1", "\xBF", "\xC9", "?", acs('h'), acs('a'), acs('0'), acs('+'), "?",
        "A"}},
      {"ASCII on a terminal whose sgr0 keeps the alternate set", {"ANSI_X3.4-1968", kXtermLetters, false},
       {acs('l'), acs('q'), acs('k'), acs('x'), "n", " ", "E", "?", acs('a'), acs('a'), acs('a'), ">", "?", "A"}},
      // Without line drawing, frames and arrows in ASCII of their shape.
      {"ASCII without an alternate set", {"ANSI_X3.4-1968", nullptr},
       {"+", "-", "+", "|", "n", " ", "E", "?", ":", "#", "#", ">", "?", "A"}},
      {"UTF-8", {"UTF-8", kXtermLetters},
       {"╔", "═", "╗", "│", "ñ", "¿", "É", "½", "░", "▓", "▄", "→", "⌂", "A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Screen screen;
    for (std::size_t i = 0; i < row.size(); ++i)
      screen.at(static_cast<int>(i) + 1, 3) = Cell{static_cast<std::uint8_t>(row[i]), 0x1E};
    CellRenderer renderer = renderer_for(c.terminal);
    VirtualTerminal terminal = terminal_for(c.terminal);
    const std::string bytes = renderer.update(screen, kHidden, ColourDepth::kColour256, ColourDepth::kColour256, true);
    terminal.feed(bytes);
    ASSERT_EQ(terminal.error(), "");
    for (std::size_t i = 0; i < c.glyphs.size(); ++i)
      EXPECT_EQ(terminal.at(static_cast<int>(i) + 1, 3).glyph, c.glyphs[i]) << "cell " << i + 1;
    // Whatever writes next writes in the normal set.
    EXPECT_FALSE(terminal.alternate());
    if (!c.terminal.letters) {
      EXPECT_EQ(bytes.find("<A>"), std::string::npos);
    }
  }
}

TEST(RendererCharset, UnchangedUtf8OutputWithTheEncoderOfAUtf8Locale) {
  Screen screen;
  const std::string_view text = "╔══ ¿Qué? ══╗ ░▒▓ →"_cp;
  for (std::size_t i = 0; i < text.size(); ++i)
    screen.at(static_cast<int>(i) + 5, 2) = Cell{static_cast<std::uint8_t>(text[i]), 0x4F};
  const platform::ControlStrings s = testing_support::stand_in_strings(Scrolling::kRegion, Erasing::kCellsAndRepeats);
  CellRenderer plain{s};
  CellRenderer encoded{s, GlyphEncoder(cp437::Charset::utf8(), {"<A>", "<N>", kConsoleLetters}, s.normal)};
  for (CellRenderer* r : {&plain, &encoded}) r->set_terminal_rows(Screen::kRows);
  EXPECT_EQ(encoded.update(screen, kHidden, ColourDepth::kColour16, ColourDepth::kColour16, true),
            plain.update(screen, kHidden, ColourDepth::kColour16, ColourDepth::kColour16, true));
}

namespace {

// Pictures changing as lessons change them: framed windows opening in other
// colours (bold and blinking ones too, which need the attributes reset), text
// with accented letters typed into them, and bands of rows moving by a line.
class Changes {
 public:
  explicit Changes(unsigned seed) : random_(seed) {}

  void change(Screen& s) {
    switch (pick(4)) {
      case 0: window(s); break;
      case 1: text(s); break;
      case 2: scroll(s); break;
      default: single(s); break;
    }
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  std::uint8_t attr() {
    static constexpr std::uint8_t kAttrs[] = {0x07, 0x1F, 0x1E, 0x4F, 0x8E, 0x70, 0x0F, 0x9B, 0x2A};
    return kAttrs[pick(sizeof kAttrs)];
  }
  void window(Screen& s) {
    const bool double_line = pick(2) == 0;
    const std::string_view frame = double_line ? "╔═╗║╚╝"_cp : "┌─┐│└┘"_cp;
    const int left = 1 + pick(60), top = 1 + pick(18);
    const int right = left + 2 + pick(18), bottom = top + 2 + pick(5);
    const std::uint8_t a = attr();
    auto glyph = [&](int i) { return static_cast<std::uint8_t>(frame[static_cast<std::size_t>(i)]); };
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) {
        std::uint8_t ch = ' ';
        if (r == top || r == bottom) ch = glyph(1);
        if (c == left || c == right) ch = glyph(3);
        if (r == top && c == left) ch = glyph(0);
        if (r == top && c == right) ch = glyph(2);
        if (r == bottom && c == left) ch = glyph(4);
        if (r == bottom && c == right) ch = glyph(5);
        s.at(c, r) = Cell{ch, a};
      }
  }
  void text(Screen& s) {
    // No "←": in ASCII it is "<", which the stand-in control strings begin with.
    static const std::string_view kWords[] = {"Lección"_cp, "¿Sí?"_cp, "año ½"_cp, "░▒▓█"_cp, "→ ↓"_cp, "int x;"_cp};
    const std::string_view w = kWords[pick(6)];
    const int col = 1 + pick(70), row = 1 + pick(25);
    const std::uint8_t a = attr();
    for (std::size_t i = 0; i < w.size(); ++i)
      s.at(col + static_cast<int>(i), row) = Cell{static_cast<std::uint8_t>(w[i]), a};
  }
  void scroll(Screen& s) {
    const int top = 1 + pick(10), bottom = top + 5 + pick(10);
    for (int r = top; r < bottom; ++r)
      for (int c = 1; c <= Screen::kCols; ++c) s.at(c, r) = s.at(c, r + 1);
  }
  void single(Screen& s) {
    static constexpr std::uint8_t kGlyphs[] = {0xC4, 0xCD, 0xA4, 'a', ' ', 0xB0, 0xDB, 0x1A};
    s.at(1 + pick(80), 1 + pick(25)) = Cell{kGlyphs[pick(8)], attr()};
  }

  std::mt19937 random_;
};

}  // namespace

TEST(RendererCharset, ASequenceOfPicturesShowsAsEachOneDrawnWholeAndEndsInTheNormalSet) {
  struct Setup {
    Terminal terminal;
    Scrolling scrolling;
    Erasing erasing;
  };
  const Setup setups[] = {
      {{"ISO-8859-1", kXtermLetters, true}, Scrolling::kRegion, Erasing::kCellsAndRepeatsInBackground},
      {{"ISO-8859-15", kConsoleLetters, false}, Scrolling::kLines, Erasing::kCellsAndRepeats},
      {{"ANSI_X3.4-1968", kConsoleLetters, false}, Scrolling::kRegion, Erasing::kNone},
      {{"ANSI_X3.4-1968", kXtermLetters, true}, Scrolling::kNone, Erasing::kCellsAndRepeats},
  };
  unsigned seed = 437;
  for (const Setup& setup : setups) {
    SCOPED_TRACE(setup.terminal.charset);
    Changes changes(++seed);
    CellRenderer renderer = renderer_for(setup.terminal, setup.scrolling, setup.erasing);
    VirtualTerminal terminal = terminal_for(setup.terminal, setup.erasing);
    Screen screen;
    for (int step = 0; step < 120; ++step) {
      changes.change(screen);
      terminal.feed(renderer.update(screen, kHidden, ColourDepth::kColour16, ColourDepth::kColour16, true));
      CellRenderer fresh = renderer_for(setup.terminal, setup.scrolling, setup.erasing);
      VirtualTerminal whole = terminal_for(setup.terminal, setup.erasing);
      whole.feed(fresh.update(screen, kHidden, ColourDepth::kColour16, ColourDepth::kColour16, true));
      ASSERT_EQ(terminal.error(), "");
      ASSERT_EQ(VirtualTerminal::first_difference(terminal, whole, Screen::kRows), "") << "seed " << seed << ", step "
                                                                                     << step;
      ASSERT_FALSE(terminal.alternate()) << "step " << step;
    }
  }
}

TEST(RendererCharset, TheAlternateSetIsLeftBeforeAnyoneElseWrites) {
  const Terminal st{"ISO-8859-1", kXtermLetters, false};
  CellRenderer renderer = renderer_for(st);
  VirtualTerminal terminal = terminal_for(st);
  Screen screen;
  screen.at(1, 1) = Cell{'x', 0x07};
  screen.at(2, 1) = Cell{0xC4, 0x07};
  terminal.feed(renderer.update(screen, kHidden, ColourDepth::kColour16, ColourDepth::kColour16, true));
  EXPECT_FALSE(terminal.alternate());
  // Someone else wrote meanwhile and left the alternate set in force: after
  // forgetting, the renderer says which set the first glyph is in.
  terminal.feed("<A>");
  renderer.forget();
  terminal.feed(renderer.update(screen, kHidden, ColourDepth::kColour16, ColourDepth::kColour16, true));
  EXPECT_EQ(terminal.at(1, 1).glyph, "x");
  EXPECT_EQ(terminal.at(2, 1).glyph, acs('q'));
  EXPECT_FALSE(terminal.alternate());
}

TEST(RendererCharset, AGapJumpedRatherThanRewrittenLeavesTheSetAsItWas) {
  // The renderer weighs rewriting the unchanged cells between two changes
  // against a cursor move; the rewrite would have ended in the alternate set.
  const Terminal xterm{"ISO-8859-1", kXtermLetters, true};
  CellRenderer renderer = renderer_for(xterm);
  VirtualTerminal terminal = terminal_for(xterm);
  Screen screen;
  const std::string_view row = "abcd─"_cp;
  for (std::size_t i = 0; i < row.size(); ++i)
    screen.at(static_cast<int>(i) + 1, 1) = Cell{static_cast<std::uint8_t>(row[i]), 0x07};
  terminal.feed(renderer.update(screen, kHidden, ColourDepth::kColour16, ColourDepth::kColour16, true));
  screen.at(1, 1) = Cell{'A', 0x07};
  screen.at(6, 1) = Cell{0xC4, 0x07};
  terminal.feed(renderer.update(screen, kHidden, ColourDepth::kColour16, ColourDepth::kColour16, true));
  EXPECT_EQ(terminal.at(1, 1).glyph, "A");
  EXPECT_EQ(terminal.at(6, 1).glyph, acs('q'));
}
