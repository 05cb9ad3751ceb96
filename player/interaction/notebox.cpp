// note_box, the centred window that waits for Return or Esc, and the help screens shown through it.
#include "player/interaction/notebox.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/text/cp437.hpp"
#include "player/interaction/linear.hpp"
#include "player/state/player.hpp"
#include "player/screen/primitives.hpp"
#include "player/screen/text.hpp"
#include "player/screen/windows.hpp"

using namespace cp437::literals;

namespace player {

namespace {
// Sixteen lines give rows 4 to 22 in the placement below. Further lines are dropped, so a longer
// note loses its end.
constexpr std::size_t kMaxNoteLines = 16;
}  // namespace

namespace {

// A note in a linear session: its title and lines said, then Return or Esc (.) typed.
platform::KeyCode linear_note(Player& p, std::span<const std::string_view> lines, int type, std::string_view title) {
  say_pending(p);
  if (type == 2) p.linear->bell();
  if (!title.empty()) say_line(p, title);
  for (std::string_view line : lines) say_line(p, plain_text(line));
  for (;;) {
    const platform::KeyCode key = read_key(p, ShowCursor::kYes);
    if (key == platform::key::kReturn || key == platform::key::kEsc) return key;
    p.linear->bell();
  }
}

// The note box's window with its lines, waiting until `accepted` takes a key.
template <typename Accepted>
platform::KeyCode note_box_until(Player& p, std::span<const std::string_view> lines, int type, std::string_view title,
                                 Accepted accepted) {
  // The writer wants zero-ended lines.
  std::vector<std::string> text(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), kMaxNoteLines)));
  const int n = static_cast<int>(text.size());
  int width = 0;
  for (const std::string& line : text) width = std::max(width, write_text_line(p, line.c_str(), LineMode::kMeasure));
  const int x0 = (74 - width) / 2;
  const int y0 = (16 - n) / 2;

  auto& con = p.console;
  const std::uint8_t attr = con.attr();
  const int col = con.col();
  const int row = con.row();
  open_window(p, 1, x0 + 1, y0 + 4, x0 + width + 6, y0 + n + 6, type);
  if (!title.empty()) draw_window_title(p, title);
  if (type == 2) {
    beep(p);
    con.sleep_ms(50);
    beep(p);
  }
  // A reader that follows the cursor starts at the note's first line of text; what it was
  // reading before comes back when the note closes.
  const int reading_col = con.reading_col();
  const int reading_row = con.reading_row();
  int first_col = 0;
  int first_row = 0;
  for (const std::string& line : text) {
    if (first_row == 0 && !line.empty()) {
      first_col = con.col();
      first_row = con.row();
    }
    write_text_line(p, line.c_str(), LineMode::kNewLine);
  }
  con.set_reading_position(first_col, first_row);
  // The cursor stands right after the last line's text.
  con.move_to(p.win().resume_x, p.win().resume_y);

  flush_keys(p);
  platform::KeyCode key = 0;
  for (;;) {
    key = read_key(p, ShowCursor::kYes);
    if (accepted(key)) break;
    beep(p);
  }
  close_window(p);
  con.set_reading_position(reading_col, reading_row);
  con.set_attr(attr);
  con.move_to(col, row);
  return key;
}

}  // namespace

platform::KeyCode note_box(Player& p, std::span<const std::string_view> lines, int type, std::string_view title) {
  if (p.linear != nullptr) return linear_note(p, lines, type, title);
  return note_box_until(p, lines, type, title,
                        [](platform::KeyCode k) { return k == platform::key::kReturn || k == platform::key::kEsc; });
}

bool ask_end_session(Player& p) {
  constexpr std::array<std::string_view, 1> kQuestion{"¿Terminar la sesión del curso? (S//N)"_cp};
  const platform::KeyCode key = note_box_until(p, kQuestion, 3, "Terminar"_cp, [](platform::KeyCode k) {
    return k == 's' || k == 'S' || k == 'n' || k == 'N' || k == platform::key::kEsc;
  });
  return key == 's' || key == 'S';
}

namespace {

void show_help(Player& p, std::span<const std::string_view> lines) { note_box(p, lines, 3, "Ayuda"_cp); }

}  // namespace

void show_prompt_help(Player& p, HelpVariant variant) {
  std::array<std::string_view, 12> lines{
      ""_cp,
      ""_cp,
      ""_cp,
      ""_cp,
      "o pulse una de estas teclas:"_cp,
      ""_cp,
      " ←    Vuelve al punto anterior"_cp,
      " →    Pasa al punto siguiente"_cp,
      " Esc  Vuelve al menú anterior"_cp,
      " Ctrl-Q  Termina la sesión del curso"_cp,
      ""_cp,
      "(Pulse Return para salir) "_cp,
  };
  std::size_t first = 3;  // the key-prompt and menu help start at the leading line
  switch (variant) {
    case HelpVariant::kReturn:
      lines[3] = "/h/Pulse Return para continuar/n/,"_cp;
      break;
    case HelpVariant::kKey:
      lines[3] = "/h/Pulse la tecla requerida/n/,"_cp;
      break;
    case HelpVariant::kMenu:
      lines[3] = "/h/Escoja con ↑ ↓ y confirme con Return/n/,"_cp;
      break;
    case HelpVariant::kRequired:
    case HelpVariant::kFree:
      lines[0] = variant == HelpVariant::kRequired ? "/h/Teclee la respuesta requerida/n/"_cp
                                                   : "/h/Teclee la respuesta que crea correcta/n/"_cp;
      lines[1] = "(puede corregir con Retroceso)."_cp;
      lines[3] = "Pulse Return para aceptar la respuesta,"_cp;
      first = 0;
      break;
  }
  // A linear session reads whole lines, where Ctrl-Q never arrives: its help leaves that key out.
  std::vector<std::string_view> shown(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end());
  if (p.linear != nullptr) std::erase(shown, " Ctrl-Q  Termina la sesión del curso"_cp);
  show_help(p, shown);
}

void show_listing_help(Player& p, ListingProgram program) {
  const std::array<std::string_view, 16> lines{
      "Puede desplazar el texto pulsando:"_cp,
      ""_cp,
      " ↑ ↓          Desplaza una linea"_cp,
      " PágArr       Sube una página"_cp,
      " Págbj        Baja una página"_cp,
      " Ctrl-PágArr  Va al inicio del texto"_cp,
      " Ctrl-PágAbj  Va al final del texto"_cp,
      ""_cp,
      "Pulse Return para continuar, o bien:"_cp,
      ""_cp,
      " ← →          Punto anterior//siguiente"_cp,
      " Esc          Vuelve al menú anterior"_cp,
      // Terminals have no Ctrl-PrtSc; Ctrl-P is the key that prints here.
      " Ctrl-P       Imprime el listado"_cp,
      program == ListingProgram::kRunnable ? " /f/R/n/            Ejecuta el programa"_cp : ""_cp,
      " Ctrl-Q       Termina la sesión del curso"_cp,
      "(Pulse Return para salir) "_cp,
  };
  show_help(p, lines);
}

}  // namespace player
