// Standard input and output of the example programs: CP437 inside, the locale's character set outside.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace examples {

// Writes CP437 text to standard output in the locale's character set (Spanish
// letters it lacks without their marks, '?' for anything else): UTF-8 on today's systems.
void put(std::string_view cp437_text);
// printf into CP437 text (the format a CP437 literal), written as put() does.
[[gnu::format(printf, 1, 2)]] void putf(const char* cp437_format, ...);
void flush_output();

// The next CP437 character of standard input (a character of the locale's set
// converted; one the code page lacks reads as '?'), or EOF. Output is flushed first.
int get_char();

// End of input for good: a line end, then the process ends with status 1.
[[noreturn]] void end_of_input();

}  // namespace examples
