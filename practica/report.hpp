// The report of `practica probar`, in Spanish, for the learner.
#pragma once

#include <string>

#include "practica/check.hpp"
#include "practica/exercise.hpp"

namespace practica {

// The signal's name in Spanish, such as "violación de segmento".
std::string signal_name(int signal);

// A line of program output made safe to show: control characters and bytes that are
// not UTF-8 written as \xNN, a very long line cut.
std::string shown_line(const std::string& line);

// A text whose lines are safe to write to a terminal as they are: control characters
// but the tab, and bytes that are not UTF-8, written as \xNN; nothing cut.
std::string safe_text(const std::string& text);

// A line that read_sanitizer_report kept, said in Spanish where it is one the
// report knows (the access, where the memory was, the leaks); else as it is.
std::string spanish_report_line(const std::string& line);

// The report of a check: `name` is the exercise's name, `failures` the failed tests of
// the exercise so far, this one included (0 when this one passed).
// The report is fitted to `columns`, the terminal's width.
std::string check_report(const std::string& name, const Exercise& exercise, const CheckResult& result, int failures,
                         int columns = 80);

// `text` with every line longer than `columns` characters cut into pieces that fit, at
// a blank where there is one; each piece after the first starts where the line's text
// starts (after a listing's "| ").
std::string fit_to_width(const std::string& text, int columns);

}  // namespace practica
