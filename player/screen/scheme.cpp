// Validation and monochrome mapping of window type definitions.
#include "player/screen/scheme.hpp"

namespace player {

static bool is_foreground(int c) { return c >= 0 && c <= 31; }
static bool is_background(int c) { return c >= 0 && c <= 7; }

TypeCheck check_window_type(const TypeDefinition& written, bool mono, WindowType& stored) {
  const WindowType& w = written.colours;
  if (written.number < 1 || written.number > kWindowTypeCount) return TypeCheck::kBadTypeNumber;
  if (!is_foreground(w.frame_fg) || !is_foreground(w.title_fg) || !is_foreground(w.normal_fg) ||
      !is_foreground(w.highlight_fg) || !is_background(w.shadow_bg))
    return TypeCheck::kBadColour;
  if (!is_background(w.frame_bg) || !is_background(w.title_bg) || !is_background(w.normal_bg) ||
      !is_background(w.highlight_bg))
    return TypeCheck::kBadBackground;

  WindowType t = w;
  if (mono) {
    t.frame_fg = mono_colour(t.frame_fg);
    t.frame_bg = mono_contrast(t.frame_fg);
    t.shadow_bg = mono_colour(t.shadow_bg);
    t.title_fg = mono_colour(t.title_fg);
    t.title_bg = mono_contrast(t.title_fg);
    t.normal_fg = mono_colour(t.normal_fg);
    t.normal_bg = mono_contrast(t.normal_fg);
    t.highlight_fg = t.normal_bg;
    t.highlight_bg = mono_contrast(t.highlight_fg);
  }
  // 16 to 31 are the blinking forms of 0 to 15.
  for (int* fg : {&t.frame_fg, &t.title_fg, &t.normal_fg, &t.highlight_fg})
    if (*fg > 15) *fg += 112;
  stored = t;
  return TypeCheck::kOk;
}

}  // namespace player
