// Fuzz target: terminal input bytes through the key decoder, in chunks at varying times.
// Each chunk is a length byte, a delay byte (milliseconds) and that many bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string_view>

#include "platform/terminal/key_decoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::KeyDecoder decoder;
  std::deque<platform::KeyCode> keys;
  std::int64_t now_ms = 0;
  std::size_t i = 0;
  while (i + 2 <= size) {
    const std::size_t length = std::min<std::size_t>(data[i] & 31, size - i - 2);
    now_ms += data[i + 1] % 64;
    if (decoder.pending() && now_ms >= decoder.deadline_ms()) decoder.expire(now_ms, keys);
    decoder.feed(std::string_view(reinterpret_cast<const char*>(data + i + 2), length), now_ms, keys);
    i += 2 + length;
  }
  // A reply of the terminal begun is held for longer than a key's wait: up to its own deadline.
  decoder.expire(std::max(now_ms + decoder.wait_ms(), decoder.deadline_ms()), keys);
  // Nothing is held back once the wait has run out, and no key is the empty code.
  if (decoder.pending()) std::abort();
  for (platform::KeyCode k : keys)
    if (k == 0) std::abort();
  return 0;
}
