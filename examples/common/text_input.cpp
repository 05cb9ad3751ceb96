// Line readers and answer folding for the text examples.
#include "text_input.hpp"

#include <cstdio>

#include "platform/text/ascii.hpp"
#include "examples/common/stdio.hpp"

namespace examples {

int read_chars(char* buffer, int limit) {
  int count = 0;
  for (;;) {
    const int c = get_char();
    if (c == '\r') continue;
    if (c == EOF && count == 0) end_of_input();
    if (c == '\n' || c == EOF || count >= limit) break;
    buffer[count++] = static_cast<char>(c);
  }
  return count;
}

std::string read_text_line() {
  std::string line;
  bool ended = false;  // a NUL was read: what follows belongs to no text
  int c = get_char();
  if (c == EOF) end_of_input();
  for (; c != '\n' && c != EOF; c = get_char()) {
    if (c == '\r' || ended) continue;
    if (c == 0) ended = true;
    else if (line.size() < kLineChars) line += static_cast<char>(c);
  }
  return line;
}

void lower_text(std::string& text) {
  for (char& c : text) c = ascii::to_lower(c);
}

}  // namespace examples
