// Character sets of the outside world: code page 437 glyphs in them, characters read from them,
// the programs' messages converted, and the set a locale names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/text/charset.hpp"
#include "platform/text/cp437.hpp"

using namespace cp437::literals;
using cp437::Charset;

namespace {

// A name the lookup refuses is recorded as a failure and replaced by UTF-8, so the caller goes on
// with a usable set instead of reading an empty optional.
Charset charset(const char* name) {
  const auto c = Charset::named(name);
  EXPECT_TRUE(c.has_value()) << name;
  return c.value_or(Charset::utf8());
}

// Reads the first byte only, so the argument must hold exactly one glyph and never be empty. The
// cast matters above 0x7F: ñ is 0xA4, which a signed char would turn into -92 instead of 164.
std::uint8_t cp(std::string_view one_glyph) { return static_cast<std::uint8_t>(one_glyph[0]); }

}  // namespace

TEST(Charset, GlyphsAreTheirBytesInEachSetOrNothing) {
  // An empty string means that the set has no form for the glyph; glyph() substitutes nothing,
  // unlike the stream and text conversions tested below. EUC-JP forms differ in length: ñ takes
  // three bytes, led by 0x8F, and the single line takes two.
  struct Row {
    const char* label;
    std::uint8_t glyph;
    std::string utf8, latin1, latin9, ascii, koi8r, euc_jp;
  };
  const Row rows[] = {
      {"ASCII letter", 'A', "A", "A", "A", "A", "A", "A"},
      {"blank 0x00", 0x00, " ", " ", " ", " ", " ", " "},
      {"Spanish letter", cp("ñ"_cp), "ñ", "\xF1", "\xF1", "", "", "\x8F\xAB\xD0"},
      {"inverted question mark", cp("¿"_cp), "¿", "\xBF", "\xBF", "", "", "\x8F\xA2\xC4"},
      // Latin-9 gave the places of ½ and ¼ to Œ and œ.
      {"one half", cp("½"_cp), "½", "\xBD", "", "", "", ""},
      {"sharp s at 0xE1", 0xE1, "ß", "\xDF", "\xDF", "", "", "\x8F\xA9\xCE"},
      {"pilcrow among the screen glyphs", 0x14, "¶", "\xB6", "\xB6", "", "", "\xA2\xF9"},
      // Sets with line drawing of their own draw it natively, in one byte or two.
      {"double line", cp("═"_cp), "═", "", "", "", "\xA0", ""},
      {"single line", cp("─"_cp), "─", "", "", "", "\x80", "\xA8\xA1"},
      {"house", 0x7F, "⌂", "", "", "", "", ""},
  };
  // ANSI_X3.4-1968 is the name the GNU C library gives to plain ASCII, the set of its C locale.
  const Charset utf8 = Charset::utf8(), latin1 = charset("ISO-8859-1"), latin9 = charset("ISO-8859-15"),
                ascii = charset("ANSI_X3.4-1968"), koi8r = charset("KOI8-R"), euc_jp = charset("EUC-JP");
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    EXPECT_EQ(utf8.glyph(r.glyph), r.utf8);
    EXPECT_EQ(latin1.glyph(r.glyph), r.latin1);
    EXPECT_EQ(latin9.glyph(r.glyph), r.latin9);
    EXPECT_EQ(ascii.glyph(r.glyph), r.ascii);
    EXPECT_EQ(koi8r.glyph(r.glyph), r.koi8r);
    EXPECT_EQ(euc_jp.glyph(r.glyph), r.euc_jp);
  }
  // Lower case without the hyphen is accepted as a spelling of UTF-8, while an unknown name gives
  // an empty result and no default set.
  EXPECT_TRUE(charset("utf8").is_utf8());
  EXPECT_FALSE(Charset::named("NO-SUCH-SET").has_value());
}

TEST(Charset, StreamsKeepTheirControlsAndMarkWhatTheSetLacks) {
  const std::string_view text = "¿Año?\n\tcafé ═ ⌂\r\a"_cp;
  EXPECT_EQ(Charset::utf8().encode_stream(text), cp437::to_utf8_stream(text));
  // The literals are split because a hex escape takes every hex digit after it: "\xBFA" would be
  // read as one oversized character, not as ¿ and A. The same holds for the 25 and the "de"
  // further down.
  EXPECT_EQ(charset("ISO-8859-1").encode_stream(text), "\xBF" "A\xF1o?\n\tcaf\xE9 ? ?\r\a");
  // The one ? after Ano is the text's own. The opening ¿ vanishes, ñ and é lose their marks, and
  // only ═ and ⌂ are replaced by the marker.
  EXPECT_EQ(charset("ANSI_X3.4-1968").encode_stream(text), "Ano?\n\tcafe ? ?\r\a");
  // The programs' own messages, written in UTF-8.
  const std::string message = "necesita 80×25, ¿de acuerdo?";
  EXPECT_EQ(Charset::utf8().from_utf8_text(message), message);
  EXPECT_EQ(charset("ISO-8859-1").from_utf8_text(message), "necesita 80\xD7" "25, \xBF" "de acuerdo?");
  EXPECT_EQ(charset("ANSI_X3.4-1968").from_utf8_text(message), "necesita 80?25, de acuerdo?");
  // 0xFF can never occur in UTF-8, so it comes out as a single marker and the conversion goes on;
  // the line before it has a two-byte form in this set.
  EXPECT_EQ(charset("EUC-JP").from_utf8_text("─x\xFF"), "\xA8\xA1x?");
}

TEST(Charset, SpanishLosesItsMarksWhereTheSetLacksThem) {
  using cp437::LineDrawing;
  using cp437::Medium;
  // The medium decides what becomes of an opening ¿ or ¡ that the set lacks: dropped in lines, a
  // blank on a screen, where columns must not shift. The drawing mode decides whether missing line
  // glyphs become the marker or an ASCII shape such as + or -.
  struct Row {
    const char* label;
    const char* set;
    Medium medium;
    LineDrawing drawing;
    std::string utf8;
    std::string out;
  };
  const Row rows[] = {
      {"small letters", "ANSI_X3.4-1968", Medium::kLines, LineDrawing::kAsMissing, "programación, pingüino, año",
       "programacion, pinguino, ano"},
      // Á, Í, Ó, Ú are not in code page 437 but come in the programs' own messages.
      {"capitals", "ANSI_X3.4-1968", Medium::kLines, LineDrawing::kAsMissing, "ÁÉÍÓÚÜÑ", "AEIOUUN"},
      {"opening marks left out of lines", "ANSI_X3.4-1968", Medium::kLines, LineDrawing::kAsMissing,
       "¿Qué? ¡Sí!", "Que? Si!"},
      {"opening marks keep their cells on a screen", "ANSI_X3.4-1968", Medium::kScreen, LineDrawing::kAsMissing,
       "¿Qué? ¡Sí!", " Que?  Si!"},
      {"other characters still marked", "ANSI_X3.4-1968", Medium::kLines, LineDrawing::kAsMissing, "«ç» ─ ß",
       "??? ? ?"},
      {"line drawing by its shape", "ANSI_X3.4-1968", Medium::kLines, LineDrawing::kAsciiShapes,
       "┌─┐ ╚═╝ │ ► ░ ▓ «x»", "+-+ +-+ | > : # ?x?"},
      {"a set without accents of its own", "KOI8-R", Medium::kLines, LineDrawing::kAsMissing, "¿Señal?",
       "Senal?"},
      // Latin-1 has every one of them: nothing is lost.
      {"a set that has them", "ISO-8859-1", Medium::kLines, LineDrawing::kAsciiShapes, "¿Ñú─?",
       "\xBF\xD1\xFA-?"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    // The '?' stands for whatever has no substitute: ç and ß get it even though ñ falls back to n,
    // so "«ç»" becomes three markers.
    EXPECT_EQ(charset(r.set).from_utf8_text(r.utf8, '?', r.medium, r.drawing), r.out);
  }
  // UTF-8 has all of these characters, so asking for ASCII shapes changes nothing and ─ stays as
  // it is.
  EXPECT_EQ(Charset::utf8().from_utf8_text("¿Qué? ─", '?', Medium::kLines, LineDrawing::kAsciiShapes), "¿Qué? ─");
  // Code page 437 text the same way, the stream's controls kept.
  const std::string_view text = "¡Sí!\n¿Dónde?\a"_cp;
  EXPECT_EQ(charset("ANSI_X3.4-1968").encode_stream(text), "Si!\nDonde?\a");
  // With the screen medium each glyph keeps one cell: the four of "¡Sí!" come out as four, the
  // first of them blank. The call above, with its defaults, drops that cell.
  EXPECT_EQ(charset("ANSI_X3.4-1968").encode_stream(text, '?', Medium::kScreen), " Si!\n Donde?\a");
}

TEST(Charset, CharactersAreReadInTheSetAndUtf8StillReadsWhereTheSetHasNoSuchByte) {
  // The result and the length go together: a glyph or -1 uses up the bytes counted in length,
  // while -2 uses none, so the same bytes can be offered again once more have arrived. C3 B1 shows
  // how the set matters: in Latin-1 the C3 is a character by itself, length 1, but ASCII has no
  // such byte and the pair reads as ñ, length 2.
  struct Row {
    const char* label;
    const char* set;
    std::string bytes;
    int cp437;  // -1 none, -2 incomplete
    std::size_t length;
  };
  const Row rows[] = {
      {"Latin-1 ñ", "ISO-8859-1", "\xF1", cp("ñ"_cp), 1},
      {"Latin-1 byte that looks like a UTF-8 lead", "ISO-8859-1", "\xC3\xB1", -1, 1},  // Ã, which CP437 lacks
      {"Latin-9 euro sign: not in the code page", "ISO-8859-15", "\xA4", -1, 1},
      {"UTF-8 ñ under ASCII", "ANSI_X3.4-1968", "\xC3\xB1", cp("ñ"_cp), 2},
      {"half a UTF-8 character under ASCII", "ANSI_X3.4-1968", "\xC3", -2, 0},
      {"a byte that is neither", "ANSI_X3.4-1968", "\xFF", -1, 1},
      {"UTF-8 box line", "UTF-8", "\xE2\x94\x80", cp("─"_cp), 3},
      {"half a UTF-8 character", "UTF-8", "\xE2\x94", -2, 0},
      {"EUC-JP box line, two bytes", "EUC-JP", "\xA8\xA1", cp("─"_cp), 2},
      {"half an EUC-JP character", "EUC-JP", "\xA8", -2, 0},
      {"KOI8-R double line", "KOI8-R", "\xA0", cp("═"_cp), 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    // No row expects 99, so a call that leaves the length unset fails the comparison.
    std::size_t length = 99;
    EXPECT_EQ(charset(r.set).decode_to_cp437(r.bytes, length), r.cp437);
    EXPECT_EQ(length, r.length);
  }
}

namespace {

// The locale variables for one test, put back afterwards.
class LocaleEnvironment {
 public:
  // A null argument leaves that variable unset. All three are saved before the first is changed,
  // and as copies, because a later setenv or unsetenv may invalidate the pointer getenv returned.
  // The empty optional keeps "unset" apart from "set to an empty string".
  LocaleEnvironment(const char* lc_all, const char* lc_ctype, const char* lang) {
    for (const char* name : kNames) saved_.push_back(std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);
    set("LC_ALL", lc_all);
    set("LC_CTYPE", lc_ctype);
    set("LANG", lang);
  }
  // Runs at the end of the scope, and removes again a variable that was unset before.
  ~LocaleEnvironment() {
    for (std::size_t i = 0; i < 3; ++i) set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
  }

 private:
  static void set(const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  // saved_ is filled in this order and read back by the same index, so the two must stay in step,
  // as must the 3 in the destructor's loop.
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

}  // namespace

// LC_ALL wins over LC_CTYPE, and that over LANG: the third and fourth rows put C in LANG and still
// expect UTF-8. For a locale that is not installed, the set is what stands between the dot and any
// @, so "xx_YY.ISO-8859-15@euro" gives ISO-8859-15.
TEST(Charset, TheLocaleNamesTheSetEvenWhenItIsNotInstalled) {
  struct Row {
    const char *lc_all, *lc_ctype, *lang;
    const char* set;
  };
  const Row rows[] = {
      {"C", nullptr, nullptr, "ANSI_X3.4-1968"},
      {nullptr, nullptr, "POSIX", "ANSI_X3.4-1968"},
      {"C.UTF-8", nullptr, "C", "UTF-8"},
      {nullptr, "C.UTF-8", "C", "UTF-8"},
      // Not installed here: the set its name ends in, else the C locale's.
      {nullptr, nullptr, "xx_YY.ISO-8859-15@euro", "ISO-8859-15"},
      {"xx_YY.utf8", nullptr, nullptr, "UTF-8"},
      {nullptr, nullptr, "xx_YY", "ANSI_X3.4-1968"},
      {nullptr, nullptr, "xx_YY.NO-SUCH-SET", "ANSI_X3.4-1968"},
      {nullptr, nullptr, nullptr, "ANSI_X3.4-1968"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.lc_all ? r.lc_all : "-") + " " + (r.lc_ctype ? r.lc_ctype : "-") + " " +
                 (r.lang ? r.lang : "-"));
    // Must be built before of_locale() is called; it lives for one turn of the loop, so each row
    // starts from the original variables.
    LocaleEnvironment env(r.lc_all, r.lc_ctype, r.lang);
    EXPECT_EQ(Charset::of_locale().name(), r.set);
  }
}

TEST(Charset, LineDrawingComesNearestInTheAlternateSet) {
  // The letters are those of the terminal's alternate character set, where l is the upper left
  // corner and q the horizontal line. Single, double and mixed corners share one letter. Some
  // glyphs give two letters, whose order is compared too; an empty result means the glyph is not
  // line drawing.
  struct Row {
    std::string_view glyph;
    std::string_view letters;
  };
  const Row rows[] = {{"┌"_cp, "l"}, {"╔"_cp, "l"}, {"╒"_cp, "l"}, {"╝"_cp, "j"}, {"╬"_cp, "n"}, {"╟"_cp, "t"},
                      {"═"_cp, "q"}, {"║"_cp, "x"}, {"░"_cp, "ha"}, {"█"_cp, "0a"}, {"°"_cp, "f"}, {"→"_cp, "+"},
                      {"A"_cp, ""},  {"ñ"_cp, ""}};
  for (const Row& r : rows) EXPECT_EQ(cp437::line_drawing_alternates(cp(r.glyph)), r.letters) << r.letters;
  // Every box-drawing glyph of the code page (0xB3-0xDA) has a line-drawing letter.
  for (int b = 0xB3; b <= 0xDA; ++b)
    EXPECT_FALSE(cp437::line_drawing_alternates(static_cast<std::uint8_t>(b)).empty()) << std::hex << b;
}
