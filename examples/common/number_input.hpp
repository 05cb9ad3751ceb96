// Validated reading of whole numbers from standard input, in the manner of scanf's "%d".
#pragma once

#include <optional>

namespace examples {

// Reads one integer as "%d" does (white space and line ends skipped, an optional sign,
// digits up to the first character that cannot continue the number), then drops the
// rest of the line. Empty when the line held no number. A value beyond the range of int
// comes back beyond it, never wrapped, so that every range check rejects it.
// End of input before a number: examples::end_of_input().
std::optional<long long> read_int_line();

// An integer from lower to upper, both included. Every other answer is met with
// "Debe introducir un entero comprendido entre ... y ...: " and the bell, and a new read.
int read_int_between(int lower, int upper);

// The range message of read_int_between, with the two limits shown.
void say_int_range(int lower, int upper);

}  // namespace examples
