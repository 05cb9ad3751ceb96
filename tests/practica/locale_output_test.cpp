// practica's output in an ASCII locale: characters cut between writes, line drawing, and what is left unfinished.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "practica/locale_output.hpp"

namespace locale_output_test {

cp437::Charset ascii() { return cp437::Charset::named("ANSI_X3.4-1968").value_or(cp437::Charset::utf8()); }

TEST(CharsetOutput, ACharacterCutBetweenWritesIsConvertedWhole) {
  const std::string text = "¿Señal? ─ ✓ €\n";
  // Every place a write could end, including inside each character of several bytes.
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    SCOPED_TRACE(cut);
    std::ostringstream target;
    {
      practica::CharsetOutput buffer(*target.rdbuf(), ascii());
      std::ostream out(&buffer);
      out << text.substr(0, cut) << std::flush;
      out << text.substr(cut);
    }
    EXPECT_EQ(target.str(), "Senal? - ? ?\n");
  }
}

TEST(CharsetOutput, OneByteAtATimeAndAnUnfinishedCharacterAtTheEnd) {
  std::ostringstream target;
  {
    practica::CharsetOutput buffer(*target.rdbuf(), ascii());
    std::ostream out(&buffer);
    for (char c : std::string("año ┌┐ \xC3")) out.put(c);
    out.flush();
    EXPECT_EQ(target.str(), "ano ++ ");  // the lone lead byte waits for the rest
  }
  EXPECT_EQ(target.str(), "ano ++ ?");
}

}  // namespace locale_output_test
