// Output comparison: what is forgiven (trailing blanks, final empty lines) and what is not.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "practica/compare.hpp"

TEST(OutputComparison, ForgivesOnlyWhatCannotBeSeen) {
  struct Case {
    const char* expected;
    const char* actual;
    std::optional<std::size_t> difference;
  };
  const Case cases[] = {
      {"7\n", "7\n", std::nullopt},
      {"7\n", "7", std::nullopt},                // no final line feed
      {"7\n", "7   \t\n", std::nullopt},         // blanks at the end of a line
      {"7\n", "7\r\n", std::nullopt},            // a carriage return at the end
      {"7\n", "7\n\n\n", std::nullopt},          // empty lines at the very end
      {"7\n", "7\n  \n", std::nullopt},          // ... blank ones too
      {"", "", std::nullopt},
      {"", "\n\n", std::nullopt},
      {"a\n\nb\n", "a\n\nb\n", std::nullopt},    // an empty line inside counts as a line
      {"a\n\nb\n", "a\nb\n", 1u},
      {"7\n", " 7\n", 0u},                       // blanks at the start matter
      {"a b\n", "a  b\n", 0u},                   // and inside
      {"Hola\n", "hola\n", 0u},                  // and case
      {"1\n2\n3\n", "1\n2\n", 2u},               // a missing line
      {"1\n2\n", "1\n2\n3\n", 2u},               // an extra one
      {"", "x\n", 0u},
      {"x\n", "", 0u},
      {"1\n2\n3\n", "1\n9\n3\n", 1u},
  };
  for (const Case& c : cases)
    EXPECT_EQ(practica::first_difference(c.expected, c.actual), c.difference)
        << "expected «" << c.expected << "» actual «" << c.actual << "»";
}
