// The bookmark command (j): recording the section reached, asking whether there is a
// bookmark, and playing it in a new player.
#pragma once

#include <string>
#include <string_view>

#include "player/commands/command_row.hpp"
#include "player/commands/flow.hpp"
#include "player/commands/lesson_check.hpp"
#include "player/interaction/bookmark.hpp"
#include "player/interaction/errors.hpp"
#include "player/interaction/linear.hpp"
#include "player/interaction/programs.hpp"
#include "player/state/lesson.hpp"
#include "player/state/player.hpp"

namespace player {

namespace bookmark_commands {

enum class Form { kRecord, kAsk, kPlay, kBad };

struct JOperand {
  Form form = Form::kBad;
  BookmarkOperand record;
  std::string flags;        // kPlay: the /c, /r before the option word
  std::string option_word;  // kPlay
};

inline bool is_option_word(std::string_view w) {
  if (w.empty()) return false;
  for (char c : w)
    if (std::string_view("bcgdnBCGDN-").find(c) == std::string_view::npos) return false;
  return true;
}

inline JOperand read_j(const char* operand) {
  JOperand j;
  const char* s = operand;
  const char first = skip_blanks(s);
  if (first == '?') {
    const char* after = s + 1;
    if (skip_blanks(after) == '\0') j.form = Form::kAsk;
    return j;
  }
  if (first == '-') {
    std::string_view rest(s + 1);
    while (!rest.empty() && ascii::is_space_or_tab(rest.back())) rest.remove_suffix(1);
    const std::size_t blank = rest.find_last_of(" \t");
    const std::string_view word = blank == std::string_view::npos ? rest : rest.substr(blank + 1);
    const std::string_view flags = blank == std::string_view::npos ? std::string_view{} : rest.substr(0, blank);
    const RunOperand read_flags = read_run_operand((std::string(flags) + " TIZAMAR").c_str());
    if (is_option_word(word) && read_flags.ok && read_flags.words.size() == 1) {
      j.form = Form::kPlay;
      j.flags = std::string(flags);
      j.option_word = std::string(word);
    }
    return j;
  }
  j.record = read_bookmark_operand(operand);
  if (j.record.ok) j.form = Form::kRecord;
  return j;
}

}  // namespace bookmark_commands

// The bookmark command; `run` plays the bookmarked lesson as the `-` command runs a program,
// on the screen or in a linear session.
inline void bookmark(Player& p, const char* operand, int (*run)(Player&, const char*)) {
  using bookmark_commands::Form;
  const bookmark_commands::JOperand j = bookmark_commands::read_j(operand);
  switch (j.form) {
    case Form::kBad:
      bad_parameters(p);
    case Form::kRecord:
      record_bookmark(p, j.record.label);
      return;
    case Form::kAsk: {
      read_bookmark(p);
      if (p.bookmark) return;
      // None: as an i that does not match, on to the next e line; one with a text is
      // the branch for no bookmark, and one alone ends the block.
      for (const char* line = p.script_cursor;;) {
        flow_commands::next_scanned_line(p, line);
        if (e_line_text(line) == nullptr) continue;
        p.script_cursor = line;
        return;
      }
    }
    case Form::kPlay: {
      if (!p.bookmark) return;
      const std::string text = j.flags + " TIZAMAR " + bookmark_player_words(p, j.option_word);
      p.win().set_answer(std::to_string(run(p, text.c_str())));
      return;
    }
  }
}

inline void cmd_bookmark(Player& p, const char* operand) { bookmark(p, operand, run_program_text); }

// In a linear session what the windows hold is said before the bookmarked lesson plays.
inline void linear_bookmark(Player& p, const char* operand) {
  bookmark(p, operand, [](Player& q, const char* text) {
    say_pending(q);
    return linear_run_program_text(q, text);
  });
}

inline void check_bookmark(LessonCheck& c, std::size_t i, const char* letter) {
  using bookmark_commands::Form;
  const bookmark_commands::JOperand j = bookmark_commands::read_j(letter + 1);
  switch (j.form) {
    case Form::kBad:
      c.at(i, letter, Severity::kError,
           "Parámetros incorrectos: «j» se escribe «j etiqueta|título de la lección|título del apartado» "
           "(la etiqueta sin blancos), «j ?» o «j - opciones» (como «j - n» o «j - /c bn»)");
      return;
    case Form::kRecord:
      if (c.lesson.find_label(j.record.label) == nullptr)
        c.at(i, letter, Severity::kError, "Etiqueta no encontrada: " + in_quotes(j.record.label));
      return;
    case Form::kAsk:
      if (!flow_commands::end_line_from(c, i + 1))
        c.at(i, letter, Severity::kError,
             "If no terminado: falta una «e» después; sin marcador, la lección se pararía aquí");
      return;
    case Form::kPlay:
      return;
  }
}

inline constexpr CommandRow kBookmarkCommands[] = {
    {'j', cmd_bookmark, check_bookmark, linear_bookmark},
};

}  // namespace player
