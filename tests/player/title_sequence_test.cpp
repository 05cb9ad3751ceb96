// The opening sequence on the headless console and the fake clock: frame, letters, credits, pauses and keys.
#include "player/screen/title.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen/console.hpp"
#include "platform/terminal/host/memory_host.hpp"
#include "platform/text/cp437.hpp"
#include "player/state/player.hpp"

using namespace cp437::literals;
using platform::Clock;

namespace {

// The headless host, also keeping every picture shown and every wait for input
// that could sleep: the pauses of the sequence are those waits, while the step
// delays sleep without looking at the keyboard.
class RecordingHost final : public platform::Host {
 public:
  struct Wait {
    std::int64_t start_ms;
    std::int64_t end_ms;
    std::int64_t ticks() const { return Clock::ticks_at(end_ms) - Clock::ticks_at(start_ms); }
  };
  struct Shot {
    std::int64_t at_ms;
    platform::Screen screen;
  };

  platform::MemoryHost inner;
  std::vector<Wait> waits;
  std::vector<Shot> shots;

  std::int64_t now_ms() { return inner.instant_clock().now_ms(); }

  void present(const platform::Screen& screen, const platform::CursorView& cursor, platform::VideoMode mode) override {
    inner.present(screen, cursor, mode);
    shots.push_back({now_ms(), screen});
  }
  bool wait_input(std::deque<platform::KeyCode>& keys, int timeout_ms) override {
    const std::int64_t start = now_ms();
    const bool got = inner.wait_input(keys, timeout_ms);
    if (now_ms() > start) waits.push_back({start, now_ms()});
    return got;
  }
  void bell() override { inner.bell(); }
  platform::Clock& clock() override { return inner.clock(); }
  platform::Speaker& speaker() override { return inner.speaker(); }
  bool has_colour() const override { return inner.has_colour(); }
  void release_for_child(const platform::CursorView& cursor) override { inner.release_for_child(cursor); }
  void reclaim_after_child() override { inner.reclaim_after_child(); }
};

enum class Display { kColour, kMonochrome };

// One player on the recording host.
struct TitleRun {
  RecordingHost host;
  platform::Console console{host};
  player::Player p{console};

  void use(Display d) { p.scheme.mono = d == Display::kMonochrome; }
  const platform::Screen& screen() { return console.screen(); }
  std::string text(int col, int row, int length) {
    std::string bytes;
    for (int c = col; c < col + length; ++c) bytes += static_cast<char>(screen().at(c, row).ch);
    return cp437::to_utf8(bytes);
  }
  std::int64_t waited_ticks(std::size_t from, std::size_t to) {
    std::int64_t sum = 0;
    for (std::size_t i = from; i < to && i < host.waits.size(); ++i) sum += host.waits[i].ticks();
    return sum;
  }
};

struct TitleTest : ::testing::Test, TitleRun {};

// Delays of the steps that draw line by line or column by column, in ms:
// step 2 and 4 (7 lines of 40), step 3 (40 columns of 6), steps 11-18 (40 columns of 8).
constexpr std::int64_t kStep2DelayMs = 7 * 40, kStep3DelayMs = 40 * 6, kStep4DelayMs = 7 * 40;
constexpr std::int64_t kCycleDelayMs = 8 * 40 * 8;

constexpr const char* kSubtitle = "Curso completo autodidáctico para la programación del ordenador personal";

// One cell of the middle letters that holds ink (the dot of the i).
constexpr int kInkCol = 22, kInkRow = 11;

TEST_F(TitleTest, WithoutAKeyThePausesAddUpAndTheWholeSequenceTakesAboutSixteenSeconds) {
  use(Display::kColour);
  player::show_title_sequence(p);
  // The frame and steps 1 to 8, then steps 11 to 18; the blinking steps 9 and 10 do not pause.
  const std::vector<std::int64_t> expected{10, 20, 8, 8, 20, 20, 30, 30, 20, 8, 8, 8, 8, 8, 8, 8, 8};
  std::vector<std::int64_t> pauses;
  for (const auto& w : host.waits) pauses.push_back(w.ticks());
  EXPECT_EQ(pauses, expected);
  EXPECT_EQ(waited_ticks(0, 9), 166);
  EXPECT_EQ(waited_ticks(9, 17), 64);
  const std::int64_t total_ms = host.now_ms();
  EXPECT_GE(total_ms, 15500);
  EXPECT_LE(total_ms, 16500);
  // The delays are the rest of the time.
  std::int64_t paused_ms = 0;
  for (const auto& w : host.waits) paused_ms += w.end_ms - w.start_ms;
  EXPECT_EQ(total_ms - paused_ms, kStep2DelayMs + kStep3DelayMs + kStep4DelayMs + kCycleDelayMs);
}

// The finished screen, by display kind.
struct LookCase {
  Display display;
  std::uint8_t frame;         // frame colour on the background
  std::uint8_t title;         // publisher, credits, "presenta:"
  std::uint8_t side_letters;  // blinking after steps 9 and 10
  std::uint8_t middle;        // the last colour of the cycle
};

TEST_F(TitleTest, FinishedScreenInColourAndMonochrome) {
  const LookCase cases[] = {
      {Display::kColour, 0x2E, 0x2F, 0xAB, 0x2E},  // yellow and white on green, blinking light cyan
      {Display::kMonochrome, 0x0F, 0x0F, 0x8F, 0x0F},    // white on black, blinking white
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.display == Display::kMonochrome ? "monochrome" : "colour");
    use(c.display);
    player::show_title_sequence(p);
    const platform::Screen& s = screen();
    EXPECT_EQ(s.at(1, 12).attr, c.frame);
    EXPECT_EQ(s.at(80, 25), (platform::Cell{'.', c.frame}));
    EXPECT_EQ(text(31, 2, 19), " Ediciones Tizamar ");
    EXPECT_EQ(s.at(31, 2).attr, c.title);
    EXPECT_EQ(text(36, 5, 9), "presenta:");
    EXPECT_EQ(text(5, 19, 72), kSubtitle);
    EXPECT_EQ(s.at(5, 19).attr, c.title);
    EXPECT_NE(text(1, 21, 80), "║" + std::string(78, ' ') + "║") << "the author line";
    EXPECT_NE(text(8, 23, 66), std::string(66, ' ')) << "the translation line";
    EXPECT_NE(text(1, 25, 80).find("1991"), std::string::npos) << "the notice";
    // The three blocks: letters of lower half blocks at the sides, left half blocks between.
    bool left_ink = false, right_ink = false, middle_ink = false;
    for (int row = 9; row <= 15; ++row)
      for (int col = 11; col <= 69; ++col) {
        const platform::Cell& cell = s.at(col, row);
        if (col <= 17 || col >= 63) {
          ASSERT_TRUE(cell.ch == ' ' || cell.ch == 0xDC) << col << "," << row;
          if (cell.ch == 0xDC) {
            (col <= 17 ? left_ink : right_ink) = true;
            ASSERT_EQ(cell.attr, c.side_letters) << col << "," << row;
          }
        } else if (col >= 21 && col <= 60) {
          ASSERT_TRUE(cell.ch == ' ' || (cell.ch == 0xDD && row >= 11)) << col << "," << row;
          if (cell.ch == 0xDD) middle_ink = true;
          ASSERT_EQ(cell.attr, c.middle) << col << "," << row;
        } else {
          ASSERT_EQ(cell, (platform::Cell{' ', c.frame})) << "gap at " << col << "," << row;
        }
      }
    EXPECT_TRUE(left_ink && right_ink && middle_ink);
    EXPECT_EQ(s.at(kInkCol, kInkRow).ch, 0xDD);
  }
}

TEST_F(TitleTest, OnAMonochromeDisplayTheMiddleLettersVanishAndComeBackFourTimes) {
  use(Display::kMonochrome);
  player::show_title_sequence(p);
  std::vector<platform::Cell> seen;
  for (const auto& shot : host.shots) {
    const platform::Cell& c = shot.screen.at(kInkCol, kInkRow);
    if (c.ch == 0xDD && (seen.empty() || !(seen.back() == c))) seen.push_back(c);
    // Nothing of the sequence has a background other than black.
    for (const platform::Cell& any : shot.screen.cells()) ASSERT_EQ(any.attr & 0x70, 0) << "at " << shot.at_ms << " ms";
  }
  const std::vector<platform::Cell> expected{
      {0xDD, 0x0F}, {0xDD, 0x00}, {0xDD, 0x0F}, {0xDD, 0x00}, {0xDD, 0x0F},
      {0xDD, 0x00}, {0xDD, 0x0F}, {0xDD, 0x00}, {0xDD, 0x0F},
  };
  EXPECT_EQ(seen, expected);
}

// What a key does, by the moment it is pressed.
TEST_F(TitleTest, AKeyPressedBeforeTheSequenceIsFlushedAndChangesNothing) {
  use(Display::kColour);
  host.inner.push_key('x');
  player::show_title_sequence(p);
  EXPECT_EQ(host.waits.size(), 17u);
  EXPECT_GE(host.now_ms(), 15500);
  EXPECT_FALSE(console.key_waiting());
  EXPECT_EQ(screen().at(11, 9).attr, 0xAB) << "the side letters blink";
}

struct KeyCase {
  const char* when;
  std::int64_t key_ms;
  std::size_t pauses_before_key;  // pauses that ran, the last one possibly cut short
};

TEST_F(TitleTest, AKeyCutsThePausesShortAndLeavesOutTheBlinkingAndTheColourCycle) {
  // The frame pauses until about 0.55 s, "presenta:" until 1.65 s; the left letter
  // draws for 0.28 s and pauses until about 2.36 s; the middle letters draw for 0.24 s.
  const KeyCase cases[] = {
      {"during the frame's pause", 300, 1},
      {"during the pause after the left letter", 2000, 3},
      {"while the middle letters draw (step 3)", 2450, 3},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.when);
    TitleRun run;
    run.host.inner.push_key('x', c.key_ms);
    player::show_title_sequence(run.p);

    ASSERT_EQ(run.host.waits.size(), c.pauses_before_key);
    const RecordingHost::Wait& last = run.host.waits.back();
    const platform::Screen& s = run.console.screen();
    std::int64_t expected_end = 0;
    if (last.end_ms == c.key_ms) {
      // Noticed at once by the pause it fell in; the drawing goes on without pausing.
      expected_end = c.key_ms + (c.pauses_before_key == 1 ? kStep2DelayMs : 0) + kStep3DelayMs + kStep4DelayMs;
    } else {
      // Pressed while step 3 drew: that step finishes, then no step pauses.
      EXPECT_LT(last.end_ms, c.key_ms);
      EXPECT_LT(c.key_ms, last.end_ms + kStep3DelayMs);
      expected_end = last.end_ms + kStep3DelayMs + kStep4DelayMs;
    }
    EXPECT_EQ(run.host.now_ms(), expected_end);

    // Steps 1 to 8 drew in full; 9 to 18 were left out.
    EXPECT_EQ(run.text(36, 5, 9), "presenta:");
    EXPECT_EQ(run.text(11, 9, 1), "▄");
    EXPECT_EQ(s.at(11, 9).attr, 0x2B) << "the left letter in light cyan, not blinking";
    EXPECT_EQ(s.at(kInkCol, kInkRow).attr, 0x2F) << "the middle letters white";
    EXPECT_EQ(s.at(63, 15).attr, 0x2B) << "the right letter in light cyan, not blinking";
    EXPECT_EQ(run.text(5, 19, 72), kSubtitle);
    EXPECT_NE(run.text(1, 25, 80).find("1991"), std::string::npos) << "the notice";

    // The key stays for start-up to flush.
    ASSERT_TRUE(run.console.key_waiting());
    EXPECT_EQ(run.console.read_key(), 'x');
  }
}

TEST_F(TitleTest, PauseTicksSleepsWholeTicksUntilAKeyThenSkipsUntilTheFlagIsCleared) {
  const std::int64_t start = host.now_ms();
  player::pause_ticks(p, 0);
  EXPECT_EQ(host.now_ms(), start) << "a pause of no ticks";
  player::pause_ticks(p, 5);
  EXPECT_EQ(host.now_ms(), Clock::ms_at_tick(5));

  host.inner.push_key('k', 600);
  player::pause_ticks(p, 20);
  EXPECT_EQ(host.now_ms(), 600) << "the key ends the pause when it arrives";
  player::pause_ticks(p, 20);
  EXPECT_EQ(host.now_ms(), 600) << "later pauses are skipped";
  ASSERT_TRUE(console.key_waiting()) << "the key is not read";

  EXPECT_EQ(console.read_key(), 'k');
  player::pause_ticks(p, 20);
  EXPECT_EQ(host.now_ms(), 600) << "the flag stays set after the key is gone";
  player::pause_ticks(p, -1);
  EXPECT_EQ(host.now_ms(), 600) << "-1 clears the flag and does not pause";
  const std::int64_t tick = Clock::ticks_at(host.now_ms());
  player::pause_ticks(p, 3);
  EXPECT_EQ(host.now_ms(), Clock::ms_at_tick(tick + 3));
}

// The frame for a publisher's line of 25 characters: D = (80 - 25) / 2 = 27.
TEST_F(TitleTest, FramePiecesAroundATitleOf25Characters) {
  const std::string_view title = " Editorial de pruebas 25 "_cp;
  ASSERT_EQ(title.size(), 25u);
  for (Display d : {Display::kColour, Display::kMonochrome}) {
    SCOPED_TRACE(d == Display::kMonochrome ? "monochrome" : "colour");
    use(d);
    player::draw_title_frame(p, title);
    auto rep = [](int n, const char* s) {
      std::string out;
      for (int i = 0; i < n; ++i) out += s;
      return out;
    };
    const std::string blanks78(78, ' ');
    const std::string edge = "║" + blanks78 + "║";
    const std::vector<std::string> rows{
        std::string(26, ' ') + "┌" + rep(25, "─") + "┐" + std::string(27, ' '),
        "∙  ╔" + rep(22, "═") + "╡ Editorial de pruebas 25 ╞" + rep(23, "═") + "╗  ∙",
        "╔══╬══╗" + std::string(19, ' ') + "└" + rep(25, "─") + "┘" + std::string(20, ' ') + "╔══╬══╗",
        "║  ╚══╝" + std::string(66, ' ') + "╚══╝  ║",
    };
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(text(1, row, 80), rows[static_cast<std::size_t>(row - 1)]) << row;
    for (int row = 5; row <= 22; ++row) EXPECT_EQ(text(1, row, 80), edge) << row;
    EXPECT_EQ(text(1, 23, 80), "║  ╔══╗" + std::string(66, ' ') + "╔══╗  ║");
    EXPECT_EQ(text(1, 24, 80), "╚══╬══╝" + std::string(66, ' ') + "╚══╬══╝");
    EXPECT_EQ(text(1, 25, 80), "∙  ╚" + rep(72, "═") + "╝  .");

    // The title in its own colour, everything else in the frame's.
    const std::uint8_t frame = d == Display::kMonochrome ? 0x0F : 0x2E;
    const std::uint8_t title_attr = d == Display::kMonochrome ? 0x0F : 0x2F;
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col)
        ASSERT_EQ(screen().at(col, row).attr, row == 2 && col >= 28 && col <= 52 ? title_attr : frame)
            << col << "," << row;
  }
  EXPECT_EQ(host.waits.size(), 2u);
  EXPECT_EQ(host.waits[0].ticks(), 10);
}

}  // namespace
