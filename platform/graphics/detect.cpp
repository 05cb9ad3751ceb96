// The rules for choosing a graphics output, and the facts they are fed.
#include "detect.hpp"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "platform/screen/colours.hpp"
#include "platform/system/environment.hpp"
#include "platform/terminal/key_decoder.hpp"
#include "platform/terminal/terminfo.hpp"

namespace platform::graphics {

namespace {

// Chooses how pictures reach the terminal and with what colour depth. gather_facts collects the
// environment, the terminal description and the window size, and worth_asking tells whether a
// query could still change the choice. The replies to graphics_question become, through
// read_answers, the answers field of the facts. choose_output decides from the facts alone, so it
// can run both before and after the asking.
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

// tmux and screen pass no images on.
bool behind_multiplexer(const TerminalFacts& f) {
  return !f.tmux.empty() || starts_with_any(f.term, {"tmux", "screen"});
}

bool forced(const TerminalFacts& f) { return is_one_of(f.forced, {"sixel", "kitty", "half-blocks"}); }

// The parameters of a device attributes report, Esc [ ? 62 ; 4 ; 22 c.
std::vector<int> device_attributes(std::string_view reply) {
  std::vector<int> params;
  if (!platform::is_device_attributes(reply)) return params;
  // Cuts the three opening bytes and the final c: an 11-byte reply with 62;4;22 inside leaves
  // those 7 bytes.
  reply = reply.substr(3, reply.size() - 4);
  while (!reply.empty()) {
    const std::size_t end = std::min(reply.find(';'), reply.size());
    int n = 0;
    const auto [rest, error] = std::from_chars(reply.data(), reply.data() + end, n);
    // A parameter counts only if digits fill it to the separator; an empty or mixed one is skipped
    // and the rest are still read.
    if (error == std::errc() && rest == reply.data() + end) params.push_back(n);
    reply.remove_prefix(std::min(end + 1, reply.size()));
  }
  return params;
}

// Kitty's answer to the query of image 31: Esc _ G i=31 ; OK Esc \ (an error in place of OK otherwise).
bool kitty_accepted(std::string_view reply) {
  if (!reply.starts_with("\x1b_G") || !reply.ends_with("\x1b\\")) return false;
  // Three bytes open the reply and two close it. The two matches cannot overlap, so the size is at
  // least 5 here.
  reply = reply.substr(3, reply.size() - 5);
  const std::size_t semicolon = reply.find(';');
  if (semicolon == std::string_view::npos) return false;
  const std::string_view keys = reply.substr(0, semicolon);
  bool ours = false;
  for (std::size_t at = 0; at <= keys.size();) {
    const std::size_t end = std::min(keys.find(',', at), keys.size());
    // Whole keys are compared, so i=310 is not taken for i=31, and the key may stand anywhere in
    // the list.
    ours = ours || keys.substr(at, end - at) == "i=31";
    at = end + 1;
  }
  return ours && reply.substr(semicolon + 1).starts_with("OK");
}

}  // namespace

bool worth_asking(const TerminalFacts& f) {
  return choose_output(f).output != Output::kNone && !forced(f) && !behind_multiplexer(f);
}

// The attributes request comes last because terminals commonly answer it even when they ignore the
// image query. The image number must stay the one kitty_accepted looks for.
std::string_view graphics_question() { return "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[c"; }

std::optional<TerminalAnswers> read_answers(const std::vector<std::string>& replies) {
  // No reply at all differs from a reply that offers nothing: the first lets choose_output go by
  // terminal names, the second settles on half blocks.
  if (replies.empty()) return std::nullopt;
  TerminalAnswers a;
  for (const std::string& r : replies) {
    a.kitty = a.kitty || kitty_accepted(r);
    for (int p : device_attributes(r)) a.sixel = a.sixel || p == 4;
  }
  return a;
}

OutputChoice choose_output(const TerminalFacts& f) {
  OutputChoice choice;
  if (!f.is_terminal || !f.cursor_addressing || !f.no_color.empty()) return choice;
  const bool true_colour = f.direct_colour || colorterm_is_direct(f.colorterm);
  // Tested before the depth is set, so a COLORTERM that promises direct colour does not help a
  // terminal described with fewer than 8 colours. A count of 88 gives kColour16.
  if (f.colours < 8) return choice;
  choice.depth = true_colour ? ColourDepth::kTrueColour
                 : f.colours >= 256 ? ColourDepth::kColour256
                 : f.colours >= 16  ? ColourDepth::kColour16
                                    : ColourDepth::kColour8;

  if (f.forced == "sixel") choice.output = Output::kSixel;
  else if (f.forced == "kitty") choice.output = Output::kKitty;
  else if (f.forced == "half-blocks") choice.output = Output::kHalfBlocks;
  // A forced output wins over the multiplexer and pixel size rules below; an unrecognised value
  // falls through to them.
  if (choice.output != Output::kNone) return choice;

  choice.output = Output::kHalfBlocks;
  if (behind_multiplexer(f)) return choice;
  if (f.answers) {
    // Kitty is preferred when both are offered. Sixel also needs a known pixel size, or half
    // blocks stay.
    if (f.answers->kitty) {
      choice.output = Output::kKitty;
    } else if (f.answers->sixel && f.pixel_size_known) {
      choice.output = Output::kSixel;
    }
    return choice;
  }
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
  // An unset variable and an empty one both become an empty string, which the rules read as
  // absent.
  const auto env = [](const char* name) { return get_env(name).value_or(""); };
  f.term = env("TERM");
  f.term_program = env("TERM_PROGRAM");
  f.colorterm = env("COLORTERM");
  f.no_color = env("NO_COLOR");
  f.kitty_window_id = env("KITTY_WINDOW_ID");
  f.tmux = env("TMUX");
  f.forced = env("TIZAMAR_GRAPHICS");
  const std::optional<WindowSize> size = reported_window_size(STDOUT_FILENO);
  // A terminal may report its rows and columns but zero pixels, which counts as unknown.
  f.pixel_size_known = size && size->width_px > 0 && size->height_px > 0;
  return f;
}

}  // namespace platform::graphics
