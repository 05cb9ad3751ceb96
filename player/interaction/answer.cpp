// Typed answers (a, A): the field at mark 0, its editing, the check and the error notes.
#include "player/interaction/answer.hpp"

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <optional>
#include <vector>

#include "platform/text/cp437.hpp"
#include "player/script/operands.hpp"
#include "player/interaction/errors.hpp"
#include "player/interaction/linear.hpp"
#include "player/interaction/going_back.hpp"
#include "player/state/lesson.hpp"
#include "player/state/player.hpp"
#include "player/interaction/notebox.hpp"
#include "player/interaction/prompt_keys.hpp"
#include "player/screen/primitives.hpp"
#include "player/screen/text.hpp"

using namespace cp437::literals;

namespace player {

namespace {

namespace key = platform::key;

enum class AnswerMode { kRequired, kFree };

constexpr int kErrorNoteType = 2;

constexpr std::array<std::string_view, 5> kWrongAnswerNote{
    "La respuesta no es correcta. Lea atentamente"_cp,
    "la pregunta y teclee todos los caracteres"_cp,
    "exactamente. No olvide los posibles /h/espacios/n/."_cp,
    ""_cp,
    "(Pulse Return para volver a la pregunta) "_cp,
};

constexpr std::array<std::string_view, 5> kCaseNote{
    "En esta ocasión es importante la diferencia"_cp,
    "entre /h/mayúsculas/n/ y /h/minúsculas/n/. Vuelva a teclear"_cp,
    "la respuesta con mayor atención."_cp,
    ""_cp,
    "(Pulse Return para volver a la pregunta) "_cp,
};

struct Field {
  int x0;
  int y;
  int length;
  int x1() const { return x0 + length - 1; }
};

// Edits `typed` in the field and returns the key that ended the input: Return
// (only with something typed), Right, Left, Esc or F1. Only codes 32 to 126
// can be typed, never more than the field holds, and never a leading blank.
KeyCode answer_input(Player& p, std::string& typed, const Field& field, int fg, int bg) {
  auto& con = p.console;
  const std::uint8_t saved_attr = con.attr();
  con.set_foreground(fg);
  con.set_background(bg);
  write_at(p, field.x0, field.y, typed);

  KeyCode pressed = 0;
  for (;;) {
    con.set_reading_position(field.x0 + static_cast<int>(typed.size()), field.y);
    pressed = read_key(p, ShowCursor::kYes);
    const int i = static_cast<int>(typed.size());
    if (pressed == key::kBackspace) {
      if (i == 0) {
        beep(p);
      } else {
        typed.pop_back();
        write_at(p, field.x0 + i - 1, field.y, " ");
        con.move_to(field.x0 + i - 1, field.y);
      }
    } else if ((pressed == key::kReturn && i > 0) || pressed == key::kRight || pressed == key::kLeft ||
               pressed == key::kEsc || pressed == key::kF1) {
      break;
    } else if (pressed < 32 || pressed > 126 || i >= field.length || (pressed == ' ' && i == 0)) {
      beep(p);
    } else {
      const char ch = static_cast<char>(pressed);
      con.write(std::string_view(&ch, 1));
      typed += ch;
    }
  }
  con.clear_reading_position();
  con.set_attr(saved_attr);
  return pressed;
}

// The answer's field at the window's mark 0, as long as the expected answer; one that
// would not fit in the window stops the lesson.
Field answer_field(Player& p, std::string_view expected) {
  const WindowRecord& w = p.win();
  const Field field{w.mark_x[0], w.mark_y[0], static_cast<int>(expected.size())};
  if (field.x1() > w.right) script_error(p, "Respuesta demasiado larga para la ventana"_cp);
  return field;
}

}  // namespace

void typed_answer(Player& p, const AnswerOperand& read, std::string_view expected_in_lesson, AnswerCase match) {
  const std::string_view expected(read.expected);
  const AnswerMode mode = read.required ? AnswerMode::kRequired : AnswerMode::kFree;

  // The window's fields are read now: a help or error note in between opens and
  // closes a window of its own, which gives back this record unchanged.
  const WindowRecord& w = p.win();
  const Field field = answer_field(p, expected);
  const std::uint8_t text_attr = p.console.attr();

  show_status(p, "Teclee la respuesta (Return acepta, Retroceso corrige, F1=ayuda)"_cp);

  std::string typed;
  KeyCode pressed = 0;
  bool right = false;
  for (;;) {
    flush_keys(p);
    clear_area(p, w.highlight_bg, field.x0, field.y, field.x1(), field.y);
    recolour_row(p, w.highlight_fg, w.highlight_bg, field.x0, field.x1(), field.y);
    pressed = answer_input(p, typed, field, w.highlight_fg, w.highlight_bg);
    recolour_row(p, w.normal_fg, w.normal_bg, field.x0, field.x1(), field.y);

    const bool right_but_case = texts_match(typed, expected);
    right = match == AnswerCase::kExact ? typed == expected : right_but_case;

    if (pressed == key::kReturn && mode == AnswerMode::kRequired && !right) {
      const auto& note = match == AnswerCase::kExact && right_but_case ? kCaseNote : kWrongAnswerNote;
      note_box(p, note, kErrorNoteType, "Error:"_cp);
    } else if (pressed == key::kF1) {
      show_prompt_help(p, mode == AnswerMode::kRequired ? HelpVariant::kRequired : HelpVariant::kFree);
    } else {
      break;
    }
  }

  // Right gives the question up: the expected answer is shown and counts as right.
  if (pressed == key::kRight) {
    right = true;
    const std::uint8_t attr = p.console.attr();
    p.console.set_attr(text_attr);
    p.console.move_to(field.x0, field.y);
    write_lesson_text(p, expected_in_lesson);
    p.console.set_attr(attr);
  }
  // One character, set without set_answer: g++ 12 sees a false overlap (-Wrestrict)
  // in the inlined string copy here.
  p.win().answer.assign(1, right ? '1' : '0');

  leave_prompt(p, kKindAnswer, pressed);
  show_status(p, {});
  p.console.move_to(field.x0, field.y);
  new_line(p);
}

namespace {

// A note's lines as one line to say: markup out, the last line (which asks for Return) left off.
std::string note_as_line(const std::array<std::string_view, 5>& note) {
  std::string out;
  for (std::size_t i = 0; i + 1 < note.size(); ++i) {
    const std::string words = plain_text(note[i]);
    if (words.empty()) continue;
    if (!out.empty()) out += ' ';
    out += words;
  }
  return out;
}

// A typed line as the field takes it: codes 32 to 126, no leading blank, no more than the field holds.
std::string as_typed(std::string_view line, std::size_t room) {
  std::string typed;
  for (char c : line) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code > 126 || (c == ' ' && typed.empty())) continue;
    if (typed.size() < room) typed += c;
  }
  return typed;
}

}  // namespace

void linear_typed_answer(Player& p, const AnswerOperand& read, std::string_view expected_in_lesson, AnswerCase match) {
  const std::string_view expected(read.expected);
  const AnswerMode mode = read.required ? AnswerMode::kRequired : AnswerMode::kFree;
  const WindowRecord& w = p.win();
  const Field field = answer_field(p, expected);
  const std::uint8_t text_attr = p.console.attr();

  // The line that holds the field is the prompt: what it shows before the field.
  std::vector<PendingLine>& pending = p.linear_state.pending;
  std::erase_if(pending, [&](const PendingLine& l) { return l.serial == w.serial && l.row == field.y; });
  say_pending(p);
  say_key_words(p, false);
  std::string prompt = row_text(p, field.y, w.left + 1, field.x0 - 1);
  while (!prompt.empty() && prompt.front() == ' ') prompt.erase(0, 1);
  prompt = prompt.empty() ? "Respuesta: "_cp : prompt + " ";

  std::string typed;
  KeyCode pressed = 0;
  bool right = false;
  for (;;) {
    p.linear->ask(prompt);
    std::optional<std::string> line = p.linear->read_line();
    if (!line) leave_player(p, 0);
    // A key word alone is the key; " <" (a blank before it) answers the character itself.
    pressed = *line == "" ? 0 : key_of_line(*line);
    if (pressed == key::kLeft || pressed == key::kRight || pressed == key::kEsc) break;
    if (pressed == key::kF1) {
      say_key_words(p, true);
      show_prompt_help(p, mode == AnswerMode::kRequired ? HelpVariant::kRequired : HelpVariant::kFree);
      continue;
    }
    typed = as_typed(*line, expected.size());
    if (typed.empty()) {
      p.linear->bell();
      continue;
    }
    pressed = key::kReturn;
    const bool right_but_case = texts_match(typed, expected);
    right = match == AnswerCase::kExact ? typed == expected : right_but_case;
    if (mode == AnswerMode::kFree) break;
    if (right) {
      say_line(p, "Correcto."_cp);
      break;
    }
    p.linear->bell();
    say_line(p, note_as_line(match == AnswerCase::kExact && right_but_case ? kCaseNote : kWrongAnswerNote));
  }
  // The screen unseen shows what a learner would see there: the answer in its field.
  p.console.set_attr(text_attr);
  if (pressed == key::kReturn) {
    p.console.move_to(field.x0, field.y);
    p.console.write(typed);
  }
  if (pressed == key::kRight) {
    right = true;
    say_line(p, std::string("La respuesta es: "_cp).append(expected_in_lesson));
    p.console.move_to(field.x0, field.y);
    write_lesson_text(p, expected_in_lesson);
  }
  p.win().answer.assign(1, right ? '1' : '0');
  leave_prompt(p, kKindAnswer, pressed);
  p.console.move_to(field.x0, field.y);
  new_line(p);
}

}  // namespace player
