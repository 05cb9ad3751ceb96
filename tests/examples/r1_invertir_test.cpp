// INVERTIR: the data typed, listed in entry order and then reversed.
#include "support/transcript.hpp"

using testing_support::expect_transcripts;

namespace {

// Checks that the invertir program of r1 lists its data in entry order and then backwards, how it
// refuses a count, and how it stops when input runs out. The first number of an input is the
// count, and that many data should follow. Expected outputs start with these two strings, then the
// numbered data prompts on one line, then the two lists.
const std::string kInvertirTitle = "\n Inversión del orden de los datos:\n\n";
const std::string kInvertirCount = "¿Cuántos datos desea introducir (2-8)? ";

}  // namespace

// With n data, the one at place i moves to place n + 1 - i. For five data, 10 goes from place 1 to
// 5 and 30 stays at 3. The numbers before the parentheses count places, so they run upwards in
// both lists.
TEST(Invertir, ListsTheDataAndThenReversesThem) {
  expect_transcripts("r1", "invertir", {
      {"three data", "3\n1\n2\n3\n",
       kInvertirTitle + kInvertirCount + "\nDato número 1: Dato número 2: Dato número 3: "
       "\nHa introducido los datos en este orden:\n\n 1)  1\n 2)  2\n 3)  3\n"
       "\nPero los prefiero al contrario:\n\n 1)  3\n 2)  2\n 3)  1\n"},
      {"two data are exchanged", "2\n-800\n800\n",
       kInvertirTitle + kInvertirCount + "\nDato número 1: Dato número 2: "
       "\nHa introducido los datos en este orden:\n\n 1)  -800\n 2)  800\n"
       "\nPero los prefiero al contrario:\n\n 1)  800\n 2)  -800\n"},
      {"an odd count keeps the middle datum in place", "5\n10\n20\n30\n40\n50\n",
       kInvertirTitle + kInvertirCount + "\nDato número 1: Dato número 2: Dato número 3: Dato número 4: Dato número 5: "
       "\nHa introducido los datos en este orden:\n\n 1)  10\n 2)  20\n 3)  30\n 4)  40\n 5)  50\n"
       "\nPero los prefiero al contrario:\n\n 1)  50\n 2)  40\n 3)  30\n 4)  20\n 5)  10\n"},
      {"eight data, the most allowed", "8\n1\n2\n3\n4\n5\n6\n7\n8\n",
       kInvertirTitle + kInvertirCount + "\nDato número 1: Dato número 2: Dato número 3: Dato número 4: "
       "Dato número 5: Dato número 6: Dato número 7: Dato número 8: "
       "\nHa introducido los datos en este orden:\n\n"
       " 1)  1\n 2)  2\n 3)  3\n 4)  4\n 5)  5\n 6)  6\n 7)  7\n 8)  8\n"
       "\nPero los prefiero al contrario:\n\n"
       " 1)  8\n 2)  7\n 3)  6\n 4)  5\n 5)  4\n 6)  3\n 7)  2\n 8)  1\n"},
  });
}

// 1 and 9 lie just outside the range 2 to 8, and the 2 that follows is taken as the count. The two
// zeros are ordinary data, even when equal.
TEST(Invertir, AsksAgainForACountOutOfItsRange) {
  expect_transcripts("r1", "invertir", {
      {"1 and 9", "1\n9\n2\n0\n0\n",
       kInvertirTitle + kInvertirCount +
       "Debe introducir un entero comprendido entre 2 y 8: \a"
       "Debe introducir un entero comprendido entre 2 y 8: \a"
       "\nDato número 1: Dato número 2: "
       "\nHa introducido los datos en este orden:\n\n 1)  0\n 2)  0\n"
       "\nPero los prefiero al contrario:\n\n 1)  0\n 2)  0\n"},
  });
}

// With two of four data given, the third prompt is already written when input ends, and neither
// list appears.
TEST(Invertir, EndOfInputEndsTheProgramWithStatus1) {
  expect_transcripts("r1", "invertir", {
      {"before the count", "", kInvertirTitle + kInvertirCount + "\n", 1},
      {"among the data", "4\n1\n2\n",
       kInvertirTitle + kInvertirCount + "\nDato número 1: Dato número 2: Dato número 3: \n", 1},
  });
}
