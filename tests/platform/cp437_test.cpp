// The CP437 table against the C library's own IBM437 converter, and the compile-time literals.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "platform/text/cp437.hpp"

using namespace cp437::literals;

namespace {

// Screen glyphs of the control range, as PC screens draw them.
constexpr char32_t kControlGlyphs[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Gives the code point of one IBM437 byte as the C library sees it, or 0xFFFFFFFF, which is no
// code point, when the conversion fails.
char32_t iconv_glyph(unsigned char byte) {
  // Naming the byte order keeps iconv from writing a byte-order mark first, so the four bytes of
  // out hold just the character, lowest byte first.
  iconv_t cd = iconv_open("UTF-32LE", "IBM437");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  char in[1] = {static_cast<char>(byte)};
  unsigned char out[4] = {};
  char* pin = in;
  char* pout = reinterpret_cast<char*>(out);
  std::size_t in_left = 1, out_left = 4;
  const std::size_t r = iconv(cd, &pin, &in_left, &pout, &out_left);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return 0xFFFFFFFF;
  // The top byte is widened before the shift, since shifting it by 24 as an int could run into the
  // sign bit.
  return out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
}

}  // namespace

TEST(Cp437Table, PrintableRangeMatchesTheLibraryConverter) {
  for (int b = 0x20; b < 0x100; ++b) {
    // The converter treats 0x7F as the control character DEL, while the table holds the glyph of
    // the screen, which the next test checks.
    if (b == 0x7F) continue;
    EXPECT_EQ(cp437::kGlyph[b], iconv_glyph(static_cast<unsigned char>(b))) << "byte 0x" << std::hex << b;
  }
}

TEST(Cp437Table, ControlRangeShowsScreenGlyphs) {
  for (int b = 0; b < 0x20; ++b) EXPECT_EQ(cp437::kGlyph[b], kControlGlyphs[b]) << "byte " << b;
  EXPECT_EQ(cp437::kGlyph[0x7F], U'\u2302');
}

// The round trip also shows that no two bytes from 1 to 255 share a glyph. Byte 0 is left out of
// it.
TEST(Cp437Table, EveryGlyphEncodesBackToItsByte) {
  for (int b = 1; b < 256; ++b) EXPECT_EQ(cp437::encode_char(cp437::kGlyph[b]), b) << "byte " << b;
  EXPECT_EQ(cp437::encode_char(U'\u20AC'), -1);  // the euro sign is not in the code page
}

TEST(Cp437Literal, BecomesCp437BytesAtCompileTime) {
  constexpr std::string_view s = "╔═☺ Ç→⌂"_cp;
  static_assert(s.size() == 7);
  EXPECT_EQ(s, std::string_view("\xC9\xCD\x01\x20\x80\x1A\x7F"));
  // The literal is followed by a zero byte, so its data can also serve as a C string.
  EXPECT_EQ(s.data()[s.size()], '\0');
  // Counts glyphs: the same text takes 23 bytes in UTF-8, as ó and á need two each.
  static_assert("Instrucción no válida"_cp.size() == 21);
}

TEST(Cp437Utf8, ConvertsBothWays) {
  EXPECT_EQ(cp437::to_utf8("\x82\xA0\xB0"), "éá░");
  EXPECT_EQ(cp437::from_utf8("¿Qué?"), std::string("\xA8Qu\x82?"));
  EXPECT_EQ(cp437::from_utf8("€"), "?");
  EXPECT_EQ(cp437::to_utf8_stream("a\n\a\xA4"), "a\n\añ");
}

// A lone 0xA4 cannot occur in valid UTF-8, which is how the second text is known to be CP437
// already.
TEST(Cp437Utf8, FileTextIsConvertedOnlyWhenItIsUtf8) {
  EXPECT_EQ(cp437::file_text_to_cp437("ca\xc3\xb1o"), std::string("ca\xA4o"));   // UTF-8 ñ
  EXPECT_EQ(cp437::file_text_to_cp437("ca\xA4o"), std::string("ca\xA4o"));       // CP437 ñ stays
  EXPECT_EQ(cp437::file_text_to_cp437("plain"), "plain");
}
