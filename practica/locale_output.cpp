// The stream buffer that puts practica's messages in the locale's character set, and its use on the standard streams.
#include "practica/locale_output.hpp"

#include <iostream>
#include <memory>
#include <utility>

namespace practica {

namespace {

// Where the last character of `text` begins when its bytes are not all there yet;
// npos when it is whole (or no character at all).
std::size_t unfinished_tail(std::string_view text) {
  for (std::size_t back = 1; back <= 4 && back <= text.size(); ++back) {
    const auto c = static_cast<unsigned char>(text[text.size() - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: its lead is further back
    const std::size_t length = c >= 0xF8 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back ? text.size() - back : std::string_view::npos;
  }
  return std::string_view::npos;
}

}  // namespace

CharsetOutput::CharsetOutput(std::streambuf& target, cp437::Charset charset)
    : target_(target), charset_(std::move(charset)) {}

CharsetOutput::~CharsetOutput() {
  if (held_.empty()) return;
  const std::string rest = charset_.from_utf8_text(held_);
  target_.sputn(rest.data(), static_cast<std::streamsize>(rest.size()));
  target_.pubsync();
}

bool CharsetOutput::pass_on(std::string_view utf8) {
  std::string text = std::move(held_);
  held_.clear();
  text += utf8;
  const std::size_t tail = unfinished_tail(text);
  if (tail != std::string::npos) {
    held_ = text.substr(tail);
    text.resize(tail);
  }
  const std::string out =
      charset_.from_utf8_text(text, '?', cp437::Medium::kLines, cp437::LineDrawing::kAsciiShapes);
  return target_.sputn(out.data(), static_cast<std::streamsize>(out.size())) == static_cast<std::streamsize>(out.size());
}

CharsetOutput::int_type CharsetOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  return pass_on(std::string_view(&byte, 1)) ? c : traits_type::eof();
}

std::streamsize CharsetOutput::xsputn(const char* s, std::streamsize n) {
  return pass_on(std::string_view(s, static_cast<std::size_t>(n))) ? n : 0;
}

int CharsetOutput::sync() { return target_.pubsync(); }

void speak_locale_charset() {
  // The standard streams outlive every object of static duration made after they
  // were; these buffers give them their own back when the process ends.
  struct Installed {
    std::streambuf* out_before;
    std::streambuf* err_before;
    CharsetOutput out;
    CharsetOutput err;
    explicit Installed(const cp437::Charset& charset)
        : out_before(std::cout.rdbuf()),
          err_before(std::cerr.rdbuf()),
          out(*out_before, charset),
          err(*err_before, charset) {
      std::cout.rdbuf(&out);
      std::cerr.rdbuf(&err);
    }
    ~Installed() {
      std::cout.flush();
      std::cout.rdbuf(out_before);
      std::cerr.rdbuf(err_before);
    }
  };
  const cp437::Charset charset = cp437::Charset::of_locale();
  if (charset.is_utf8()) return;
  static const Installed installed(charset);
}

}  // namespace practica
