// Choosing how graphics are shown on a terminal, from what is known about it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/half_blocks.hpp"

namespace platform::graphics {

enum class Output { kNone, kHalfBlocks, kSixel, kKitty };

// What the terminal said of itself when asked (graphics_question()).
struct TerminalAnswers {
  bool sixel = false;  // its device attributes include 4, sixel graphics
  bool kitty = false;  // it took kitty's graphics query and answered OK
  friend bool operator==(const TerminalAnswers&, const TerminalAnswers&) = default;
};

// What the environment says about the terminal.
struct TerminalFacts {
  bool is_terminal = false;        // standard input and output both are
  bool cursor_addressing = false;  // the terminal database has TERM and it can move the cursor
  int colours = 0;                 // from the terminal database
  bool direct_colour = false;      // the terminal database has RGB or Tc
  bool pixel_size_known = false;   // the terminal reports its size in pixels
  std::string term;                // TERM
  std::string term_program;        // TERM_PROGRAM
  std::string colorterm;           // COLORTERM
  std::string no_color;            // NO_COLOR
  std::string kitty_window_id;     // KITTY_WINDOW_ID
  std::string tmux;                // TMUX
  std::string forced;              // TIZAMAR_GRAPHICS: sixel, kitty or half-blocks
  std::optional<TerminalAnswers> answers;  // nothing when not asked, or no answer came in time
};

struct OutputChoice {
  Output output = Output::kNone;
  ColourDepth depth = ColourDepth::kColour8;
  friend bool operator==(const OutputChoice&, const OutputChoice&) = default;
};

// No terminal, no cursor addressing or no colour (NO_COLOR set, or fewer than
// 8 colours): kNone. Otherwise the best the terminal is known to support:
// kitty or sixel images (not through tmux or screen, which do not pass them on;
// sixel only where the terminal tells its size in pixels, which fits the image
// to the window), else half blocks. What the terminal answered decides; without
// an answer, what its environment says of it. TIZAMAR_GRAPHICS chooses one of
// the three outright.
OutputChoice choose_output(const TerminalFacts& facts);

// True when the terminal's answers could change the choice: a terminal with
// colours, no output forced, no tmux or screen in between.
bool worth_asking(const TerminalFacts& facts);

// The question: kitty's graphics query (a 1x1 image, only queried), then a
// request for the primary device attributes, which every terminal answers, the
// ones that ignore the query among them, and after the query's answer.
std::string_view graphics_question();

// The answers in the replies to graphics_question(); nothing when there were none.
std::optional<TerminalAnswers> read_answers(const std::vector<std::string>& replies);

// The facts of this process's terminal.
TerminalFacts gather_facts();

}  // namespace platform::graphics
