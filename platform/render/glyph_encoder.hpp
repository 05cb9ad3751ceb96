// GlyphEncoder: the bytes a cell's glyph goes to the terminal as, in the terminal's character set.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/text/charset.hpp"

namespace platform {

// A terminal's alternate character set, as its terminfo entry gives it.
struct AlternateCharset {
  std::string enter;  // smacs
  std::string leave;  // rmacs
  std::string pairs;  // acsc: each line-drawing letter, then the byte the terminal draws it by
};

// Each glyph goes out as its bytes in the character set, else a Spanish letter
// as its letter without marks and ¿ ¡ as blanks (cp437::spanish_plain), else as the nearest
// line-drawing character of the terminal's alternate set, else as an ASCII
// character of its shape (+ - | for a frame, < > for arrows), else as "?". The
// alternate set is switched on and off as glyphs need it; the encoder keeps
// track of which set is in force. In UTF-8 every glyph has its bytes and
// nothing else is ever sent.
class GlyphEncoder {
 public:
  // UTF-8.
  GlyphEncoder();
  // `normal` is the terminal's sgr0, which on many terminals also leaves the alternate set.
  GlyphEncoder(const cp437::Charset& charset, const AlternateCharset& alternate, const std::string& normal);

  // True when some glyph goes out through the alternate set.
  bool uses_alternate() const { return table_->any_alternate; }

  // Appends glyph `b`, after switching sets where it needs to.
  void append(std::string& out, std::uint8_t b);
  // True when glyph `b` is a single byte of the normal set: a repeat of the last
  // character written repeats it on every terminal.
  bool single_byte(std::uint8_t b) const;

  // The terminal's normal attributes (sgr0) have just been sent.
  void attributes_reset();
  // Back to the normal set, before anything but glyphs is written.
  void leave(std::string& out);
  // Someone else has written to the terminal: which set is in force is unknown.
  void forget() { mode_ = Mode::kUnknown; }

  // Which set is in force, to be put back where bytes built ahead are not sent after all.
  enum class Mode : std::uint8_t { kUnknown, kNormal, kAlternate };
  Mode mode() const { return mode_; }
  void set_mode(Mode mode) { mode_ = mode; }

 private:
  struct Table {
    std::array<std::string, 256> normal;  // empty: the glyph goes through the alternate set
    std::array<char, 256> alternate{};
    std::string enter;
    std::string leave;
    bool normal_leaves = false;  // sgr0 leaves the alternate set
    bool any_alternate = false;
  };
  static std::shared_ptr<const Table> utf8_table();

  std::shared_ptr<const Table> table_;
  Mode mode_ = Mode::kUnknown;
};

}  // namespace platform
