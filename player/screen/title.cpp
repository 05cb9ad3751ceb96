// The opening sequence: the ornamental frame, the block-letter title, the credits and their animation.
#include "player/screen/title.hpp"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/text/cp437.hpp"
#include "player/state/player.hpp"
#include "player/screen/primitives.hpp"

using namespace cp437::literals;

namespace player {

namespace {

constexpr int kScreenCols = 80;

// The ornamental frame's colours for one display kind.
struct FrameColours {
  int title_fg;
  int frame_fg;
  int background;
};

constexpr FrameColours kColourFrame{15, 14, 2};
constexpr FrameColours kMonoFrame{15, 15, 0};
constexpr int kFramePauseTicks = 10;

const FrameColours& frame_colours(const Player& p) { return p.scheme.mono ? kMonoFrame : kColourFrame; }

// The publisher's line in the top border.
constexpr std::string_view kPublisher = " Ediciones Tizamar "_cp;

using Block = std::span<const std::string_view>;

constexpr std::array<std::string_view, 1> kPresents{"presenta:"_cp};

// The three letter blocks side by side on rows 9 to 15 spell the title: a large T,
// the smaller "izama" standing on the same base line, and a large r.
constexpr std::array<std::string_view, 7> kLeftLetter{
    "▄▄▄▄▄▄▄"_cp,
    "   ▄   "_cp,
    "   ▄   "_cp,
    "   ▄   "_cp,
    "   ▄   "_cp,
    "   ▄   "_cp,
    "   ▄   "_cp,
};

constexpr std::array<std::string_view, 7> kMiddleLetters{
    "                                        "_cp,
    "                                        "_cp,
    " ▌                                      "_cp,
    "    ▌▌▌▌▌▌▌   ▌▌▌▌   ▌▌▌▌ ▌▌▌    ▌▌▌▌   "_cp,
    " ▌      ▌    ▌   ▌   ▌   ▌   ▌  ▌   ▌   "_cp,
    " ▌    ▌      ▌   ▌   ▌   ▌   ▌  ▌   ▌   "_cp,
    " ▌  ▌▌▌▌▌▌▌   ▌▌▌▌▌  ▌   ▌   ▌   ▌▌▌▌▌  "_cp,
};

constexpr std::array<std::string_view, 7> kRightLetter{
    "       "_cp,
    " ▄ ▄▄▄ "_cp,
    " ▄▄   ▄"_cp,
    " ▄     "_cp,
    " ▄     "_cp,
    " ▄     "_cp,
    "▄▄▄    "_cp,
};

constexpr std::array<std::string_view, 1> kSubtitle{
    "Curso completo autodidáctico para la programación del ordenador personal"_cp};
constexpr std::array<std::string_view, 1> kAuthor{" por el equipo de Tizamar "_cp};
constexpr std::array<std::string_view, 1> kTranslation{
    "Traducción y adaptación al castellano: el equipo de Tizamar"_cp};
constexpr std::array<std::string_view, 1> kNotice{
    " (C) 1991 Ediciones Tizamar. Reservados todos los derechos. "_cp};

// A block drawn column by column reads character j of every line, so all its lines
// must be as long as the first; the letter blocks have fixed sizes.
template <std::size_t N>
constexpr bool block_is(const std::array<std::string_view, N>& block, std::size_t width, std::string_view ink) {
  for (std::string_view line : block) {
    if (line.size() != width) return false;
    for (char c : line)
      if (c != ' ' && ink.find(c) == std::string_view::npos) return false;
  }
  return true;
}
static_assert(block_is(kLeftLetter, 7, "\xDC") && block_is(kRightLetter, 7, "\xDC"));
static_assert(block_is(kMiddleLetters, 40, "\xDD"));
static_assert(kMiddleLetters[0].find('\xDD') == std::string_view::npos &&
              kMiddleLetters[1].find('\xDD') == std::string_view::npos);
static_assert(kPublisher.size() <= 70, "the frame has room for 70 characters of title");

enum class DrawBy { kLines, kColumns };
enum class Skippable { kNo, kYes };

struct BannerStep {
  Block lines;
  int column;  // 0: centred on the first line
  int row;
  int colour_fg;
  int mono_fg;
  DrawBy by;
  int step_delay_ms;
  int pause;  // ticks
  Skippable skippable;
};

constexpr int kCentred = 0;

// Steps 9 and 10 make the side letters blink; the last eight repaint the middle
// letters in a cycle of colours, which on a monochrome display makes them vanish
// and come back.
constexpr std::array<BannerStep, 18> kSteps{{
    {kPresents, kCentred, 5, 15, 15, DrawBy::kLines, 0, 20, Skippable::kNo},
    {kLeftLetter, 11, 9, 11, 15, DrawBy::kLines, 40, 8, Skippable::kNo},
    {kMiddleLetters, 21, 9, 15, 15, DrawBy::kColumns, 6, 8, Skippable::kNo},
    {kRightLetter, 63, 9, 11, 15, DrawBy::kLines, 40, 20, Skippable::kNo},
    {kSubtitle, kCentred, 19, 15, 15, DrawBy::kLines, 0, 20, Skippable::kNo},
    {kAuthor, kCentred, 21, 15, 15, DrawBy::kLines, 0, 30, Skippable::kNo},
    {kTranslation, kCentred, 23, 15, 15, DrawBy::kLines, 0, 30, Skippable::kNo},
    {kNotice, kCentred, 25, 15, 15, DrawBy::kLines, 0, 20, Skippable::kNo},
    {kLeftLetter, 11, 9, 139, 143, DrawBy::kLines, 0, 0, Skippable::kYes},
    {kRightLetter, 63, 9, 139, 143, DrawBy::kLines, 0, 0, Skippable::kYes},
    {kMiddleLetters, 21, 9, 12, 0, DrawBy::kColumns, 8, 8, Skippable::kYes},
    {kMiddleLetters, 21, 9, 8, 15, DrawBy::kColumns, 8, 8, Skippable::kYes},
    {kMiddleLetters, 21, 9, 10, 0, DrawBy::kColumns, 8, 8, Skippable::kYes},
    {kMiddleLetters, 21, 9, 6, 15, DrawBy::kColumns, 8, 8, Skippable::kYes},
    {kMiddleLetters, 21, 9, 15, 0, DrawBy::kColumns, 8, 8, Skippable::kYes},
    {kMiddleLetters, 21, 9, 0, 15, DrawBy::kColumns, 8, 8, Skippable::kYes},
    {kMiddleLetters, 21, 9, 13, 0, DrawBy::kColumns, 8, 8, Skippable::kYes},
    {kMiddleLetters, 21, 9, 14, 15, DrawBy::kColumns, 8, 8, Skippable::kYes},
}};

void write_run(Player& p, int count, std::string_view piece) {
  for (int i = 0; i < count; ++i) p.console.write(piece);
}

void draw_step(Player& p, const BannerStep& step) {
  auto& con = p.console;
  con.set_foreground(p.scheme.mono ? step.mono_fg : step.colour_fg);
  const int width = static_cast<int>(step.lines.front().size());
  const int col = step.column == kCentred ? (kScreenCols - width) / 2 + 1 : step.column;
  const int lines = static_cast<int>(step.lines.size());
  if (step.by == DrawBy::kLines) {
    for (int i = 0; i < lines; ++i) {
      write_at(p, col, step.row + i, step.lines[static_cast<std::size_t>(i)]);
      con.sleep_ms(step.step_delay_ms);
    }
  } else {
    for (int j = 0; j < width; ++j) {
      for (int i = 0; i < lines; ++i) {
        con.move_to(col + j, step.row + i);
        con.put_char(static_cast<std::uint8_t>(step.lines[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]));
      }
      con.sleep_ms(step.step_delay_ms);
    }
  }
  pause_ticks(p, step.pause);
}

}  // namespace

void pause_ticks(Player& p, int ticks) {
  if (ticks == -1) {
    p.title_skip = false;
    return;
  }
  if (p.title_skip) return;
  // The tick count comes from a monotonic clock, so it never wraps during a pause.
  platform::Clock& clock = p.console.clock();
  const std::int64_t end = clock.ticks() + ticks;
  while (clock.ticks() < end) {
    // Sleeps until the end tick or a key, whichever comes first; the key stays waiting.
    if (p.console.wait_key_for(platform::Clock::ms_at_tick(end) - clock.now_ms())) {
      p.title_skip = true;
      return;
    }
  }
}

void draw_title_frame(Player& p, std::string_view title) {
  const FrameColours& c = frame_colours(p);
  auto& con = p.console;
  const int length = static_cast<int>(title.size());
  const int d = (kScreenCols - length) / 2;
  const std::string rule(title.size(), '\xC4');

  con.set_foreground(c.frame_fg);
  con.set_background(c.background);
  con.clear_screen();

  // The title sits in a small single-line box on rows 1 to 3 that breaks the double line of row 2.
  write_at(p, d, 1, "┌"_cp);
  con.write(rule);
  con.write("┐"_cp);

  write_at(p, 1, 2, "∙  ╔"_cp);
  write_run(p, d - 5, "═"_cp);
  con.write("╡"_cp);
  con.set_foreground(c.title_fg);
  con.write(title);
  con.set_foreground(c.frame_fg);
  con.write("╞"_cp);
  write_run(p, 77 - con.col(), "═"_cp);
  con.write("╗  ∙"_cp);

  write_at(p, 1, 3, "╔══╬══╗"_cp);
  write_at(p, d, 3, "└"_cp);
  con.write(rule);
  con.write("┘"_cp);
  write_at(p, 74, 3, "╔══╬══╗"_cp);

  write_at(p, 1, 4, "║  ╚══╝"_cp);
  write_at(p, 74, 4, "╚══╝  ║"_cp);
  for (int row = 5; row <= 22; ++row) {
    write_at(p, 1, row, "║"_cp);
    write_at(p, kScreenCols, row, "║"_cp);
  }
  write_at(p, 1, 23, "║  ╔══╗"_cp);
  write_at(p, 74, 23, "╔══╗  ║"_cp);
  write_at(p, 1, 24, "╚══╬══╝"_cp);
  write_at(p, 74, 24, "╚══╬══╝"_cp);
  write_at(p, 1, 25, "∙  ╚"_cp);
  write_run(p, 72, "═"_cp);
  con.write("╝  ."_cp);

  pause_ticks(p, kFramePauseTicks);
}

void show_title_sequence(Player& p) {
  flush_keys(p);
  draw_title_frame(p, kPublisher);
  for (const BannerStep& step : kSteps) {
    if (step.skippable == Skippable::kYes && key_waiting(p)) continue;
    draw_step(p, step);
  }
}

}  // namespace player
