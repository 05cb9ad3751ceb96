// HERON: the area and perimeter of a triangle from its three sides.
#include "support/transcript.hpp"

using testing_support::expect_transcripts;

namespace {

// Feeds sides to the heron program of r1 and compares what it writes and its exit status. Rows go
// to expect_transcripts as label, input, expected output and, for the failing runs, status 1; one
// test also runs the program directly to look for a single line. This string is the output up to
// the third prompt: typed answers are not echoed, so the prompts follow one another on one line.
const std::string kSides =
    "\n Calcula el área de un triángulo con la fórmula de Herón:\n\n"
    "Longitud del primer lado   : Longitud del segundo lado  : Longitud del tercer lado   : ";

}  // namespace

// With 3, 4, 5 the half perimeter is 6 and the area is sqrt(6*3*2*1) = 6.00. For 1, 1, 2 one
// factor is 0, so a flat triangle gives 0.00 and is not refused. The side 2.9 counts as 2, hence
// the perimeter 7.00.
TEST(Heron, WritesTheAreaAndThePerimeter) {
  expect_transcripts("r1", "heron", {
      {"a right triangle", "3\n4\n5\n",
       kSides + "\nArea del triángulo      : 6.00\nPerímetro del triángulo : 12.00\n"},
      {"a flat triangle", "1\n1\n2\n",
       kSides + "\nArea del triángulo      : 0.00\nPerímetro del triángulo : 4.00\n"},
      {"rounded to two decimals", "2\n2\n3\n",
       kSides + "\nArea del triángulo      : 1.98\nPerímetro del triángulo : 7.00\n"},
      {"the longest sides", "1000\n1000\n1000\n",
       kSides + "\nArea del triángulo      : 433012.70\nPerímetro del triángulo : 3000.00\n"},
      {"a side with decimals is read up to the point", "2.9\n2\n3\n",
       kSides + "\nArea del triángulo      : 1.98\nPerímetro del triángulo : 7.00\n"},
  });
}

// The side that is too long comes third, first and second in turn, so the answer may not depend on
// the order of entry.
TEST(Heron, SidesThatFormNoTriangleAreToldInWords) {
  for (const char* sides : {"1\n1\n3\n", "3\n1\n1\n", "1\n1000\n1\n"}) {
    const auto result = testing_support::run_process(testing_support::bin_path("r1"), {"heron"}, sides);
    EXPECT_NE(result.out.find("\nArea del triángulo      : no existe, esos lados no forman un triángulo\n"),
              std::string::npos) << sides;
    // Sides that form no triangle are a normal result, not a failure.
    EXPECT_EQ(result.exit_code, 0) << sides;
  }
  expect_transcripts("r1", "heron", {
      {"1, 1 and 3", "1\n1\n3\n",
       kSides + "\nArea del triángulo      : no existe, esos lados no forman un triángulo\n"
                "Perímetro del triángulo : 5.00\n"},
  });
}

// A refused number brings the message alone, without the prompt again. The messages fall between
// the first and second prompts, so kSides cannot be used here.
TEST(Heron, AcceptsTheWholeNumbersFrom1To1000) {
  expect_transcripts("r1", "heron", {
      {"0, 1001 and a negative side asked again", "0\n1001\n-3\n3\n4\n5\n",
       "\n Calcula el área de un triángulo con la fórmula de Herón:\n\n"
       "Longitud del primer lado   : "
       "Debe introducir un entero comprendido entre 1 y 1000: \a"
       "Debe introducir un entero comprendido entre 1 y 1000: \a"
       "Debe introducir un entero comprendido entre 1 y 1000: \a"
       "Longitud del segundo lado  : Longitud del tercer lado   : "
       "\nArea del triángulo      : 6.00\nPerímetro del triángulo : 12.00\n"},
  });
}

// When input runs out, a line end closes the pending prompt and no result follows.
TEST(Heron, EndOfInputEndsTheProgramWithStatus1) {
  expect_transcripts("r1", "heron", {
      {"before the first side", "",
       "\n Calcula el área de un triángulo con la fórmula de Herón:\n\nLongitud del primer lado   : \n", 1},
      {"before the third side", "3\n4\n",
       "\n Calcula el área de un triángulo con la fórmula de Herón:\n\n"
       "Longitud del primer lado   : Longitud del segundo lado  : Longitud del tercer lado   : \n", 1},
  });
}
