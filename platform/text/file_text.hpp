// How a file's bytes read as text, lessons and listings alike.
#pragma once

#include <cstddef>
#include <string_view>

namespace cp437 {

// Ctrl-Z (26) ends the text and carriage returns are no text. A file that is
// valid UTF-8 and holds characters beyond ASCII is read as UTF-8 (a byte-order
// mark dropped) and converted to CP437, '?' standing for a character CP437
// lacks; every other file is CP437 as it stands.
class FileText {
 public:
  explicit FileText(std::string_view bytes);

  // The next character as a CP437 byte; false at the end of the text.
  // `converted` tells a character read from UTF-8 (whose byte may be one of
  // the control codes, a glyph then) from a byte taken as it stands.
  bool next(char& byte, bool& converted);
  // True when the character last read was one CP437 lacks (its byte the '?').
  bool lost() const { return lost_; }
  // How far the reading has gone into the bytes.
  std::size_t position() const { return at_; }
  bool utf8() const { return utf8_; }

 private:
  std::string_view text_;  // up to Ctrl-Z
  std::size_t at_ = 0;
  bool utf8_ = false;
  bool lost_ = false;
};

}  // namespace cp437
