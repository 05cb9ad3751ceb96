// The rules for choosing a graphics output, and the facts they are fed.
#include "detect.hpp"

#include <unistd.h>

#include <optional>
#include <string_view>

#include "platform/screen/colours.hpp"
#include "platform/system/environment.hpp"
#include "platform/terminal/terminfo.hpp"

namespace platform::graphics {

namespace {

bool starts_with_any(std::string_view s, std::initializer_list<std::string_view> prefixes) {
  for (std::string_view p : prefixes)
    if (s.starts_with(p)) return true;
  return false;
}

bool is_one_of(std::string_view s, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names)
    if (s == n) return true;
  return false;
}

}  // namespace

OutputChoice choose_output(const TerminalFacts& f) {
  OutputChoice choice;
  if (!f.is_terminal || !f.cursor_addressing || !f.no_color.empty()) return choice;
  const bool true_colour = f.direct_colour || colorterm_is_direct(f.colorterm);
  if (f.colours < 8) return choice;
  choice.depth = true_colour ? ColourDepth::kTrueColour
                 : f.colours >= 256 ? ColourDepth::kColour256
                 : f.colours >= 16  ? ColourDepth::kColour16
                                    : ColourDepth::kColour8;

  if (f.forced == "sixel") choice.output = Output::kSixel;
  else if (f.forced == "kitty") choice.output = Output::kKitty;
  else if (f.forced == "half-blocks") choice.output = Output::kHalfBlocks;
  if (choice.output != Output::kNone) return choice;

  choice.output = Output::kHalfBlocks;
  const bool multiplexer = !f.tmux.empty() || starts_with_any(f.term, {"tmux", "screen"});
  if (multiplexer) return choice;
  if (!f.kitty_window_id.empty() || is_one_of(f.term, {"xterm-kitty", "xterm-ghostty"}) || f.term_program == "ghostty") {
    choice.output = Output::kKitty;
  } else if (f.pixel_size_known && (starts_with_any(f.term, {"foot", "mlterm", "contour", "yaft"}) ||
                                    is_one_of(f.term_program, {"WezTerm", "mintty", "iTerm.app"}))) {
    choice.output = Output::kSixel;
  }
  return choice;
}

TerminalFacts gather_facts() {
  TerminalFacts f;
  f.is_terminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  const TerminalDescription strings = describe_terminal(nullptr, MissingStrings::kAnsiForms);
  f.cursor_addressing = strings.known && strings.cursor_addressing;
  f.colours = strings.colours;
  f.direct_colour = strings.direct_colour;
  const auto env = [](const char* name) { return get_env(name).value_or(""); };
  f.term = env("TERM");
  f.term_program = env("TERM_PROGRAM");
  f.colorterm = env("COLORTERM");
  f.no_color = env("NO_COLOR");
  f.kitty_window_id = env("KITTY_WINDOW_ID");
  f.tmux = env("TMUX");
  f.forced = env("TIZAMAR_GRAPHICS");
  const std::optional<WindowSize> size = reported_window_size(STDOUT_FILENO);
  f.pixel_size_known = size && size->width_px > 0 && size->height_px > 0;
  return f;
}

}  // namespace platform::graphics
