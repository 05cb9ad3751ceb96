// The ASCII rules: only A-Z fold, the blanks of C, the drive prefix.
#include <gtest/gtest.h>

#include "platform/text/ascii.hpp"

namespace {

// Checks case folding, the two notions of blank and the drive prefix with values on both sides of
// each rule's limits.
TEST(Ascii, OnlyTheLettersAToZHaveAnotherCase) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  // '@' and '`', like '[' and '{', differ only in bit 0x20, just as a capital differs from its
  // small letter. They lie next to the letter ranges, so folding by that bit alone would wrongly
  // make them equal.
  for (const Case& c : {Case{"ORDENA.C", "ordena.c", true}, Case{"Si", "sI", true}, Case{"@", "`", false},
                        Case{"[", "{", false}, Case{"\x82", "\x90", false},  // CP437 é and É keep their case
                        Case{"abc", "abcd", false}, Case{"", "", true}, Case{"a ", "A", false}})
    EXPECT_EQ(ascii::equal_ignoring_case(c.a, c.b), c.equal) << c.a << " / " << c.b;
  EXPECT_EQ(ascii::to_lower('Z'), 'z');
  EXPECT_EQ(ascii::to_upper('a'), 'A');
  EXPECT_EQ(ascii::to_lower(0x80), 0x80);
  EXPECT_EQ(ascii::to_upper(0x3B00), 0x3B00);  // a key code, no letter
}

TEST(Ascii, BlanksAreCsAndScriptLinesTakeSpaceAndTabOnly) {
  for (char c : {' ', '\t', '\n', '\v', '\f', '\r'}) EXPECT_TRUE(ascii::is_blank(c)) << c;
  for (int c : {0, int{'x'}, 0xFF, 0x1A}) EXPECT_FALSE(ascii::is_blank(c)) << c;
  EXPECT_TRUE(ascii::is_space_or_tab('\t'));
  EXPECT_FALSE(ascii::is_space_or_tab('\n'));
}

// The colon must be the second character, and nothing needs to follow it.
TEST(Ascii, ADrivePrefixIsALetterAndAColon) {
  EXPECT_TRUE(ascii::has_drive_prefix("A:ORDENA.C"));
  EXPECT_TRUE(ascii::has_drive_prefix("c:"));
  EXPECT_FALSE(ascii::has_drive_prefix("1:X"));
  EXPECT_FALSE(ascii::has_drive_prefix(":"));
  EXPECT_FALSE(ascii::has_drive_prefix("AB:"));
}

}  // namespace
