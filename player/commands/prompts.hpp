// The prompt commands: waiting for a key (k, K), menus (m) and typed answers (a, A).
#pragma once

#include <cstring>
#include <string>

#include "player/commands/command_row.hpp"
#include "player/commands/lesson_check.hpp"
#include "player/interaction/answer.hpp"
#include "player/interaction/errors.hpp"
#include "player/interaction/linear.hpp"
#include "player/interaction/prompts.hpp"
#include "player/script/operands.hpp"
#include "player/script/scan.hpp"
#include "platform/text/ascii.hpp"

namespace player {

namespace prompt_commands {

// The key a k/K operand names: one character after a quote, or a KeyCode in
// hexadecimal after a dollar sign. Anything else asks for Return.
inline ExpectedKey read_expected_key(const char* operand, KeyMatch match) {
  ExpectedKey expected;
  char ch = 0;
  int code = 0;
  if (Scan(operand)(" '%c", &ch) == 1) {
    expected = {static_cast<unsigned char>(ch), true};
  } else if (Scan(operand)(" $%x", &code) == 1) {
    expected = {code, true};
  }
  if (expected.named && match == KeyMatch::kFoldLetters && expected.value <= 255)
    expected.value = ascii::to_lower(expected.value);
  return expected;
}

enum class Session { kScreen, kLinear };

inline void answer(Player& p, const char* operand, AnswerCase match, Session session = Session::kScreen) {
  const AnswerOperand read = read_answer_operand(operand);
  if (!read.ok) bad_parameters(p);
  // The expected answer runs to the end of the line: there it is in the lesson's block.
  const std::string_view expected_in_lesson(operand + std::strlen(operand) - read.expected.size(),
                                            read.expected.size());
  if (session == Session::kLinear) linear_typed_answer(p, read, expected_in_lesson, match);
  else typed_answer(p, read, expected_in_lesson, match);
}

}  // namespace prompt_commands

inline void cmd_key_prompt(Player& p, const char* operand) {
  key_prompt(p, prompt_commands::read_expected_key(operand, KeyMatch::kFoldLetters), KeyMatch::kFoldLetters);
}
inline void cmd_key_prompt_exact(Player& p, const char* operand) {
  key_prompt(p, prompt_commands::read_expected_key(operand, KeyMatch::kExact), KeyMatch::kExact);
}

inline void cmd_menu(Player& p, const char* operand) {
  const MenuOperand read = read_menu_operand(operand);
  if (!read.ok) bad_parameters(p);
  menu(p, read);
}

inline void cmd_answer(Player& p, const char* operand) { prompt_commands::answer(p, operand, AnswerCase::kFoldLetters); }
inline void cmd_answer_exact(Player& p, const char* operand) { prompt_commands::answer(p, operand, AnswerCase::kExact); }

// Linear: a key prompt says the key words once and reads a line (Return alone goes on);
// a menu is a numbered list with the chosen item said, answered with a number; a
// question is a line ending in its prompt, answered with a typed line, and its verdict a line.
inline void linear_key_prompt(Player& p, const char* operand) {
  linear_key_prompt(p, prompt_commands::read_expected_key(operand, KeyMatch::kFoldLetters), KeyMatch::kFoldLetters);
}
inline void linear_key_prompt_exact(Player& p, const char* operand) {
  linear_key_prompt(p, prompt_commands::read_expected_key(operand, KeyMatch::kExact), KeyMatch::kExact);
}
inline void linear_menu(Player& p, const char* operand) {
  const MenuOperand read = read_menu_operand(operand);
  if (!read.ok) bad_parameters(p);
  linear_menu(p, read);
}
inline void linear_answer(Player& p, const char* operand) {
  prompt_commands::answer(p, operand, AnswerCase::kFoldLetters, prompt_commands::Session::kLinear);
}
inline void linear_answer_exact(Player& p, const char* operand) {
  prompt_commands::answer(p, operand, AnswerCase::kExact, prompt_commands::Session::kLinear);
}

inline void check_menu(LessonCheck& c, std::size_t i, const char* letter) {
  c.parameters(i, letter, read_menu_operand(letter + 1));
}

inline void check_answer(LessonCheck& c, std::size_t i, const char* letter) {
  const char* operand = letter + 1;
  const AnswerOperand answer = read_answer_operand(operand);
  if (!answer.ok) {
    c.at(i, letter, Severity::kError, "Parámetros incorrectos: " + answer.why);
    return;
  }
  c.tabs(i, operand);
  if (!c.windows.empty() && c.windows.back().mark0) {
    const LessonCheck::OpenWindow& w = c.windows.back();
    const int length = static_cast<int>(answer.expected.size());
    if (*w.mark0 + length > w.width - 1)
      c.at(i, letter, Severity::kError,
           "Respuesta demasiado larga para la ventana: la respuesta, de " + std::to_string(length) +
               " caracteres, empieza en la posición " + std::to_string(*w.mark0 + 1) + " de las " +
               std::to_string(w.width - 1) + " de la ventana de la línea " +
               std::to_string(c.lines[w.line].file_line));
  }
  for (char ch : answer.expected)
    if (static_cast<unsigned char>(ch) > 126) {
      c.at(i, std::strchr(operand, ch), Severity::kWarning,
           "la respuesta esperada lleva " + in_quotes(std::string_view(&ch, 1)) +
               ", que no se puede teclear en la respuesta: solo se pasaría con →");
      break;
    }
}

inline constexpr CommandRow kPromptCommands[] = {
    {'k', cmd_key_prompt, nullptr, linear_key_prompt},
    {'K', cmd_key_prompt_exact, nullptr, linear_key_prompt_exact},
    {'m', cmd_menu, check_menu, linear_menu},
    {'a', cmd_answer, check_answer, linear_answer},
    {'A', cmd_answer_exact, check_answer, linear_answer_exact},
};

}  // namespace player
