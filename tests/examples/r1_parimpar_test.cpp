// PARIMPAR: the numbers typed, split into even and odd in entry order.
#include "support/transcript.hpp"

using testing_support::expect_transcripts;

namespace {

// Checks that the parimpar program of r1 parts the numbers into an even and an odd list, keeping
// entry order in both. An input holds the count and then the numbers; the output is the title, the
// count question, the numbered prompts on one line and the two lists, even first. Other tests
// cover refused answers and input that ends early.
const std::string kParimparTitle = "\n Subdivisión de los números en pares e impares:\n\n";
const std::string kParimparCount = "¿Cuántos números desea introducir (1-10)? ";

}  // namespace

// 0 counts as even, and the comma stands only between numbers. A list without numbers is still
// announced and says "Ninguno.", as the rows with only odd or only even numbers show.
TEST(Parimpar, SplitsTheNumbersIntoEvenAndOdd) {
  expect_transcripts("r1", "parimpar", {
      {"mixed, in entry order", "3\n4\n7\n0\n",
       kParimparTitle + kParimparCount + "\nNúmero 1: Número 2: Número 3: "
       "\nHa introducido los siguientes números pares:\n\n 4, 0\n"
       "\nHa introducido los siguientes números impares:\n\n 7\n"},
      {"only odd numbers", "2\n1\n3275\n",
       kParimparTitle + kParimparCount + "\nNúmero 1: Número 2: "
       "\nHa introducido los siguientes números pares:\n\n Ninguno.\n"
       "\nHa introducido los siguientes números impares:\n\n 1, 3275\n"},
      {"one even number, the largest allowed", "1\n3276\n",
       kParimparTitle + kParimparCount + "\nNúmero 1: "
       "\nHa introducido los siguientes números pares:\n\n 3276\n"
       "\nHa introducido los siguientes números impares:\n\n Ninguno.\n"},
      {"ten numbers, the most allowed", "10\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n",
       kParimparTitle + kParimparCount + "\nNúmero 1: Número 2: Número 3: Número 4: Número 5: "
       "Número 6: Número 7: Número 8: Número 9: Número 10: "
       "\nHa introducido los siguientes números pares:\n\n 2, 4, 6, 8, 10\n"
       "\nHa introducido los siguientes números impares:\n\n 1, 3, 5, 7, 9\n"},
  });
}

// Refused answers use up no place: after -1 and 3277 the 8 is still number 1, and no second prompt
// appears.
TEST(Parimpar, AsksAgainForACountOrANumberOutOfItsRange) {
  expect_transcripts("r1", "parimpar", {
      {"count 0 and 11, numbers -1 and 3277", "0\n11\n1\n-1\n3277\n8\n",
       kParimparTitle + kParimparCount +
       "Debe introducir un entero comprendido entre 1 y 10: \a"
       "Debe introducir un entero comprendido entre 1 y 10: \a"
       "\nNúmero 1: "
       "Debe introducir un entero comprendido entre 0 y 3276: \a"
       "Debe introducir un entero comprendido entre 0 y 3276: \a"
       "\nHa introducido los siguientes números pares:\n\n 8\n"
       "\nHa introducido los siguientes números impares:\n\n Ninguno.\n"},
  });
}

// In the last row 5 is taken, then "xyz" is refused with its message before the end of input is
// noticed, so the line end and status 1 come after that message.
TEST(Parimpar, EndOfInputEndsTheProgramWithStatus1) {
  expect_transcripts("r1", "parimpar", {
      {"before the count", "", kParimparTitle + kParimparCount + "\n", 1},
      {"among the numbers", "3\n4\n", kParimparTitle + kParimparCount + "\nNúmero 1: Número 2: \n", 1},
      {"after a wrong answer with no line end", "2\n5\nxyz",
       kParimparTitle + kParimparCount +
           "\nNúmero 1: Número 2: Debe introducir un entero comprendido entre 0 y 3276: \a\n", 1},
  });
}
