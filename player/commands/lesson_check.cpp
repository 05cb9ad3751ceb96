// The checks several commands share: tabs, markup, widths in a window, mark 0, run commands.
#include "player/commands/lesson_check.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/system/files.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/cp437.hpp"
#include "player/screen/text.hpp"
#include "player/script/operands.hpp"
#include "player/state/fault.hpp"

namespace player {

// Turns what the commands' checks notice in a lesson into diagnostics with a file line and column.
// The checks pass a stored line's index and a pointer into its text; at() converts the pair to a
// place and add() collects it until finish() sorts the lot. The window checks read and update the
// innermost entry of `windows`, so they depend on the lines being walked in order.
std::string in_quotes(std::string_view cp437_text) { return "«" + cp437::to_utf8(cp437_text) + "»"; }

void LessonCheck::add(int line, int column, Severity severity, std::string message) {
  found_.push_back(Diagnostic{line, column, severity, std::move(message)});
}

// `where` must point into the text of stored line `i`, since the column is a pointer difference:
// with base 80 and `where` 4 characters in, the column is 85.
void LessonCheck::at(std::size_t i, const char* where, Severity severity, std::string message) {
  const Line& l = lines[i];
  add(l.file_line, l.base + static_cast<int>(where - l.text) + 1, severity, std::move(message));
}

void LessonCheck::parameters(std::size_t i, const char* letter, const OperandRead& read) {
  if (!read.ok) at(i, letter, Severity::kError, "Parámetros incorrectos: " + read.why);
}

// The index is taken before the push, so it is the one the line is about to get.
void LessonCheck::add_line(const Line& line) {
  index_of_[line.text] = lines.size();
  lines.push_back(line);
}

// Finds the first line starting after `inside` and steps back one. At least one line must be
// recorded, and `inside` may not lie before the first, or there is nothing to step back to.
std::size_t LessonCheck::index_of(const char* inside) const {
  auto it = index_of_.upper_bound(inside);
  return std::prev(it)->second;
}

std::vector<Diagnostic> LessonCheck::finish() {
  // Stable, so diagnostics at the same place keep the order they were added in.
  std::stable_sort(found_.begin(), found_.end(), [](const Diagnostic& a, const Diagnostic& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  // Empties the collected list into the result, so this is called once, after the last check.
  return std::move(found_);
}

void LessonCheck::tabs(std::size_t i, const char* text) {
  if (const char* tab = std::strchr(text, '\t'))
    at(i, tab, Severity::kError, "tabulador en el texto: la pantalla lo mostraría como «○»; use espacios");
}

void LessonCheck::markup(std::size_t i, const char* text) {
  const char* odd = nullptr;
  try {
    walk_text_line(
        text, [](std::uint8_t, const char*) {},
        [&](const char* code) {
          const char* close = std::strchr(code, '/');
          if (close == nullptr) return;  // an opening / without its closing one, reported below
          // `code` points just past the opening slash, hence the `code - 1` that quotes the whole
          // of "/c20/" and places the diagnostic on its slash.
          const LetterCode c = read_letter_code(code);
          const std::string written(code - 1, close + 1);
          if (c.fault == CodeFault::kUnknownLetter)
            at(i, code - 1, Severity::kError,
               "Comando de impresión no válido " + in_quotes(written) +
                   ": los códigos son /h/ /n/ /f/ /m/ /cN/ /bN/ /rN/ y /N/; para escribir «/» use «//»");
          else if (c.fault == CodeFault::kBadNumber)
            at(i, code - 1, Severity::kError,
               "Parámetros incorrectos en " + in_quotes(written) + ": " +
                   (c.letter == 'c'   ? "el color /c va de 0 a 15"
                    : c.letter == 'b' ? "el fondo /b va de 0 a 7"
                                      : "la marca /r va de 0 a 9"));
        },
        &odd);
  } catch (const LessonFault&) {
    at(i, odd, Severity::kError, "Número impar de '/': esta «/» no tiene pareja; para escribir «/» use «//»");
  }
}

std::optional<int> LessonCheck::measured(const char* text) {
  try {
    return measure_text_line(text);
  } catch (const LessonFault&) {
    return std::nullopt;
  }
}

// `text` must directly follow the command letter, because the warning is placed at `text - 1`. In
// a window 40 wide, 39 positions fit and 40 are warned about.
void LessonCheck::width_in_window(std::size_t i, const char* text) {
  if (sized.count(i) != 0 || windows.empty()) return;
  const OpenWindow& w = windows.back();
  if (auto width = measured(text); width && *width > w.width - 1)
    at(i, text - 1, Severity::kWarning,
       "línea de " + std::to_string(*width) + " posiciones en la ventana de la línea " +
           std::to_string(lines[w.line].file_line) + ", que muestra " + std::to_string(w.width - 1) +
           ": se cortaría en su borde");
}

void LessonCheck::follow_mark0(const char* text, bool continued) {
  if (windows.empty()) return;
  OpenWindow& w = windows.back();
  int count = 0;
  std::optional<int> mark_at;
  try {
    walk_text_line(
        text, [&](std::uint8_t, const char*) { ++count; },
        [&](const char* code) {
          const LetterCode c = read_letter_code(code);
          // A later /r0/ in the same line replaces an earlier one; `count` holds the positions
          // written before it.
          if (c.fault == CodeFault::kNone && c.letter == 'r' && c.number == 0) mark_at = count;
        });
  } catch (const LessonFault&) {
    return;  // reported on the line itself
  }
  // Without a /r0/ the window keeps the mark it had.
  if (!mark_at) return;
  // The writer stops at the window's edge, and so does the cursor the mark is taken from.
  if (continued) w.mark0.reset();
  else w.mark0 = std::min(*mark_at, w.width - 1);
}

// Folder and extension are dropped and case is ignored, so "C:\BIN\tizamar.exe" matches.
bool LessonCheck::is_player(std::string_view program) const {
  const std::size_t folder_end = program.find_last_of("/\\:");
  std::string name(program.substr(folder_end == std::string::npos ? 0 : folder_end + 1));
  for (const char* extension : {".EXE", ".COM"})
    if (name.size() > 4 && ascii::equal_ignoring_case(std::string_view(name).substr(name.size() - 4), extension))
      name.resize(name.size() - 4);
  return ascii::equal_ignoring_case(name, "TIZAMAR");
}

void LessonCheck::run_command(std::size_t i, const char* where, const char* text) {
  const RunOperand run = read_run_operand(text);
  if (!run.ok) {
    at(i, where, Severity::kError, "Parámetros incorrectos: " + run.why);
    return;
  }
  // Programs along PATH are not looked for; a lesson that a second player plays is.
  if (!is_player(run.words.front())) return;
  // The words count the program itself: five words mean four passed on.
  if (run.words.size() > 3) {
    at(i, where, Severity::kError,
       "el reproductor recibiría " + std::to_string(run.words.size() - 1) +
           " palabras y admite dos como mucho (las opciones y la lección)");
    return;
  }
  // The lesson is the third word, after program and options; with fewer there is no file to look
  // for.
  if (run.words.size() < 3) return;
  const std::string name(run.words[2]);
  const std::optional<std::string> found = platform::find_named_file(cp437::to_utf8(name), {lesson_dir});
  if (!found)
    at(i, run.words[2].data(), Severity::kWarning,
       "no encuentro la lección " + in_quotes(name) + " ni desde la carpeta actual ni desde la de la lección");
  else if (!lesson_file.empty() && platform::same_file(*found, lesson_file))
    at(i, run.words[2].data(), Severity::kWarning,
       "la lección " + in_quotes(name) + " es esta misma: si siempre se llega aquí, cada reproductor empieza otro, " +
           "y pasados 16 por debajo del primero se para con «Demasiadas lecciones una dentro de otra»");
}

}  // namespace player
