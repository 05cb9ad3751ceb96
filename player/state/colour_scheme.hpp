// The display kind, the screen colours and the 30 window types with their monochrome mappings.
#pragma once

#include <array>
#include <cstdint>

namespace player {

// Colours of one window type. Foregrounds may carry the blink bit (128).
struct WindowType {
  int frame_fg = 15;
  int frame_bg = 0;
  int shadow_bg = 2;
  int title_fg = 7;
  int title_bg = 0;
  int normal_fg = 15;
  int normal_bg = 0;
  int highlight_fg = 0;
  int highlight_bg = 7;
  friend bool operator==(const WindowType&, const WindowType&) = default;
};

inline constexpr int kWindowTypeCount = 30;

// Monochrome forms of a colour: only the three colour bits are looked at.
constexpr int mono_colour(int c) { return (c & 7) != 0 ? (c | 7) : c; }
constexpr int mono_contrast(int c) { return (c & 7) != 0 ? 0 : 7; }

enum class DisplayKind { kColour, kMono };

struct ColourScheme {
  bool mono = false;       // the mono flag
  char mode_letter = 'c';  // b, c or g
  int screen_fg = 14;
  int screen_bg = 0;
  std::array<WindowType, kWindowTypeCount> types{};

  // Screen colours by the mono flag: yellow on black, or white on black.
  void set_screen_colours() {
    screen_fg = mono ? 15 : 14;
    screen_bg = 0;
  }
  void reset_types() { types.fill(WindowType{}); }
  // Type by its number, 1 to 30.
  const WindowType& type(int number) const { return types[static_cast<std::size_t>(number - 1)]; }
  WindowType& type(int number) { return types[static_cast<std::size_t>(number - 1)]; }
};

}  // namespace player
