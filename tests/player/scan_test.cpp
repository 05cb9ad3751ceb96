// The operand scanner against the C library's sscanf, over the patterns the commands use.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "player/script/scan.hpp"

using player::Scan;

namespace {

// Each pattern is run over several texts twice, once through Scan and once through sscanf, and the
// two return values and the numbers stored must agree. That makes the C library the reference for
// blanks, signs and early stops, so no expected values are kept by hand. The remaining tests state
// their results outright: single characters, strings, consumed counts, clamping, and targets whose
// type does not fit the pattern.
struct Inputs {
  const char* pattern;
  std::vector<const char*> texts;
};

// Operands as lesson lines write them, and ways to get them wrong.
const Inputs kNumberPatterns[] = {
    {" %d f%d,%d,%d t%d,%d n%d,%d h%d,%d",
     {" 2 f 14,1,0 t 15,4 n 15,1 h 1,7", "2f14,1,0t15,4n15,1h1,7", "\t2 f 14, 1, 0 t 15,4 n 15,1 h 1,7",
      " 2 f 14 ,1,0 t 15,4 n 15,1 h 1,7", " 2 f 14,1,0 t 15,4 n 15,1", " 2 F 14,1,0", " +2 f -14,1,0 t 15,4 n 15,1 h 1,7x",
      "", "   ", " x"}},
    {" %d h%d v%d t%d", {" 1 h3 v3 t2", "1h3v3t2", " 1 a h3 v3 t2", " 1 h3 v3", " 1 h", " 1 h 3 v 3 t 2 trailing", " -1 h-3 v+3 t02"}},
    {" %d a h%d v%d t%d", {" 1 a h10 v5 t1", " 1 ah10v5t1", " 1 h3 v3 t2", " 1 a", " 1 b h1"}},
    {" %d", {"3", " 3", "\t 12abc", "x", "", "-0", "+", "-"}},
    {" %d s%d d%d", {" 3 s2 d1", " 3 s2", " 3 d1"}},
    {" x%d y%d", {" x10 y5", " y5", " x10"}},
    {" $%x", {" $1B", " $4b00", " $0x4B00", " $", " $g", "$FF"}},
};

}  // namespace

TEST(Scan, ReadsNumbersAsSscanfDoes) {
  for (const Inputs& in : kNumberPatterns) {
    for (const char* text : in.texts) {
      SCOPED_TRACE(std::string(in.pattern) + " on \"" + text + "\"");
      int a[10] = {}, b[10] = {};
      // The longest pattern has ten conversions (1+3+2+2+2), so ten targets suit every row;
      // shorter patterns leave the rest at zero.
      const int ours = Scan(text).with_pattern(in.pattern, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6], &a[7], &a[8], &a[9]);
      const int theirs =
          std::sscanf(text, in.pattern, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7], &b[8], &b[9]);
      ASSERT_EQ(ours, theirs);
      // An empty text gives -1 on both sides, so the loop does not run.
      for (int i = 0; i < theirs; ++i) EXPECT_EQ(a[i], b[i]) << "number " << i;
    }
  }
}

TEST(Scan, CharactersStringsAndConsumedCounts) {
  char c = 0;
  EXPECT_EQ(Scan(" 'x")(" '%c", &c), 1);
  EXPECT_EQ(c, 'x');
  EXPECT_EQ(Scan(" ' ")(" '%c", &c), 1);  // %c takes a blank as it is
  EXPECT_EQ(c, ' ');
  // Input that ends before the first conversion gives -1, as EOF does in sscanf, not 0.
  EXPECT_EQ(Scan(" '")(" '%c", &c), -1);

  int type = 0, used = 0;
  std::string name;
  EXPECT_EQ(Scan(" t3 FUENTES\\ORDENA.C  - M3 ORDENA")(" t%d %s%n", &type, &name, &used), 2);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(name, "FUENTES\\ORDENA.C");
  // The blank, t3 and the next blank make 4 characters and the path 16; %n stores that 20 without
  // adding to the returned 2.
  EXPECT_EQ(used, 20);
  EXPECT_EQ(Scan(" t3")(" t%d %s%n", &type, &name, &used), 1);
}

TEST(Scan, NumbersBeyondTheIntRangeAreClamped) {
  int n = 0;
  // A clamped number still counts as converted.
  EXPECT_EQ(Scan(" 99999999999999999999")(" %d", &n), 1);
  EXPECT_EQ(n, INT_MAX);
  EXPECT_EQ(Scan("-99999999999999999999")(" %d", &n), 1);
  EXPECT_EQ(n, INT_MIN);
}

TEST(Scan, APatternKnownOnlyAtRunTimeStopsAtATargetOfTheWrongType) {
  int n = 0;
  std::string word;
  char c = 0;
  EXPECT_EQ(Scan(" 12 13").with_pattern(" %d %d", &n, &word), 1);  // %d into a string: not taken
  EXPECT_EQ(n, 12);
  EXPECT_EQ(word, "");
  EXPECT_EQ(Scan(" x").with_pattern(" %s", &c), 0);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(Scan(" 1 2").with_pattern(" %d %d", &n), 1);  // a conversion without a target
}
