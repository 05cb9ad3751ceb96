// Line readers and answer folding shared by the text examples (CP437 text, standard input).
#pragma once

#include <cstddef>
#include <string>

namespace examples {

// A line buffer of 128 characters holds a line of at most this many and its terminator.
inline constexpr std::size_t kLineChars = 127;

// Reads the characters of one line into `buffer` until the line end, the end of input
// or `limit` characters. Once the limit is reached the next character is read and
// dropped, and the rest of the line stays unread. Carriage returns are skipped and the
// line end is not stored. Returns the count. At the end of input with nothing read the
// program ends through end_of_input(), since every caller would only ask again.
int read_chars(char* buffer, int limit);

// Reads one line as a 128-character line buffer holds it: the first kLineChars
// characters; the rest of a longer line is read and dropped, so the next read starts
// on the next line. Carriage returns are skipped; a NUL ends the text, as it ends a
// zero-terminated one. At the end of input with nothing read the program ends
// through end_of_input().
std::string read_text_line();

// Turns the ASCII capitals A to Z into small letters; every other character,
// accented letters included, stays as it is.
void lower_text(std::string& text);

}  // namespace examples
