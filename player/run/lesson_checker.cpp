// The lesson checker: the player's own loader and label table, then every line checked by its command's row.
#include "player/run/lesson_checker.hpp"

#include <cstdio>
#include <cstring>
#include <map>

#include "platform/system/files.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/cp437.hpp"
#include "player/commands/command_table.hpp"
#include "player/script/lesson_loader.hpp"
#include "player/state/lesson.hpp"

namespace player {

namespace {

// Reads lessons and reports their mistakes without playing them. check_files hands each file's
// bytes to check_lesson, whose Checker makes its passes in a fixed order: characters in the raw
// bytes, then the loader, the table of lines, the labels, and last each line through the check of
// its command's row. The passes share check_, which holds the lesson, its lines and the findings
// that finish() returns. Since the character pass comes first, its findings are still reported
// when the loader gives up on too many labels.
bool is_command_letter(char c) { return find_command(c) != nullptr; }

class Checker {
 public:
  Checker(std::string_view bytes, const std::string& lesson_dir, const std::string& lesson_file)
      : bytes_(bytes), check_(lesson_dir, lesson_file) {}

  std::vector<Diagnostic> run() {
    check_characters();
    std::vector<int> file_lines;
    Lesson& lesson = check_.lesson;
    std::vector<LessonCheck::Line>& lines = check_.lines;
    if (!build_lesson_text(bytes_, lesson, &file_lines)) {
      check_.add(1, 1, Severity::kError, "Demasiadas etiquetas: una lección admite 1000 como mucho");
      return check_.finish();
    }
    int base = 0;
    for (const char* s = lesson.text(); s < lesson.end(); next_line(s, 1)) {
      // The index of the line about to be added also picks its entry in file_lines, so the two
      // must stay in step, one entry per loaded line.
      const std::size_t i = lines.size();
      const int file_line = file_lines[i];
      // Loaded lines with the same file_line are pieces of one long line, and base is the offset
      // of a piece within it. With pieces of 239, 239 and 22 characters base goes 0, 239, 478, so
      // the equality test below warns once, at the second piece.
      if (i > 0 && lines[i - 1].file_line == file_line) {
        base += static_cast<int>(std::strlen(lines[i - 1].text));
        if (base == static_cast<int>(kMaxLineLength))
          check_.add(file_line, 1, Severity::kWarning,
                     "línea de más de 239 caracteres: el reproductor la parte, y el resto es una línea aparte");
      } else {
        base = 0;
      }
      check_.add_line(LessonCheck::Line{s, file_line, base});
    }
    // These passes need the table of lines complete: a repeated label's message looks up the first
    // one's line, and a row's check is given the whole LessonCheck.
    check_labels();
    for (std::size_t i = 0; i < lines.size(); ++i) check_line(i);
    return check_.finish();
  }

 private:
  // Characters that code page 437 lacks come out as "?"; they are found in the
  // file's own UTF-8, which the loader has already turned into CP437.
  void check_characters() {
    // Only the text before the first 0x1A byte is examined; without one, find gives npos and
    // substr keeps everything.
    std::string_view text = bytes_.substr(0, bytes_.find('\x1A'));
    if (!cp437::has_non_ascii(text) || !cp437::is_valid_utf8(text)) return;
    // Removed so that the byte order mark takes no column on the first line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < text.size();) {
      const char c = text[i];
      if (c == '\n') {
        ++line;
        column = 1;
        ++i;
        continue;
      }
      if (c == '\r') {
        ++i;
        continue;
      }
      const std::size_t start = i;
      // next_utf8 moves i past the whole sequence, while column grows by one: in "ñ€" the euro
      // sign starts at byte 2 but is reported at column 2, as U+20AC.
      const long u = cp437::next_utf8(text, i);
      if (u >= 0x80 && cp437::encode_char(static_cast<char32_t>(u)) < 0) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(u));
        check_.add(line, column, Severity::kError,
            "carácter «" + std::string(text.substr(start, i - start)) + "» (" + code +
                ") que el código de página 437 no tiene: la pantalla mostraría «?»");
      }
      ++column;
    }
  }

  void check_labels() {
    std::map<std::string, std::size_t> first;
    for (const char* name : check_.lesson.labels) {
      std::string folded(name);
      for (char& c : folded) c = ascii::to_upper(c);
      const std::size_t i = check_.index_of(name);
      // emplace keeps an existing entry, so a third copy is also reported against the first. Names
      // are compared in upper case: "Uno" and "UNO" clash.
      auto [it, fresh] = first.emplace(folded, i);
      if (!fresh)
        check_.at(i, name, Severity::kWarning,
           "la etiqueta " + in_quotes(name) + " ya está en la línea " + std::to_string(check_.lines[it->second].file_line) +
               ": x va siempre a la primera");
    }
  }

  void check_line(std::size_t i) {
    const char* s = check_.lines[i].text;
    const char letter = skip_blanks(s);
    if (!is_command_letter(letter)) {
      const char lower = ascii::to_lower(letter);
      std::string hint = "¿es texto sin la comilla («\"») del principio?";
      if (lower != letter && is_command_letter(lower))
        hint += " (las instrucciones distinguen mayúsculas: «" + std::string(1, letter) + "» no es «" +
                std::string(1, lower) + "»)";
      check_.at(i, s, Severity::kError, "Instrucción no válida " + in_quotes(std::string_view(&letter, 1)) + ": " + hint);
      return;
    }
    // s now points at the command letter itself, whereas play gets the character after it. A row
    // with no check accepts its line silently.
    if (const CommandCheck check = find_command(letter)->check) check(check_, i, s);
  }

  // A view, not a copy: the caller's bytes must outlive run().
  std::string_view bytes_;
  LessonCheck check_;
};

}  // namespace

std::vector<Diagnostic> check_lesson(std::string_view bytes, const std::string& lesson_dir,
                                     const std::string& lesson_file) {
  return Checker(bytes, lesson_dir, lesson_file).run();
}

std::string format_diagnostic(const std::string& file, const Diagnostic& d) {
  return file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) + ": " +
         (d.severity == Severity::kError ? "error" : "aviso") + ": " + d.message + "\n";
}

int check_files(const std::vector<std::string>& files, const TextOut& out, const TextOut& err) {
  int code = 0;
  for (const std::string& file : files) {
    const platform::FileRead read = platform::read_file(file);
    if (read.status != platform::ReadStatus::kOk) {
      err("tizamar: no puedo leer el fichero " + file + "\n");
      // An unreadable file sets 2 whatever came before, and errors only raise 0 to 1, so error,
      // unreadable, error gives 1, 2, 2. The remaining files are still checked.
      code = 2;
      continue;
    }
    const std::string path = platform::locate_named_file(file, {});
    for (const Diagnostic& d : check_lesson(read.bytes, platform::absolute_folder_of(path), path)) {
      out(format_diagnostic(file, d));
      if (d.severity == Severity::kError && code == 0) code = 1;
    }
  }
  return code;
}

}  // namespace player
