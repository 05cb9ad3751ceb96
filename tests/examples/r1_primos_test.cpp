// PRIMOS: the primes between two numbers, from a sieve made once per run.
#include "support/transcript.hpp"

using testing_support::expect_transcripts;

namespace {

// Runs the primos program of r1 with pairs of limits and checks the lists it writes. The heading
// appears once, then the program repeats its two questions and a list until the second number is
// not greater than the first.
const std::string kPrimosStart =
    "\n Números primos mediante criba de Eratóstenes:\n\nun poco de paciencia...\n\n";
// Holds both questions, so it fits only where the first answer is accepted at once.
const std::string kPrimosAsk =
    "Muestra los números primos a partir de   : Hasta (igual que el anterior para salir) : ";

}  // namespace

// 5 and 5, 13 and 7, and 100 and 3 all end the run with status 0. A range without primes, such as
// 24 to 28, still writes the line ends around its empty list.
TEST(Primos, ListsThePrimesBetweenTheTwoNumbersUntilTheSecondIsNotGreater) {
  expect_transcripts("r1", "primos", {
      {"2 to 30 on one line", "2\n30\n5\n5\n",
       kPrimosStart + kPrimosAsk + "\n2, 3, 5, 7, 11, 13, 17, 19, 23, 29\n\n" + kPrimosAsk},
      {"both limits included", "7\n13\n13\n7\n",
       kPrimosStart + kPrimosAsk + "\n7, 11, 13\n\n" + kPrimosAsk},
      {"ranges without a prime, then the whole table", "24\n28\n9990\n9999\n9998\n9999\n9999\n9999\n",
       kPrimosStart + kPrimosAsk + "\n\n\n" + kPrimosAsk + "\n\n\n" + kPrimosAsk + "\n\n\n" + kPrimosAsk},
      {"a second number below the first ends at once", "100\n3\n", kPrimosStart + kPrimosAsk},
  });
}

// The length is tested after a number is written. Up to 67 the first line has exactly 70
// characters, so 71 still joins it and makes 74; then 73 opens the next line, with no comma left
// at the break.
TEST(Primos, StartsANewLineOnceALinePasses70Characters) {
  expect_transcripts("r1", "primos", {
      {"2 to 200", "2\n200\n2\n2\n",
       kPrimosStart + kPrimosAsk + "\n"
       "2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71\n"
       "73, 79, 83, 89, 97, 101, 103, 107, 109, 113, 127, 131, 137, 139, 149, 151\n"
       "157, 163, 167, 173, 179, 181, 191, 193, 197, 199\n\n" + kPrimosAsk},
      {"four-digit primes", "9800\n9999\n2\n2\n",
       kPrimosStart + kPrimosAsk + "\n"
       "9803, 9811, 9817, 9829, 9833, 9839, 9851, 9857, 9859, 9871, 9883, 9887, 9901\n"
       "9907, 9923, 9929, 9931, 9941, 9949, 9967, 9973\n\n" + kPrimosAsk},
  });
}

TEST(Primos, AsksAgainForANumberOutsideTheTable) {
  const std::string again = "Debe introducir un entero comprendido entre 2 y 9999: \a";
  expect_transcripts("r1", "primos", {
      {"1 and 10000", "1\n10000\n2\n10000\n3\n3\n2\n",
       kPrimosStart + "Muestra los números primos a partir de   : " + again + again +
       "Hasta (igual que el anterior para salir) : " + again + "\n2, 3\n\n" + kPrimosAsk},
  });
}

// A list already written does not make the end of input a normal exit: only a closing pair gives
// status 0.
TEST(Primos, EndOfInputEndsTheProgramWithStatus1) {
  expect_transcripts("r1", "primos", {
      {"before the first number", "", kPrimosStart + "Muestra los números primos a partir de   : \n", 1},
      {"before the last number", "2\n", kPrimosStart + kPrimosAsk + "\n", 1},
      {"after a list", "2\n10\n",
       kPrimosStart + kPrimosAsk + "\n2, 3, 5, 7\n\n" + "Muestra los números primos a partir de   : \n", 1},
  });
}
