// UTF-8 conversion of code page 437 text for the terminal, files and text streams.
#include "cp437.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace cp437 {

// The size of `u` picks one to four bytes: the lead byte holds the top bits, each later byte six
// more bits over 0x80. U+2592 gives E2 96 92. The caller must pass a valid character, as
// surrogates and values above 0x10FFFF are not checked here.
void append_utf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

std::string to_utf8(std::string_view cp437_text) {
  std::string out;
  out.reserve(cp437_text.size() * 2);
  for (char c : cp437_text) {
    const auto b = static_cast<unsigned char>(c);
    append_utf8(out, b == 0 ? U' ' : kGlyph[b]);
  }
  return out;
}

std::string to_utf8_stream(std::string_view cp437_text) {
  std::string out;
  out.reserve(cp437_text.size() * 2);
  for (char c : cp437_text) {
    const auto b = static_cast<unsigned char>(c);
    if (stays_control_in_stream(b))
      out += c;
    else
      append_utf8(out, kGlyph[b]);
  }
  return out;
}

bool is_valid_utf8(std::string_view bytes) {
  // next_utf8 moves `i` itself, so the loop has no step of its own; empty input counts as valid.
  for (std::size_t i = 0; i < bytes.size();)
    if (next_utf8(bytes, i) < 0) return false;
  return true;
}

bool has_non_ascii(std::string_view bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

int encode_char_fast(char32_t u) {
  if (u < 0x80) return static_cast<int>(u);
  // Every character above ASCII that encode_char accepts, with its byte, sorted once.
  static const auto table = [] {
    // Built on the first call and kept. encode_char supplies each byte, so both functions give the
    // same answer for a character.
    std::vector<std::pair<char32_t, int>> pairs;
    for (char32_t g : kGlyph)
      if (g >= 0x80) pairs.emplace_back(g, encode_char(g));
    for (char32_t alias : {char32_t{0x25B6}, char32_t{0x25C0}, char32_t{0x03B2}})
      pairs.emplace_back(alias, encode_char(alias));
    std::sort(pairs.begin(), pairs.end());
    // Equal characters carry equal bytes, so this leaves one pair per character.
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
  }();
  // The -1 sorts below every byte, so the search for {0x03B2, -1} lands on {0x03B2, 0xE1}.
  const auto it = std::lower_bound(table.begin(), table.end(), std::pair<char32_t, int>{u, -1});
  return it != table.end() && it->first == u ? it->second : -1;
}

std::string from_utf8(std::string_view utf8_text, char missing) {
  std::string out;
  out.reserve(utf8_text.size());
  for (std::size_t i = 0; i < utf8_text.size();) {
    // A malformed sequence advances one byte only, so a text ending in E2 96 yields two `missing`
    // characters.
    const long u = next_utf8(utf8_text, i);
    const int b = u < 0 ? -1 : encode_char_fast(static_cast<char32_t>(u));
    if (b >= 0)
      out += static_cast<char>(b);
    else if (missing != 0)
      out += missing;
  }
  return out;
}

std::string file_text_to_cp437(std::string_view bytes) {
  // One malformed byte leaves the whole text as it stands: a lone A4 stays A4. Plain ASCII skips
  // the conversion, which would not change it.
  if (has_non_ascii(bytes) && is_valid_utf8(bytes)) return from_utf8(bytes);
  return std::string(bytes);
}

}  // namespace cp437
