// The listing viewer: lines as read from the file, the frame and title, scrolling, keys, closing.
#include <gtest/gtest.h>

#include "player/interaction/listing.hpp"

namespace {

std::string repeat_digits(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += static_cast<char>('0' + i % 10);
  return s;
}

}  // namespace

TEST(ListingLines, PiecesOfEightyCutTo78WithTheEmptyLinesAround) {
  const std::string c100 = repeat_digits(100), c80 = repeat_digits(80), c79 = repeat_digits(79),
                    c78 = repeat_digits(78), c160 = repeat_digits(160);
  struct Case {
    const char* what;
    std::string text;
    player::ListingText lines;
  };
  const Case cases[] = {
      {"empty file", "", {"", ""}},
      {"two lines", "a\nb\n", {"", "a", "b", ""}},
      {"no final new-line", "a\nb", {"", "a", "b", ""}},
      {"empty lines", "\n\n", {"", "", "", ""}},
      {"78 characters", c78 + "\n", {"", c78, ""}},
      {"79 characters", c79 + "\n", {"", c78, ""}},
      {"80 characters: no extra line", c80 + "\nx\n", {"", c78, "x", ""}},
      {"80 characters at the end", c80, {"", c78, ""}},
      {"100 characters: 1-78 and 81-100", c100 + "\n", {"", c78, c100.substr(80), ""}},
      {"160 characters", c160 + "\n", {"", c78, c160.substr(80, 78), ""}},
      {"markup-like text unchanged", "/h/ a // b /r0/\t\n", {"", "/h/ a // b /r0/\t", ""}},
      {"a NUL ends the line's text", std::string("ab\0cd\nx\n", 8), {"", "ab", "x", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(player::split_listing_lines(c.text), c.lines) << c.what;
}
