// Validation and monochrome mapping of window type definitions.
#include "player/screen/scheme.hpp"

#include "player/script/scan.hpp"

namespace player {

// Reads a window type definition, checks its numbers and turns them into the colours a window
// uses. read_type_definition fills the definition and hands it to check_window_type, which writes
// `stored` only after every check has passed, so a refused definition leaves the earlier type as
// it was. describe_type_fault is given the same definition with the outcome and repeats the tests
// to name the wrong number, so limits and messages must change together.
static bool is_foreground(int c) { return c >= 0 && c <= 31; }
static bool is_background(int c) { return c >= 0 && c <= 7; }

TypeCheck check_window_type(const TypeDefinition& written, bool mono, WindowType& stored) {
  const WindowType& w = written.colours;
  if (written.number < 1 || written.number > kWindowTypeCount) return TypeCheck::kBadTypeNumber;
  // The shadow is tested here, with the foregrounds, but against the background range;
  // describe_type_fault relies on this grouping.
  if (!is_foreground(w.frame_fg) || !is_foreground(w.title_fg) || !is_foreground(w.normal_fg) ||
      !is_foreground(w.highlight_fg) || !is_background(w.shadow_bg))
    return TypeCheck::kBadColour;
  if (!is_background(w.frame_bg) || !is_background(w.title_bg) || !is_background(w.normal_bg) ||
      !is_background(w.highlight_bg))
    return TypeCheck::kBadBackground;

  WindowType t = w;
  // In monochrome the written backgrounds are checked but not used: each is derived from a
  // foreground already mapped, so the order within a pair matters.
  if (mono) {
    t.frame_fg = mono_colour(t.frame_fg);
    t.frame_bg = mono_contrast(t.frame_fg);
    t.shadow_bg = mono_colour(t.shadow_bg);
    t.title_fg = mono_colour(t.title_fg);
    t.title_bg = mono_contrast(t.title_fg);
    t.normal_fg = mono_colour(t.normal_fg);
    t.normal_bg = mono_contrast(t.normal_fg);
    // The highlight starts from the normal background, which must be mapped by now; the written
    // highlight colours have no effect here.
    t.highlight_fg = t.normal_bg;
    t.highlight_bg = mono_contrast(t.highlight_fg);
  }
  // 16 to 31 are the blinking forms of 0 to 15.
  for (int* fg : {&t.frame_fg, &t.title_fg, &t.normal_fg, &t.highlight_fg})
    if (*fg > 15) *fg += 112;
  // On a colour display a written foreground of 20 is now 132: colour 4 with the 128 bit, the one
  // the f markup code sets.
  stored = t;
  return TypeCheck::kOk;
}

TypeCheck read_type_definition(const char* operand, bool mono, TypeDefinition& d, WindowType& stored) {
  WindowType& c = d.colours;
  // "3 f15,1,0 t14,1 n7,1 h0,7" gives all ten numbers. With fewer, d may be partly filled, but
  // `stored` is untouched.
  if (Scan(operand)(" %d f%d,%d,%d t%d,%d n%d,%d h%d,%d", &d.number, &c.frame_fg, &c.frame_bg, &c.shadow_bg,
                    &c.title_fg, &c.title_bg, &c.normal_fg, &c.normal_bg, &c.highlight_fg, &c.highlight_bg) != 10)
    return TypeCheck::kBadParameters;
  return check_window_type(d, mono, stored);
}

std::string describe_type_fault(const TypeDefinition& d, TypeCheck check) {
  const WindowType& w = d.colours;
  switch (check) {
    case TypeCheck::kOk:
      return {};
    case TypeCheck::kBadParameters:
      return "se espera «# T fMARCO,FONDO,SOMBRA tTÍTULO,FONDO nTEXTO,FONDO hRESALTE,FONDO», sin blancos antes de las comas";
    case TypeCheck::kBadTypeNumber:
      return "el tipo de ventana debe ir de 1 a 30";
    case TypeCheck::kBadColour: {
      const struct {
        int value;
        const char* what;
      } colours[] = {{w.frame_fg, "el color del marco (f)"}, {w.title_fg, "el color del título (t)"},
                     {w.normal_fg, "el color del texto (n)"}, {w.highlight_fg, "el color del resalte (h)"}};
      for (const auto& c : colours)
        if (!is_foreground(c.value)) return std::string(c.what) + " debe ir de 0 a 31 (16 a 31 parpadean)";
      // The four foregrounds were in range, so the shadow is the one number left that can cause
      // kBadColour.
      return "el fondo de la sombra (tercer número de f) debe ir de 0 a 7";
    }
    case TypeCheck::kBadBackground:
      return "los fondos deben ir de 0 a 7";
  }
  return {};
}

}  // namespace player
