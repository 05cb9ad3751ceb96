// ORDENA's parts: the five sorts, the comparison for the library's quicksort, the values' layout and the program.
#pragma once

#include <ctime>
#include <functional>

#include "examples/common/console_routines.hpp"

namespace examples::m3 {

inline constexpr int kValueCount = 200;

// 1 when the first real is greater, -1 when it is smaller, 0 otherwise.
int compare_reals(const void* a, const void* b);

// Each sorts a[0..n-1] ascending, in place.
void sort_selection(double* a, int n);
void sort_insertion(double* a, int n);
void sort_bubble(double* a, int n);
void sort_shell(double* a, int n);
void sort_quick(double* a, int n);

// Sets every element to k / 100 for a random k in 0..32767.
void fill_random(double* a, int n);

// Writes the values, 11 a line seven wide, then waits for Return.
void show_values(ConsoleRoutines& routines, const double* a, int n);
// Discards waiting keys, asks for Return and waits for it; other keys beep.
void wait_return(ConsoleRoutines& routines);

// The processor-time clock and its rate, in readings a second.
struct ProcessorClock {
  std::function<std::clock_t()> read = [] { return std::clock(); };
  double per_second = CLOCKS_PER_SEC;
};

// The program on a console: the menu, and sort after sort until F6.
int run_ordena(ConsoleRoutines& routines, const ProcessorClock& clock = {});

}  // namespace examples::m3
