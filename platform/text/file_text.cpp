// Reading a file's bytes as text: the end mark, carriage returns, and UTF-8 converted to CP437.
#include "platform/text/file_text.hpp"

#include "platform/text/cp437.hpp"

namespace cp437 {

FileText::FileText(std::string_view bytes) : text_(bytes.substr(0, bytes.find('\x1A'))) {
  utf8_ = has_non_ascii(text_) && is_valid_utf8(text_);
  if (utf8_ && text_.starts_with("\xEF\xBB\xBF")) at_ = 3;  // a byte-order mark is no text
}

bool FileText::next(char& byte, bool& converted) {
  while (at_ < text_.size() && text_[at_] == '\r') ++at_;
  if (at_ >= text_.size()) return false;
  const char c = text_[at_];
  lost_ = false;
  converted = utf8_ && static_cast<unsigned char>(c) >= 0x80;
  if (!converted) {
    ++at_;
    byte = c;
    return true;
  }
  const long u = next_utf8(text_, at_);
  const int b = u < 0 ? -1 : encode_char_fast(static_cast<char32_t>(u));
  byte = b < 0 ? '?' : static_cast<char>(b);
  lost_ = b < 0;
  return true;
}

}  // namespace cp437
