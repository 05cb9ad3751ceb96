// The validated number reading of R1's programs, seen through INVERTIR's data prompts (-800 to 800).
#include "support/transcript.hpp"

using testing_support::expect_transcripts;

namespace {

const std::string kReadIntStart =
    "\n Inversión del orden de los datos:\n\n"
    "¿Cuántos datos desea introducir (2-8)? \n"
    "Dato número 1: ";
const std::string kAgain = "Debe introducir un entero comprendido entre -800 y 800: \a";

// The whole transcript when the first datum comes out as `value` and the second is 9.
std::string two_data(const std::string& after_first_prompt, const std::string& value) {
  return kReadIntStart + after_first_prompt + "Dato número 2: " +
         "\nHa introducido los datos en este orden:\n\n 1)  " + value + "\n 2)  9\n" +
         "\nPero los prefiero al contrario:\n\n 1)  9\n 2)  " + value + "\n";
}

}  // namespace

TEST(ReadIntBetween, ReadsAsFormattedInputDoesAndDropsTheRestOfTheLine) {
  struct Case {
    const char* typed;  // what the learner answers to the first datum
    int messages;       // range messages before the second prompt
    const char* value;  // the datum finally taken
  } cases[] = {
      {"3x\n", 0, "3"},
      {"3 4\n", 0, "3"},            // the 4 goes with the rest of the line
      {"0x5\n", 0, "0"},
      {"  \t-12\n", 0, "-12"},
      {"\n\n \n7\n", 0, "7"},       // empty lines write nothing and the read goes on
      {"7\r\n", 0, "7"},
      {"+5\n", 0, "5"},
      {"-0\n", 0, "0"},
      {"007\n", 0, "7"},
      {"800\n", 0, "800"},
      {"-800\n", 0, "-800"},
      {"801\n-801\n4\n", 2, "4"},
      {"abc\n4\n", 1, "4"},
      {"x3\n4\n", 1, "4"},
      {"+\n4\n", 1, "4"},
      {"-\n4\n", 1, "4"},
      {"- 5\n4\n", 1, "4"},
      {"¿3?\n4\n", 1, "4"},
      {"３\n4\n", 1, "4"},  // a fullwidth digit
      // Beyond the range of int, and numbers that would wrap into the range in 16 or 32 bits.
      {"2147483648\n4\n", 1, "4"},
      {"-2147483649\n4\n", 1, "4"},
      {"4294967297\n4\n", 1, "4"},
      {"65537\n4\n", 1, "4"},
      {"99999999999999999999999999\n4\n", 1, "4"},
  };
  for (const Case& c : cases) {
    const auto result = testing_support::run_process(testing_support::bin_path("r1"), {"invertir"},
                                                     std::string("2\n") + c.typed + "9\n");
    std::string messages;
    for (int i = 0; i < c.messages; ++i) messages += kAgain;
    EXPECT_EQ(result.out, two_data(messages, c.value)) << "typed: " << c.typed;
    EXPECT_EQ(result.exit_code, 0) << "typed: " << c.typed;
  }
}

TEST(ReadIntBetween, StopsAtTheEndOfInputInsteadOfAskingForEver) {
  expect_transcripts("r1", "invertir", {
      {"nothing at all", "", "\n Inversión del orden de los datos:\n\n¿Cuántos datos desea introducir (2-8)? \n", 1},
      {"only line ends and blanks", "\n \n\t\n",
       "\n Inversión del orden de los datos:\n\n¿Cuántos datos desea introducir (2-8)? \n", 1},
      {"a lone sign", "2\n-", kReadIntStart + kAgain + "\n", 1},
      {"in the rest of a line being dropped", "2\n12abc", kReadIntStart + "Dato número 2: \n", 1},
      {"after an answer out of range", "2\n900", kReadIntStart + kAgain + "\n", 1},
  });
}

TEST(ReadIntBetween, TakesTheLastNumberEvenWithoutALineEnd) {
  expect_transcripts("r1", "invertir", {
      {"last line without its line end", "2\n5\n9", two_data("", "5")},
  });
}
