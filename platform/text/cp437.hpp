// Code page 437: the byte-to-glyph table, compile-time literals and UTF-8 conversion at the edges.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp437 {

// Unicode glyph of every CP437 byte, as a PC text screen draws it.
inline constexpr std::array<char32_t, 256> kGlyph = {
#include "cp437_glyphs.inc"
};

// CP437 byte for a Unicode character, or -1 when the code page lacks it.
// U+25B6, U+25C0 and U+03B2 are other common spellings of 0x10, 0x11, 0xE1.
constexpr int encode_char(char32_t u) {
  if (u < 0x80) return static_cast<int>(u);
  for (int b = 0x80; b < 256; ++b)
    if (kGlyph[b] == u) return b;
  for (int b = 1; b < 0x20; ++b)
    if (kGlyph[b] == u) return b;
  if (u == 0x2302) return 0x7F;
  if (u == 0x25B6) return 0x10;
  if (u == 0x25C0) return 0x11;
  if (u == 0x03B2) return 0xE1;
  return -1;
}

// encode_char by a sorted table, for converting long texts at run time.
int encode_char_fast(char32_t u);

// Reads one UTF-8 sequence at s[i], advancing i; returns -1 for malformed input.
constexpr long next_utf8(std::string_view s, std::size_t& i) {
  const unsigned c = static_cast<unsigned char>(s[i]);
  const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
    ++i;
    return -1;
  }
  char32_t u = extra ? c & (0x3Fu >> extra) : c;
  for (int k = 1; k <= extra; ++k) {
    const unsigned t = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((t >> 6) != 2) {
      ++i;
      return -1;
    }
    u = (u << 6) | (t & 0x3F);
  }
  // Overlong forms and surrogates are not UTF-8.
  constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (u < kMin[extra] || (u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) {
    ++i;
    return -1;
  }
  i += static_cast<std::size_t>(extra) + 1;
  return static_cast<long>(u);
}

template <std::size_t N>
struct Utf8Literal {
  char text[N]{};
  consteval Utf8Literal(const char (&v)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = v[i];
  }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

consteval std::size_t literal_length(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++n)
    if (next_utf8(s, i) < 0) throw "malformed UTF-8 in a CP437 literal";
  return n;
}

template <Utf8Literal L>
consteval auto encode_literal() {
  std::array<char, literal_length(L.view()) + 1> out{};
  std::size_t o = 0;
  for (std::size_t i = 0; i < L.view().size();) {
    const int b = encode_char(static_cast<char32_t>(next_utf8(L.view(), i)));
    if (b < 0) throw "character not in code page 437";
    out[o++] = static_cast<char>(b);
  }
  out[o] = '\0';
  return out;
}

template <Utf8Literal L>
inline constexpr auto kLiteralBytes = encode_literal<L>();

namespace literals {
// "¿Qué?"_cp is the CP437 text of a UTF-8 source literal, NUL-terminated in static storage.
template <Utf8Literal L>
consteval std::string_view operator""_cp() {
  return {kLiteralBytes<L>.data(), kLiteralBytes<L>.size() - 1};
}
}  // namespace literals

// Appends the UTF-8 form of a Unicode character.
void append_utf8(std::string& out, char32_t u);

// CP437 text to UTF-8, each byte as its screen glyph (0x00 as a blank).
std::string to_utf8(std::string_view cp437_text);

// The bytes a text stream keeps as control characters: line end, tab, carriage
// return, bell, backspace, form feed and 0; every other byte stands for its glyph.
constexpr bool stays_control_in_stream(std::uint8_t b) {
  return b == '\n' || b == '\r' || b == '\t' || b == '\a' || b == '\b' || b == '\f' || b == 0;
}

// CP437 text to UTF-8 for a text stream: the controls above stay, other bytes become glyphs.
std::string to_utf8_stream(std::string_view cp437_text);

// True when the bytes are well-formed UTF-8.
bool is_valid_utf8(std::string_view bytes);

// True when the bytes hold at least one byte above 0x7F.
bool has_non_ascii(std::string_view bytes);

// UTF-8 text to CP437; characters the code page lacks become `missing`
// (or are dropped when `missing` is 0). Malformed sequences count as missing.
std::string from_utf8(std::string_view utf8_text, char missing = '?');

// Text read from a file: valid UTF-8 holding non-ASCII characters is converted,
// anything else is taken as CP437 already.
std::string file_text_to_cp437(std::string_view bytes);

}  // namespace cp437
