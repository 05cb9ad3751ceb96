// Fuzz target: the UTF-8 and code page 437 conversions, with the round trips that must hold.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text/cp437.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Any code page 437 text survives the way to UTF-8 and back, NUL aside (shown as a blank).
  std::string cp437_text(bytes);
  for (char& c : cp437_text)
    if (c == '\0') c = ' ';
  const std::string shown = cp437::to_utf8(cp437_text);
  if (!cp437::is_valid_utf8(shown)) std::abort();
  if (cp437::from_utf8(shown) != cp437_text) std::abort();
  if (!cp437::is_valid_utf8(cp437::to_utf8_stream(bytes))) std::abort();

  // UTF-8 or not, the conversion gives at most one byte a character, and never more
  // than it was given; dropping what the code page lacks gives no more than marking it.
  const std::string marked = cp437::from_utf8(bytes);
  const std::string dropped = cp437::from_utf8(bytes, 0);
  if (marked.size() > bytes.size() || dropped.size() > marked.size()) std::abort();
  bool high = false;
  for (char c : bytes) high = high || static_cast<unsigned char>(c) > 0x7F;
  if (cp437::has_non_ascii(bytes) != high) std::abort();
  const std::string loaded = cp437::file_text_to_cp437(bytes);
  if (loaded.size() > bytes.size()) std::abort();

  // The run-time table answers as the compile-time encoder does.
  for (std::size_t i = 0; i + 3 <= std::min<std::size_t>(size, 192); i += 3) {
    const char32_t u = (static_cast<char32_t>(data[i]) << 16 | data[i + 1] << 8 | data[i + 2]) % 0x110000;
    if (cp437::encode_char(u) != cp437::encode_char_fast(u)) std::abort();
  }
  return 0;
}
