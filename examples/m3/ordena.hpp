// ORDENA's parts: the five sorts with their counts, the comparison for the library's
// quicksort, the timing of a sort, the values' layout and the program.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

#include "examples/common/console_routines.hpp"

namespace examples::m3 {

inline constexpr int kValueCount = 200;

// The work one sort did: comparisons of two elements, and moves, each copy of an
// element into the array or into the value held aside (an exchange is three).
struct SortCounts {
  std::int64_t comparisons = 0;
  std::int64_t moves = 0;
};

// 1 when the first real is greater, -1 when it is smaller, 0 otherwise. Every
// call is counted, so that the quicksort's comparisons can be reported.
int compare_reals(const void* a, const void* b);

// Each sorts a[0..n-1] ascending, in place, comparing with < and > only, and
// adds what it does to counts. They are written for any element type so that a
// test can watch what they do.

template <typename T>
bool counted_less(const T& a, const T& b, SortCounts& counts) {
  ++counts.comparisons;
  return a < b;
}

template <typename T>
bool counted_greater(const T& a, const T& b, SortCounts& counts) {
  ++counts.comparisons;
  return a > b;
}

template <typename T>
void counted_exchange(T& a, T& b, SortCounts& counts) {
  const T x = a;
  a = b;
  b = x;
  counts.moves += 3;
}

// Selection: the smallest of the rest (the first of equals) goes to place i,
// exchanged even when it already stands there.
template <typename T>
void sort_selection(T* a, int n, SortCounts& counts) {
  for (int i = 0; i < n; ++i) {
    int m = i;
    for (int j = i + 1; j < n; ++j)
      if (counted_less(a[j], a[m], counts)) m = j;
    counted_exchange(a[i], a[m], counts);
  }
}

template <typename T>
void sort_insertion(T* a, int n, SortCounts& counts) {
  for (int i = 1; i < n; ++i) {
    const T x = a[i];
    ++counts.moves;
    int j = i;
    while (j > 0 && counted_greater(a[j - 1], x, counts)) {
      a[j] = a[j - 1];
      ++counts.moves;
      --j;
    }
    a[j] = x;
    ++counts.moves;
  }
}

// Bubble: passes over the whole array until one makes no exchange.
template <typename T>
void sort_bubble(T* a, int n, SortCounts& counts) {
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (int i = 1; i < n; ++i)
      if (counted_less(a[i], a[i - 1], counts)) {
        counted_exchange(a[i - 1], a[i], counts);
        exchanged = true;
      }
  }
}

// Shell: insertion sorts with the gaps h = 3h + 1 from 1 while h < n, then
// divided by 3 down to 1 (121, 40, 13, 4, 1 for 200 elements).
template <typename T>
void sort_shell(T* a, int n, SortCounts& counts) {
  int h = 1;
  while (h < n) h = 3 * h + 1;
  while ((h /= 3) > 0)
    for (int i = h; i < n; ++i) {
      const T x = a[i];
      ++counts.moves;
      int j = i;
      while (j - h >= 0 && counted_greater(a[j - h], x, counts)) {
        a[j] = a[j - h];
        ++counts.moves;
        j -= h;
      }
      a[j] = x;
      ++counts.moves;
    }
}

// The library's quicksort with compare_reals; only its comparisons are counted,
// since the library moves the elements itself.
void sort_quick(double* a, int n, SortCounts& counts);

using SortRoutine = void (*)(double*, int, SortCounts&);

// The processor-time clock and its rate, in readings a second.
struct ProcessorClock {
  std::function<std::clock_t()> read = [] { return std::clock(); };
  double per_second = CLOCKS_PER_SEC;
};

// A sort of 200 values takes microseconds, far below the clock's resolution and
// the cost of reading it, so it is repeated on fresh copies of the same values
// for at least this much processor time.
inline constexpr double kTimedSeconds = 0.2;
// Sorts between two readings of the clock, whose reading costs about a microsecond.
inline constexpr int kSortsPerReading = 10;

struct TimedSort {
  double seconds_per_sort = 0;
  std::int64_t sorts = 0;
  SortCounts counts;  // of one sort
};

// Copies values to work and sorts work, again and again, reading the clock every
// kSortsPerReading sorts until at least min_seconds have passed; work ends sorted.
TimedSort time_sort(SortRoutine sort, const double* values, double* work, int n, const ProcessorClock& clock,
                    double min_seconds);

// Sets every element to k / 100 for a random k in 0..32767.
void fill_random(double* a, int n);

// Writes the values, 11 a line seven wide, then waits for Return.
void show_values(ConsoleRoutines& routines, const double* a, int n);
// Discards waiting keys, asks for Return and waits for it; other keys beep.
void wait_return(ConsoleRoutines& routines);

// The program on a console: the menu, and sort after sort until F6.
int run_ordena(ConsoleRoutines& routines, const ProcessorClock& clock = {});

// The program in linear mode, on standard input and output: the same screens as
// plain lines, the menu a numbered list answered with a number and Return.
int run_ordena_linear(const ProcessorClock& clock = {});

}  // namespace examples::m3
