// Fatal reports in the status line or the error window, the critical-error box and the break key.
#include "player/interaction/errors.hpp"

#include <array>
#include <string>

#include "platform/text/cp437.hpp"
#include "player/interaction/linear.hpp"
#include "player/state/player.hpp"
#include "player/interaction/notebox.hpp"
#include "player/screen/primitives.hpp"
#include "player/screen/text.hpp"
#include "player/screen/windows.hpp"

using namespace cp437::literals;

namespace player {

namespace {

// How a report writes the characters of a text.
enum class ReportText {
  kMessage,  // control codes act
  kName,     // a file or label name: every byte is a character of it
  kLesson,   // a lesson line: its bytes that came from the file as glyphs are glyphs
};

// Writes at the cursor up to `last_col`: a long report is cut rather than
// wrapped back over the start of its own row.
void write_up_to(Player& p, std::string_view text, int last_col, ReportText kind = ReportText::kMessage) {
  for (const char& c : text) {
    if (p.console.col() > last_col) break;
    const bool glyph = kind == ReportText::kName || (kind == ReportText::kLesson && p.lesson.is_glyph(&c));
    if (glyph) p.console.put_glyph(static_cast<std::uint8_t>(c));
    else p.console.put_char(static_cast<std::uint8_t>(c));
  }
}

// A report in a linear session: its lines said with the bell, then any typed line ends the player.
[[noreturn]] void linear_report(Player& p, std::string_view first, std::string_view second) {
  say_pending(p);
  p.linear->bell();
  say_line(p, first);
  if (!second.empty()) say_line(p, second);
  say_line(p, "(Return termina)"_cp);
  p.services.fatal_report_shown(p.console.screen());
  read_key(p, ShowCursor::kYes);
  leave_player(p, 1);
}

[[noreturn]] void wait_and_leave(Player& p) {
  p.services.fatal_report_shown(p.console.screen());
  flush_keys(p);
  read_key(p, ShowCursor::kYes);
  leave_player(p, 1);
}

// The error window: the message, then what it is about (the script line) on the next row.
[[noreturn]] void error_window(Player& p, std::string_view message, std::string_view about, ReportText kind) {
  if (p.linear != nullptr) linear_report(p, std::string("- ").append(message).append(":"), std::string("   ").append(about));
  open_window(p, 1, 1, 12, 80, 16, 2);
  const int right = p.win().right;
  std::string text = " - ";
  text.append(message).append(":");
  write_up_to(p, text, right);
  p.console.put_char(7);
  new_line(p);
  write_up_to(p, "   ", right);
  write_up_to(p, about, right, kind);
  write_up_to(p, " ", right);
  wait_and_leave(p);
}

}  // namespace

void status_error(Player& p, std::string_view message, std::string_view detail) {
  if (p.linear != nullptr) linear_report(p, std::string("- ").append(message).append(detail), {});
  show_status(p, {});
  p.console.set_foreground(p.scheme.screen_fg);
  p.console.set_background(p.scheme.screen_bg);
  p.console.move_to(3, kStatusRow);
  std::string text = "- ";
  text.append(message);
  write_up_to(p, text, 78);
  write_up_to(p, detail, 78, ReportText::kName);
  write_up_to(p, " ", 78);
  p.console.put_char(7);
  wait_and_leave(p);
}

void script_error(Player& p, std::string_view message) {
  std::string_view line;
  if (p.script_cursor != nullptr && p.script_cursor < p.lesson.end()) line = p.script_cursor;
  error_window(p, message, line, ReportText::kLesson);
}

void script_error(Player& p, std::string_view message, std::string_view file_name) {
  error_window(p, message, file_name, ReportText::kName);
}

void bad_parameters(Player& p) { script_error(p, "Parámetros incorrectos"_cp); }

void report_fault(Player& p, const LessonFault& fault) {
  try {
    if (fault.kind == FaultKind::kStatus) status_error(p, fault.message, fault.detail);
    if (fault.kind == FaultKind::kBadParameters) bad_parameters(p);
    script_error(p, fault.message);
  } catch (const LessonFault& inner) {
    // The report itself ran into a fault (no room for the error window): that one is shown.
    report_fault(p, inner);
  }
}

CriticalAnswer critical_error_handler(Player& p, int error_code, CriticalDevice device) {
  if (device == CriticalDevice::kDisk) {
    const std::array<std::string_view, 4> lines{
        "- No puedo leer del disquete"_cp,
        "  Compruebe que está correctamente insertado en la unidad."_cp,
        ""_cp,
        "Pulse Return para reintentar, Esc para volver al DOS:"_cp,
    };
    if (note_box(p, lines, 2, "Problema:"_cp) == platform::key::kReturn) return CriticalAnswer::kRetry;
    restore_console(p);
    return CriticalAnswer::kAbort;
  }
  const std::array<std::string_view, 3> lines{
      error_code == 9 ? "- La impresora no tiene papel."_cp : "- La impresora no está lista"_cp,
      ""_cp,
      "Pulse Return para reintentar, Esc para anular la impresión: "_cp,
  };
  if (note_box(p, lines, 2, "Problema:"_cp) == platform::key::kReturn) {
    p.print_active = true;
    return CriticalAnswer::kRetry;
  }
  p.print_active = false;
  return CriticalAnswer::kFail;
}

void break_handler(Player& p) { p.print_active = false; }

bool retry_disk_read(Player& p) {
  switch (critical_error_handler(p, 0, CriticalDevice::kDisk)) {
    case CriticalAnswer::kRetry:
      return true;
    case CriticalAnswer::kAbort:
      leave_player(p, 1);
    case CriticalAnswer::kFail:
      break;
  }
  return false;
}

}  // namespace player
