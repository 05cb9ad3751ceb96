// The flow commands: calls (x) and returns (r), conditions (i, e), going back (b), and the
// lines that do nothing when they run (empty lines, comments, labels).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/system/process.hpp"
#include "platform/text/cp437.hpp"
#include "player/commands/command_row.hpp"
#include "player/commands/lesson_check.hpp"
#include "player/interaction/errors.hpp"
#include "player/interaction/going_back.hpp"
#include "player/script/operands.hpp"
#include "player/state/lesson.hpp"
#include "player/state/player.hpp"
#include "player/state/trail.hpp"

namespace player {

// The text after the letter e of a line that starts (after blanks) with e, or
// nullptr when the line is no e line. An end line (the letter alone) gives an
// empty text at its zero byte; the scans of i and e stop only at such a line.
inline const char* e_line_text(const char* line) {
  if (skip_blanks(line) != 'e') return nullptr;
  return line + 1;
}

namespace flow_commands {

// Moves to the next line; a scan that runs off the end of the script is an error.
inline void next_scanned_line(Player& p, const char*& line) {
  using namespace cp437::literals;
  next_line(line, 1);
  if (line >= p.lesson.end()) script_error(p, "If no terminado"_cp);
}

// The end line (an e alone) at or after stored line `from`, or nullopt.
inline std::optional<std::size_t> end_line_from(const LessonCheck& c, std::size_t from) {
  for (std::size_t j = from; j < c.lines.size(); ++j)
    if (const char* rest = e_line_text(c.lines[j].text); rest != nullptr && *rest == '\0') return j;
  return std::nullopt;
}

inline std::string trimmed_end(std::string_view s) {
  while (!s.empty() && ascii::is_space_or_tab(s.back())) s.remove_suffix(1);
  return std::string(s);
}

// A condition on the status a program of the course ends with when the learner ends
// the session: the player ends at once, so no line after the program sees it.
inline void check_end_session_status(LessonCheck& c, std::size_t i, const char* text) {
  const char* t = text;
  skip_blanks(t);
  if (trimmed_end(t) != std::to_string(platform::kEndSessionStatus)) return;
  c.at(i, t, Severity::kWarning,
       "el estado " + std::to_string(platform::kEndSessionStatus) +
           " es el de una sesión terminada con Ctrl-Q: el reproductor termina en el acto y esta rama no se juega nunca");
}

}  // namespace flow_commands

// Empty lines, comments and label lines do nothing when they run.
inline void cmd_nothing(Player&, const char*) {}

inline void cmd_call(Player& p, const char* operand) {
  using namespace cp437::literals;
  const char* name = operand;
  skip_blanks(name);
  const std::string_view wanted(name);
  const char* label = p.lesson.find_label(wanted);
  if (label == nullptr) status_error(p, "Etiqueta no encontrada: "_cp, wanted);
  push_trail(p, p.script_cursor, -1, kKindOpened, nullptr);
  p.script_cursor = label;
}

inline void cmd_return(Player& p, const char*) {
  Trail& t = p.trail;
  while (t.count > 0 && !t.entries[static_cast<std::size_t>(t.count - 1)].is_call()) pop_trail(p);
  if (t.count > 0) {
    p.script_cursor = t.entries[static_cast<std::size_t>(t.count - 1)].line;
    pop_trail(p);
  } else {
    p.script_cursor = p.lesson.end();
  }
}

inline void cmd_if(Player& p, const char* operand) {
  const std::string_view answer = p.win().answer;
  const char* text = operand;
  skip_blanks(text);
  if (texts_match(text, answer)) return;
  for (const char* line = p.script_cursor;;) {
    flow_commands::next_scanned_line(p, line);
    const char* rest = e_line_text(line);
    if (rest == nullptr) continue;
    if (*rest == '\0') {
      p.script_cursor = line;  // the end line: the block is over
      return;
    }
    skip_blanks(rest);
    if (texts_match(rest, answer)) {
      p.script_cursor = line;  // this branch runs
      return;
    }
  }
}

inline void cmd_else(Player& p, const char* operand) {
  const char* text = operand;
  if (skip_blanks(text) == '\0') return;  // the end of the block
  // Another branch, reached after the one before it ran: pass on to the end line.
  for (const char* line = p.script_cursor;;) {
    flow_commands::next_scanned_line(p, line);
    const char* rest = e_line_text(line);
    if (rest != nullptr && *rest == '\0') {
      p.script_cursor = line;
      return;
    }
  }
}

inline void cmd_back(Player& p, const char* operand) {
  const BackOperand read = read_back_operand(operand);
  if (!read.ok) bad_parameters(p);
  navigate_back(p, read.target, IncludeCurrent::kYes);
}

inline void check_call(LessonCheck& c, std::size_t i, const char* letter) {
  const char* name = letter + 1;
  skip_blanks(name);
  if (c.lesson.find_label(name) != nullptr) return;
  std::string hint;
  for (const char* label : c.lesson.labels)
    if (texts_match(flow_commands::trimmed_end(label), flow_commands::trimmed_end(name))) {
      hint = " (la de la línea " + std::to_string(c.lines[c.index_of(label)].file_line) +
             " difiere en los blancos del final, que cuentan)";
      break;
    }
  c.at(i, name, Severity::kError, "Etiqueta no encontrada: " + in_quotes(name) + hint);
}

inline void check_if(LessonCheck& c, std::size_t i, const char* letter) {
  flow_commands::check_end_session_status(c, i, letter + 1);
  const std::optional<std::size_t> end = flow_commands::end_line_from(c, i + 1);
  c.unended_if = !end;
  if (!end) {
    c.at(i, letter, Severity::kError,
         "If no terminado: falta una «e» sola después; si la respuesta no coincide, la lección se pararía aquí");
    return;
  }
  for (std::size_t j = i + 1; j < *end; ++j) {
    const char* s = c.lines[j].text;
    if (skip_blanks(s) == 'i') {
      c.at(j, s, Severity::kWarning,
           "«i» dentro del bloque de la «i» de la línea " + std::to_string(c.lines[i].file_line) +
               ": los bloques no se anidan, y la primera «e» sola cierra los dos");
      break;
    }
  }
}

inline void check_else(LessonCheck& c, std::size_t i, const char* letter) {
  const char* operand = letter + 1;
  if (*operand == '\0') return;  // an end line
  flow_commands::check_end_session_status(c, i, operand);
  const char* text = operand;
  if (skip_blanks(text) == '\0') {
    c.at(i, letter, Severity::kWarning,
         "«e» seguida de blancos: cierra el bloque cuando se llega a ella, pero al buscar el final del bloque "
         "no cuenta como «e» sola; quite los blancos");
    return;
  }
  if (!c.unended_if && !flow_commands::end_line_from(c, i + 1))
    c.at(i, letter, Severity::kError, "If no terminado: tras esta rama falta una «e» sola que cierre el bloque");
}

inline void check_back(LessonCheck& c, std::size_t i, const char* letter) {
  c.parameters(i, letter, read_back_operand(letter + 1));
}

// Linear: the flow commands say nothing; they run as on the screen.
inline constexpr CommandRow kFlowCommands[] = {
    {'\0', cmd_nothing, nullptr, cmd_nothing},
    {'\'', cmd_nothing, nullptr, cmd_nothing},
    {'@', cmd_nothing, nullptr, cmd_nothing},
    {'x', cmd_call, check_call, cmd_call},
    {'r', cmd_return, nullptr, cmd_return},
    {'i', cmd_if, check_if, cmd_if},
    {'e', cmd_else, check_else, cmd_else},
    {'b', cmd_back, check_back, cmd_back},
};

}  // namespace player
