// The lesson checker (--check): an author's mistakes found without playing, as FICHERO:LÍNEA:COLUMNA diagnostics.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace player {

enum class Severity { kError, kWarning };

struct Diagnostic {
  int line = 0;    // in the file, from 1
  int column = 0;  // in characters of that line, from 1
  Severity severity = Severity::kError;
  std::string message;  // UTF-8, Spanish
};

// Checks a lesson's bytes as the player would load and run them. `lesson_dir` is
// the lesson's own folder, where the files it names are looked for after the
// current folder, as the player looks for them; `lesson_file` the lesson's own
// file, to tell a lesson that starts a player on itself (empty: not known).
std::vector<Diagnostic> check_lesson(std::string_view bytes, const std::string& lesson_dir,
                                     const std::string& lesson_file = {});

// "FICHERO:LÍNEA:COLUMNA: error: mensaje" (or "aviso"), with a line end.
std::string format_diagnostic(const std::string& file, const Diagnostic& d);

// Checks each file and writes its diagnostics through `out` (UTF-8); a file that
// cannot be read gets one line through `err`. Returns 0 without errors (warnings
// allowed), 1 with errors, 2 when a file cannot be read.
using TextOut = std::function<void(std::string_view)>;
int check_files(const std::vector<std::string>& files, const TextOut& out, const TextOut& err);

}  // namespace player
