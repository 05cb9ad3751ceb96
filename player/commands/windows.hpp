// The window commands: opening one sized by the lines after it (w), closing one (c) or all (n), window types (#).
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/cp437.hpp"
#include "player/commands/command_row.hpp"
#include "player/commands/lesson_check.hpp"
#include "player/interaction/linear.hpp"
#include "player/screen/scheme.hpp"
#include "player/screen/windows.hpp"
#include "player/script/operands.hpp"
#include "player/state/fault.hpp"
#include "player/state/lesson.hpp"
#include "player/state/player.hpp"
#include "player/state/trail.hpp"

namespace player {

namespace window_commands {

// Offset of a window in its free space for the place 1 to 5: near one edge, centred, near the other.
inline int relative_offset(int place, int free_space, int near_div, int mid_div) {
  // Worked with free_space 24 and the divisors 12 and 4: places 1 to 5 give 2, 6, 12, 18 and 22.
  // Places 4 and 5 mirror 2 and 1, and the default also takes any number outside 1 to 4.
  switch (place) {
    case 1: return free_space / near_div;
    case 2: return free_space / mid_div;
    case 3: return free_space / 2;
    case 4: return free_space - free_space / mid_div;
    default: return free_space - free_space / near_div;
  }
}

}  // namespace window_commands

inline void cmd_window(Player& p, const char* operand) {
  const WindowOperand place = read_window_operand(operand);
  if (!place.ok) fail_parameters();

  // The text and slash lines right after the w line size the window.
  const WindowSize size = size_window(p.script_cursor, p.lesson.end(),
                                      p.bookmark ? static_cast<int>(p.bookmark->shown.size()) : 0);
  // Two columns go on top of the longest line, and the clamps keep the free space used below from
  // going negative. With no text lines after it, the window still gets one row.
  const int width = std::clamp(size.width + 2, 1, kMaxWindowWidth);
  const int rows = std::clamp(size.rows, 1, kMaxWindowRows);

  int x = place.h;
  int y = place.v;
  if (!place.absolute) {
    x = window_commands::relative_offset(place.h, kMaxWindowWidth - width, 12, 4);
    y = window_commands::relative_offset(place.v, kMaxWindowRows - rows, 8, 3);
  }
  // The far corner grows with the text: at absolute 0, 0 with width 30 and 5 rows, the four
  // numbers are 1, 4, 34 and 11. check_window repeats the sums for the last two, so change both
  // together.
  open_window(p, place.number, x + 1, y + 4, width + x + 4, rows + y + 6, place.type);
  // Must follow open_window, as the serial is read from the window that is current by then.
  push_trail(p, p.script_cursor, p.win().serial, kKindOpened, nullptr);
}

inline void cmd_close(Player& p, const char*) { close_window(p); }
inline void cmd_close_all(Player& p, const char*) { close_all_windows(p); }

inline void cmd_define_type(Player& p, const char* operand) {
  using namespace cp437::literals;
  TypeDefinition d;
  WindowType stored;
  // The scheme changes only on kOk, so a refused definition leaves the old type in place. The
  // failing cases have no break: they rely on the fail functions not returning.
  switch (read_type_definition(operand, p.scheme.mono, d, stored)) {
    case TypeCheck::kOk:
      p.scheme.type(d.number) = stored;
      return;
    case TypeCheck::kBadParameters:
      fail_parameters();
    case TypeCheck::kBadTypeNumber:
      fail_script("Número de tipo de ventana no válido"_cp);
    case TypeCheck::kBadColour:
      fail_script("Número de color no válido"_cp);
    case TypeCheck::kBadBackground:
      fail_script("Número de fondo no válido"_cp);
  }
}

// Linear: a window opens after an empty line, which parts its text from what came before;
// closing windows and restyling them say nothing (what was under a window is not said again).
inline void linear_window(Player& p, const char* operand) {
  note_gap(p);
  cmd_window(p, operand);
}

// Foretells from the lesson's lines what cmd_window would do, and leaves the window on c.windows,
// where check_answer looks up its width and line.
inline void check_window(LessonCheck& c, std::size_t i, const char* letter) {
  const WindowOperand w = read_window_operand(letter + 1);
  if (!w.ok) {
    c.at(i, letter, Severity::kError, "Parámetros incorrectos: " + w.why);
    return;
  }
  // The lines that size the window, as the w command reads them.
  int width = 0;
  int rows = 0;
  std::vector<std::pair<std::size_t, const char*>> titles;
  // Stops at the first line that is neither text nor slash.
  for (std::size_t j = i + 1; j < c.lines.size(); ++j) {
    const char* s = c.lines[j].text;
    const char l = skip_blanks(s);
    if (l == '"') {
      c.sized.insert(j);
      ++rows;
      // A line that yields no measure still counts as a row but cannot widen the window.
      if (auto m = LessonCheck::measured(s + 1)) {
        width = std::max(width, *m);
        if (*m > kMaxWindowWidth - 2)
          c.at(j, s, Severity::kWarning,
               "línea de " + std::to_string(*m) + " posiciones: una ventana muestra " +
                   std::to_string(kMaxWindowWidth - 2) + " como mucho; se cortaría en su borde");
      }
    } else if (l == '/') {
      // A slash line is read twice, once for the rows it reserves and once for a title.
      const ReservedRows reserved = read_reserved_rows(s + 1);
      if (!reserved.ok) c.at(j, s, Severity::kError, "Parámetros incorrectos: " + reserved.why);
      rows += reserved.rows;
      const SlashOperand slash = read_slash_operand(s + 1);
      // Titles wait until the loop ends, because a later text line may still widen the window.
      if (slash.ok && slash.kind == SlashOperand::Kind::kTitle) titles.emplace_back(j, slash.title);
    } else {
      break;
    }
  }
  // Same sum as in cmd_window: a longest line of 30 gives 32, and titles of up to 30 characters
  // then pass.
  const int text_width = std::clamp(width + 2, 1, kMaxWindowWidth);
  // Tested on the unclamped count, since clamping would hide the excess.
  if (rows > kMaxWindowRows)
    c.at(i, letter, Severity::kWarning,
         "la ventana pide " + std::to_string(rows) + " filas y muestra " + std::to_string(kMaxWindowRows) +
             ": el texto de más desplazaría hacia arriba las primeras líneas");
  for (const auto& [j, title] : titles)
    if (static_cast<int>(std::strlen(title)) > text_width - 2)
      c.at(j, title, Severity::kWarning,
           "título de " + std::to_string(std::strlen(title)) + " caracteres en un marco que muestra " +
               std::to_string(text_width - 2) + ": se cortaría");
  if (w.absolute) {
    const int text_rows = std::clamp(rows, 1, kMaxWindowRows);
    // With a width of 40, h = 36 reaches column 80 and passes, while h = 37 gives 81 and warns.
    if (text_width + w.h + 4 > 80 || text_rows + w.v + 6 > 25)
      c.at(i, letter, Severity::kWarning, "la ventana, con su sombra, se sale de la pantalla en esa posición");
  }
  ++c.windows_opened;
  // Closing a window does not lower this count, so equality gives the warning once, at window
  // 1001.
  if (c.windows_opened == kMaxTrail + 1)
    c.at(i, letter, Severity::kWarning,
         "más de 1000 ventanas en la lección: sin volver atrás, el trail stack se llenaría");
  c.windows.push_back(LessonCheck::OpenWindow{text_width, i});
  // This count does fall on closing, so the warning can come again if the limit is passed anew.
  if (c.windows.size() == static_cast<std::size_t>(kMaxWindows) + 1)
    c.at(i, letter, Severity::kWarning,
         "esta sería la ventana 31 abierta a la vez (sin «c» ni «n» entre medias): «Demasiadas ventanas abiertas»");
}

inline void check_close(LessonCheck& c, std::size_t, const char*) {
  // A close with no window open is ignored here.
  if (!c.windows.empty()) c.windows.pop_back();
}

inline void check_close_all(LessonCheck& c, std::size_t, const char*) { c.windows.clear(); }

inline void check_define_type(LessonCheck& c, std::size_t i, const char* letter) {
  TypeDefinition written;
  WindowType stored;
  // Only the verdict and the values as written matter here; stored is dropped.
  const TypeCheck check = read_type_definition(letter + 1, false, written, stored);
  // Each failing case must set this, because it becomes a std::string below; a new TypeCheck value
  // needs its own case.
  const char* message = nullptr;
  switch (check) {
    case TypeCheck::kOk: return;
    case TypeCheck::kBadParameters: message = "Parámetros incorrectos"; break;
    case TypeCheck::kBadTypeNumber: message = "Número de tipo de ventana no válido"; break;
    case TypeCheck::kBadColour: message = "Número de color no válido"; break;
    case TypeCheck::kBadBackground: message = "Número de fondo no válido"; break;
  }
  c.at(i, letter, Severity::kError, std::string(message) + ": " + describe_type_fault(written, check));
}

// Only w has a linear form of its own; the others run their screen command there too.
inline constexpr CommandRow kWindowCommands[] = {
    {'w', cmd_window, check_window, linear_window},
    {'c', cmd_close, check_close, cmd_close},
    {'n', cmd_close_all, check_close_all, cmd_close_all},
    {'#', cmd_define_type, check_define_type, cmd_define_type},
};

}  // namespace player
