// Charset: the character set of the world outside (the locale's), to and from code page 437.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace cp437 {

// Where converted text is read: on a screen every character keeps its cell; in
// lines of text a character that stands for nothing there is left out.
enum class Medium { kScreen, kLines };

// How line drawing a set lacks is written: as any other missing character, or by
// its ASCII shape (ascii_shape below), as the player's screen draws it.
enum class LineDrawing { kAsMissing, kAsciiShapes };

// A character set text is shown in and typed in outside the program: UTF-8 on
// today's systems, or a locale's older set (ISO-8859-1, ISO-8859-15, plain
// ASCII...) through the C library's converters. Cheap to copy.
class Charset {
 public:
  // UTF-8, where every glyph of the code page has its form.
  static Charset utf8();
  // The set the C library's converters know by `name` ("ISO-8859-15",
  // "ANSI_X3.4-1968", "UTF-8"); nothing when they do not know it.
  static std::optional<Charset> named(std::string_view name);
  // The set of the character type of the locale the environment names (LC_ALL,
  // LC_CTYPE, LANG), as nl_langinfo(CODESET) gives it. A locale that is not
  // installed is known by the set its name ends in ("es_ES.UTF-8"); a name
  // without one, or a set nobody knows, is plain ASCII, as the C locale is.
  // Not to be called while other threads use the C library's locale.
  static Charset of_locale();

  const std::string& name() const;
  bool is_utf8() const;

  // The bytes that show the glyph of code page 437 byte `b` in this set (0x00 as
  // a blank); empty when the set has no such character.
  std::string_view glyph(std::uint8_t b) const;

  // Code page 437 text for a text stream in this set: the bytes that
  // stays_control_in_stream names stay control characters; every other byte
  // is its glyph, its spanish_plain form where the set lacks it (the opening
  // marks left out of lines), or `missing`.
  std::string encode_stream(std::string_view cp437_text, char missing = '?', Medium medium = Medium::kLines) const;

  // UTF-8 text (the programs' own messages) in this set: a character the set
  // lacks as its spanish_plain form (the opening marks left out of lines), line
  // drawing as `drawing` says, anything else and each malformed sequence as `missing`.
  std::string from_utf8_text(std::string_view utf8_text, char missing = '?', Medium medium = Medium::kLines,
                             LineDrawing drawing = LineDrawing::kAsMissing) const;

  // The first character of `bytes` in this set. A byte the set has no character
  // for is read as the start of a UTF-8 character where it is one, so that a
  // terminal still sending UTF-8 under an ASCII locale can type.
  struct Decoded {
    enum class Kind { kCharacter, kIncomplete, kInvalid };
    Kind kind = Kind::kInvalid;
    std::size_t length = 1;  // bytes taken; for kInvalid the one byte to drop
    char32_t character = 0;  // for kCharacter
  };
  Decoded decode(std::string_view bytes) const;

  // The code page 437 byte of the first character of `bytes` (decode(), then the
  // code page): -1 when the set or the code page lacks it, -2 while incomplete.
  // `length` gets the bytes it took.
  int decode_to_cp437(std::string_view bytes, std::size_t& length) const;

 private:
  struct Tables;
  explicit Charset(std::shared_ptr<const Tables> tables) : t_(std::move(tables)) {}
  std::shared_ptr<const Tables> t_;
};

// Spanish written without its marks, for a set that lacks them: the letter
// without its accent, diaeresis or tilde (á and Á as a and A, ü as u, ñ and Ñ as n
// and N), a blank for the opening marks ¿ and ¡, 0 for every other character. So
// "programación" reads "programacion" in ASCII, not "programaci?n".
char spanish_plain(char32_t u);

// The characters of the VT100 line-drawing set (a terminal's alternate
// character set, by the letters terminfo's acsc names them) nearest to the glyph
// of code page 437 byte `b`, best first; empty when none comes near. Double
// lines are drawn with single ones, shades and blocks with the checker board.
std::string_view line_drawing_alternates(std::uint8_t b);

// The ASCII character that draws the shape of the glyph of code page 437 byte
// `b` where neither the character set nor the terminal's line drawing has it: +
// - | for lines and corners, < > ^ v for arrows, : and # for shades and blocks;
// 0 for a glyph that has no such shape (a letter, a symbol).
char ascii_shape(std::uint8_t b);

}  // namespace cp437
