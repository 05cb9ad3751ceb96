// Character sets of the outside world: tables built once through iconv, and the locale's set.
#include "charset.hpp"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <utility>
#include <vector>

#include "cp437.hpp"

namespace cp437 {

namespace {

constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// The UTF-8 length a lead byte announces; 1 for a byte that leads nothing.
std::size_t utf8_length(unsigned char lead) {
  if (lead >= 0xF8) return 1;
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// "utf8", "UTF-8" and "utf_8" are one name.
bool names_utf8(std::string_view name) {
  std::string n;
  for (char c : name)
    if (c != '-' && c != '_') n += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return n == "UTF8";
}

// One iconv conversion descriptor, closed on the way out.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts all of `in` from the initial state; errno tells why when it fails.
  std::optional<std::string> run(std::string_view in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string input(in);
    char out[64];
    char* pin = input.data();
    char* pout = out;
    std::size_t in_left = input.size();
    std::size_t out_left = sizeof out;
    if (iconv(cd_, &pin, &in_left, &pout, &out_left) == static_cast<std::size_t>(-1)) return std::nullopt;
    // A stateful set may owe the bytes that end its shift state.
    if (iconv(cd_, nullptr, nullptr, &pout, &out_left) == static_cast<std::size_t>(-1)) return std::nullopt;
    return std::string(out, static_cast<std::size_t>(pout - out));
  }

 private:
  iconv_t cd_;
};

std::string utf32(char32_t u) {
  std::string s(4, '\0');
  for (int k = 0; k < 4; ++k) s[static_cast<std::size_t>(k)] = static_cast<char>((u >> (8 * k)) & 0xFF);
  return s;
}

char32_t from_utf32(std::string_view s) {
  char32_t u = 0;
  for (std::size_t k = 0; k < 4 && k < s.size(); ++k) u |= static_cast<char32_t>(static_cast<unsigned char>(s[k])) << (8 * k);
  return u;
}

// The glyph of a CP437 byte as a character: 0x00 is drawn blank.
char32_t glyph_character(std::uint8_t b) { return b == 0 ? U' ' : kGlyph[b]; }

}  // namespace

struct Charset::Tables {
  std::string name;
  bool utf8 = false;
  // Every byte stands for one character alone (or for none).
  bool single_byte = false;
  std::array<std::string, 256> glyphs;
  // For single-byte sets: the character of each byte, and each character's byte sorted.
  std::array<char32_t, 256> characters{};
  std::vector<std::pair<char32_t, char>> bytes_by_character;
};

Charset Charset::utf8() {
  static const auto tables = [] {
    auto t = std::make_shared<Tables>();
    t->name = "UTF-8";
    t->utf8 = true;
    for (int b = 0; b < 256; ++b) append_utf8(t->glyphs[static_cast<std::size_t>(b)], glyph_character(static_cast<std::uint8_t>(b)));
    return t;
  }();
  return Charset(tables);
}

std::optional<Charset> Charset::named(std::string_view name) {
  if (names_utf8(name)) return utf8();
  const std::string set(name);
  Converter in("UTF-32LE", set);
  Converter out(set, "UTF-32LE");
  if (!in.ok() || !out.ok()) return std::nullopt;
  auto t = std::make_shared<Tables>();
  t->name = set;
  t->single_byte = true;
  for (int b = 0; b < 256; ++b) {
    const auto r = in.run(std::string(1, static_cast<char>(b)));
    const bool incomplete = !r && errno == EINVAL;
    if (incomplete) t->single_byte = false;
    t->characters[static_cast<std::size_t>(b)] = r && r->size() == 4 ? from_utf32(*r) : kNoCharacter;
  }
  if (t->single_byte) {
    for (int b = 0; b < 256; ++b) {
      const char32_t u = t->characters[static_cast<std::size_t>(b)];
      if (u != kNoCharacter) t->bytes_by_character.emplace_back(u, static_cast<char>(b));
    }
    // Where two bytes stand for one character the lower one is taken.
    std::stable_sort(t->bytes_by_character.begin(), t->bytes_by_character.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  for (int b = 0; b < 256; ++b) {
    const auto r = out.run(utf32(glyph_character(static_cast<std::uint8_t>(b))));
    // A form holding control bytes (shift sequences of a stateful set) would upset the terminal.
    const bool plain = r && !r->empty() &&
                       std::none_of(r->begin(), r->end(), [](char c) { return c == '\x1b' || c == '\x0e' || c == '\x0f'; });
    if (plain) t->glyphs[static_cast<std::size_t>(b)] = *r;
  }
  return Charset(t);
}

namespace {

// The set the locale names, as its name ends ("es_ES.ISO-8859-1@euro"); empty when it says none.
std::string set_in_locale_name() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    const std::string_view name(value);
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return {};
    return std::string(name.substr(dot + 1, name.find('@', dot) - dot - 1));
  }
  return {};
}

}  // namespace

Charset Charset::of_locale() {
  std::string set;
  // The character type is switched to the environment's and back, so that the
  // program's own stays as it was. (newlocale would leave it alone, but loses
  // memory when LOCPATH names the locales' folder.)
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous = current ? current : "C";
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    set = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, previous.c_str());
  } else {
    set = set_in_locale_name();
  }
  if (set.empty()) set = "ANSI_X3.4-1968";
  if (auto charset = named(set)) return *charset;
  if (auto ascii = named("ANSI_X3.4-1968")) return *ascii;
  return utf8();
}

const std::string& Charset::name() const { return t_->name; }

bool Charset::is_utf8() const { return t_->utf8; }

std::string_view Charset::glyph(std::uint8_t b) const { return t_->glyphs[b]; }

namespace {

// What a character the set lacks is written as, by the rules of encode_stream and from_utf8_text.
void append_missing(std::string& out, char32_t u, char missing, Medium medium, LineDrawing drawing) {
  if (const char plain = spanish_plain(u)) {
    if (plain != ' ' || medium == Medium::kScreen) out += plain;
    return;
  }
  if (drawing == LineDrawing::kAsciiShapes) {
    const int b = encode_char_fast(u);
    if (const char shape = b > 0 ? ascii_shape(static_cast<std::uint8_t>(b)) : 0) {
      out += shape;
      return;
    }
  }
  out += missing;
}

}  // namespace

std::string Charset::encode_stream(std::string_view cp437_text, char missing, Medium medium) const {
  std::string out;
  out.reserve(cp437_text.size() * (t_->utf8 ? 2 : 1));
  for (char c : cp437_text) {
    const auto b = static_cast<unsigned char>(c);
    if (stays_control_in_stream(b))
      out += c;
    else if (t_->glyphs[b].empty())
      append_missing(out, glyph_character(b), missing, medium, LineDrawing::kAsMissing);
    else
      out += t_->glyphs[b];
  }
  return out;
}

std::string Charset::from_utf8_text(std::string_view utf8_text, char missing, Medium medium,
                                    LineDrawing drawing) const {
  if (t_->utf8) return std::string(utf8_text);
  std::string out;
  out.reserve(utf8_text.size());
  std::optional<Converter> converter;  // for sets of several bytes a character, opened once
  for (std::size_t i = 0; i < utf8_text.size();) {
    const long u = next_utf8(utf8_text, i);
    if (u < 0) {
      out += missing;
    } else if (t_->single_byte) {
      const auto& table = t_->bytes_by_character;
      const auto it = std::lower_bound(table.begin(), table.end(), static_cast<char32_t>(u),
                                       [](const auto& entry, char32_t c) { return entry.first < c; });
      if (it != table.end() && it->first == static_cast<char32_t>(u))
        out += it->second;
      else
        append_missing(out, static_cast<char32_t>(u), missing, medium, drawing);
    } else {
      if (!converter) converter.emplace(t_->name, "UTF-32LE");
      const auto r = converter->run(utf32(static_cast<char32_t>(u)));
      if (r && !r->empty())
        out += *r;
      else
        append_missing(out, static_cast<char32_t>(u), missing, medium, drawing);
    }
  }
  return out;
}

Charset::Decoded Charset::decode(std::string_view bytes) const {
  using Kind = Decoded::Kind;
  if (bytes.empty()) return {Kind::kIncomplete, 0, 0};
  const auto lead = static_cast<unsigned char>(bytes[0]);
  auto as_utf8 = [&]() -> Decoded {
    if (lead < 0x80) return {Kind::kCharacter, 1, lead};
    if (lead >= 0xC0 && bytes.size() < utf8_length(lead)) return {Kind::kIncomplete, 0, 0};
    std::size_t i = 0;
    const long u = next_utf8(bytes, i);
    if (u < 0) return {Kind::kInvalid, 1, 0};
    return {Kind::kCharacter, i, static_cast<char32_t>(u)};
  };
  if (t_->utf8) return as_utf8();
  if (t_->single_byte) {
    const char32_t u = t_->characters[lead];
    if (u != kNoCharacter) return {Kind::kCharacter, 1, u};
    return as_utf8();
  }
  // Several bytes a character: as many as the set's converter asks for.
  Converter converter("UTF-32LE", t_->name);
  if (!converter.ok()) return {Kind::kInvalid, 1, 0};
  for (std::size_t n = 1; n <= bytes.size() && n <= 8; ++n) {
    const auto r = converter.run(bytes.substr(0, n));
    if (r && r->size() == 4) return {Kind::kCharacter, n, from_utf32(*r)};
    if (r || errno != EINVAL) break;
    if (n == bytes.size()) return {Kind::kIncomplete, 0, 0};
  }
  return as_utf8();
}

int Charset::decode_to_cp437(std::string_view bytes, std::size_t& length) const {
  const Decoded d = decode(bytes);
  length = d.length;
  if (d.kind == Decoded::Kind::kIncomplete) return -2;
  if (d.kind == Decoded::Kind::kInvalid) return -1;
  return encode_char_fast(d.character);
}

char spanish_plain(char32_t u) {
  switch (u) {
    case U'á': return 'a';
    case U'é': return 'e';
    case U'í': return 'i';
    case U'ó': return 'o';
    case U'ú': case U'ü': return 'u';
    case U'ñ': return 'n';
    case U'Á': return 'A';
    case U'É': return 'E';
    case U'Í': return 'I';
    case U'Ó': return 'O';
    case U'Ú': case U'Ü': return 'U';
    case U'Ñ': return 'N';
    case U'¿': case U'¡': return ' ';
    default: return 0;
  }
}

std::string_view line_drawing_alternates(std::uint8_t b) {
  // VT100 line drawing: j ┘ k ┐ l ┌ m └ n ┼ q ─ t ├ u ┤ v ┴ w ┬ x │, a the checker
  // board, h a board of squares, 0 a solid block; the symbols ` ◆ f ° g ± y ≤ z ≥
  // { π } £ ~ ·, and the arrows , ← + → - ↑ . ↓ where the terminal has them.
  switch (b) {
    case 0xB3: case 0xBA: return "x";
    case 0xC4: case 0xCD: return "q";
    case 0xDA: case 0xC9: case 0xD5: case 0xD6: return "l";
    case 0xBF: case 0xBB: case 0xB8: case 0xB7: return "k";
    case 0xC0: case 0xC8: case 0xD4: case 0xD3: return "m";
    case 0xD9: case 0xBC: case 0xBE: case 0xBD: return "j";
    case 0xC3: case 0xCC: case 0xC6: case 0xC7: return "t";
    case 0xB4: case 0xB9: case 0xB5: case 0xB6: return "u";
    case 0xC2: case 0xCB: case 0xD1: case 0xD2: return "w";
    case 0xC1: case 0xCA: case 0xCF: case 0xD0: return "v";
    case 0xC5: case 0xCE: case 0xD8: case 0xD7: return "n";
    case 0xB0: return "ha";
    case 0xB1: case 0xB2: return "a";
    case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: return "0a";
    case 0xFE: return "0";
    case 0x04: return "`";
    case 0xF8: return "f";
    case 0xF1: return "g";
    case 0xF3: return "y";
    case 0xF2: return "z";
    case 0xE3: return "{";
    case 0x9C: return "}";
    case 0x07: case 0xF9: case 0xFA: return "~";
    case 0x1B: case 0x11: return ",";
    case 0x1A: case 0x10: return "+";
    case 0x18: case 0x1E: return "-";
    case 0x19: case 0x1F: return ".";
    default: return {};
  }
}

char ascii_shape(std::uint8_t b) {
  if (b >= 0xB3 && b <= 0xDA) {
    const std::string_view letter = line_drawing_alternates(b);
    return letter == "x" ? '|' : letter == "q" ? '-' : '+';
  }
  switch (b) {
    case 0x1B: case 0x11: return '<';
    case 0x1A: case 0x10: return '>';
    case 0x18: case 0x1E: return '^';
    case 0x19: case 0x1F: return 'v';
    case 0xB0: case 0xB1: return ':';
    case 0xB2: case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: case 0xFE: return '#';
    case 0x07: case 0xF9: return 'o';
    case 0xFA: return '.';
    default: return 0;
  }
}

}  // namespace cp437
