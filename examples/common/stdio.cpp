// Standard streams in the locale's character set carrying CP437 text.
#include "stdio.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <deque>
#include <vector>

#include "platform/system/sound.hpp"
#include "platform/text/charset.hpp"
#include "platform/text/cp437.hpp"
#include "session_end.hpp"

namespace examples {

namespace {

std::deque<int> pending;  // bytes of a malformed sequence, read as they stand

const cp437::Charset& outside() {
  static const cp437::Charset charset = cp437::Charset::of_locale();
  return charset;
}

// The next character in a character set other than UTF-8, its bytes after `first`
// read as it asks for them: its CP437 byte, or '?' where either set lacks it.
int get_char_in(const cp437::Charset& charset, int first) {
  std::string seq(1, static_cast<char>(first));
  for (;;) {
    std::size_t length = 0;
    const int b = charset.decode_to_cp437(seq, length);
    if (b != -2) {
      for (std::size_t k = std::max<std::size_t>(length, 1); k < seq.size(); ++k)
        pending.push_back(static_cast<unsigned char>(seq[k]));
      return b > 0 ? b : '?';
    }
    const int c = std::getchar();
    if (c == EOF) return '?';
    seq += static_cast<char>(c);
  }
}

}  // namespace

void put(std::string_view cp437_text) {
  std::string text = outside().encode_stream(cp437_text);
  if (platform::silenced()) std::erase(text, '\a');
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void putf(const char* cp437_format, ...) {
  va_list args;
  va_start(args, cp437_format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, cp437_format, copy);
  va_end(copy);
  if (n > 0) {
    std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), cp437_format, args);
    put(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
  }
  va_end(args);
}

void flush_output() { std::fflush(stdout); }

int get_char() {
  if (!pending.empty()) {
    const int c = pending.front();
    pending.pop_front();
    return c;
  }
  std::fflush(stdout);
  let_session_end_key_through();
  int first = std::getchar();
  // Ctrl-Q asks whether to end the course's session; a no goes on reading.
  while (first == kSessionEndKey && session_end_key_through()) {
    ask_end_session_on_lines();
    first = std::getchar();
  }
  if (first == EOF || first < 0x80) return first;
  if (!outside().is_utf8()) return get_char_in(outside(), first);
  const int extra = (first >> 5) == 6 ? 1 : (first >> 4) == 14 ? 2 : (first >> 3) == 30 ? 3 : -1;
  if (extra < 0) return first;  // not UTF-8: taken as a CP437 byte
  std::string seq(1, static_cast<char>(first));
  for (int i = 0; i < extra; ++i) {
    const int c = std::getchar();
    if (c == EOF || (c >> 6) != 2) {
      if (c != EOF) std::ungetc(c, stdin);
      for (std::size_t k = 1; k < seq.size(); ++k) pending.push_back(static_cast<unsigned char>(seq[k]));
      return first;
    }
    seq += static_cast<char>(c);
  }
  const std::string converted = cp437::from_utf8(seq, '?');
  return converted.empty() ? '?' : static_cast<unsigned char>(converted[0]);
}

void end_of_input() {
  put("\n");
  flush_output();
  std::exit(1);
}

}  // namespace examples
