// LessonCheck: a lesson as --check walks it, line by line: its stored lines, the windows
// open at each line, the checks several commands share, and the diagnostics found.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "player/state/lesson.hpp"

namespace player {

struct OperandRead;

enum class Severity { kError, kWarning };

struct Diagnostic {
  int line = 0;    // in the file, from 1
  int column = 0;  // in characters of that line, from 1
  Severity severity = Severity::kError;
  std::string message;  // UTF-8, Spanish
};

// "«text»" in UTF-8, for a CP437 text of the lesson quoted in a diagnostic.
std::string in_quotes(std::string_view cp437_text);

class LessonCheck {
 public:
  struct Line {
    const char* text;
    int file_line;
    int base;  // characters of the file line before this stored piece
  };
  // A window a w line opens, as the lines after it see it.
  struct OpenWindow {
    int width;  // of the text area
    std::size_t line;
    // Positions from the first text column to mark 0, where answers are typed;
    // unknown after a > line sets it.
    std::optional<int> mark0 = 0;
  };

  LessonCheck(std::string dir, std::string file) : lesson_dir(std::move(dir)), lesson_file(std::move(file)) {}

  // The lesson's own folder, where the files it names are looked for after the
  // current folder; its own file, to tell a lesson that starts a player on itself.
  const std::string lesson_dir;
  const std::string lesson_file;
  // The loaded lesson and its stored lines, in order.
  Lesson lesson;
  std::vector<Line> lines;
  // The state the commands' checks keep as the walk goes down the lines.
  std::set<std::size_t> sized;        // text lines that size the window of a w line
  std::vector<OpenWindow> windows;    // the windows open at this line, in file order
  int windows_opened = 0;
  bool unended_if = false;  // the last i line has no end line after it (reported there)

  // Adds a diagnostic at a file line and column, or at a place in stored line `i`.
  void add(int line, int column, Severity severity, std::string message);
  void at(std::size_t i, const char* where, Severity severity, std::string message);
  // "Parámetros incorrectos" with what the operand reader found wrong, when it did.
  void parameters(std::size_t i, const char* letter, const OperandRead& read);
  // Records stored line `i`, which starts at `text`, for index_of.
  void add_line(const Line& line);
  // The stored line that holds `inside`.
  std::size_t index_of(const char* inside) const;
  // The diagnostics found, in the order of their places.
  std::vector<Diagnostic> finish();

  // Checks that more than one command makes of its text.
  void tabs(std::size_t i, const char* text);
  void markup(std::size_t i, const char* text);
  // A text line after the lines that sized its window, in the window the lines
  // above it opened: cut at the window's edge when it is wider.
  void width_in_window(std::size_t i, const char* text);
  // Where a text line written in the current window leaves mark 0, when it sets it.
  void follow_mark0(const char* text, bool continued);
  // The run command of a - line or of an l line (`text`), its faults shown at `where`.
  void run_command(std::size_t i, const char* where, const char* text);
  // The positions a text line takes; nullopt for odd slashes, reported on the line itself.
  static std::optional<int> measured(const char* text);

 private:
  bool is_player(std::string_view program) const;

  std::map<const char*, std::size_t> index_of_;
  std::vector<Diagnostic> found_;
};

}  // namespace player
