// practica's own output in the locale's character set: a stream buffer between its UTF-8 messages and the terminal.
#pragma once

#include <streambuf>
#include <string>
#include <string_view>

#include "platform/text/charset.hpp"

namespace practica {

// Takes UTF-8 text and hands it on to `target` in `charset`, as the player shows
// text in that set: a Spanish letter the set lacks without its marks (¿ and ¡ left
// out), line drawing by its ASCII shape (+ - |), anything else it lacks as '?'.
// Each write goes on at once, but for the first bytes of a character whose last
// ones are still to come.
class CharsetOutput final : public std::streambuf {
 public:
  CharsetOutput(std::streambuf& target, cp437::Charset charset);
  // Hands on what is held, the bytes of a character never finished as '?'.
  ~CharsetOutput() override;
  CharsetOutput(const CharsetOutput&) = delete;
  CharsetOutput& operator=(const CharsetOutput&) = delete;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  // Converts `utf8` after what is held, keeping back an unfinished character at its end.
  bool pass_on(std::string_view utf8);

  std::streambuf& target_;
  cp437::Charset charset_;
  std::string held_;
};

// From here to the end of the process, standard output and standard error speak
// the locale's character set. Where that set is UTF-8 nothing changes.
void speak_locale_charset();

}  // namespace practica
