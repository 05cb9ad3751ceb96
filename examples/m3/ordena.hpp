// ORDENA's parts: the five sorts, the comparison for the library's quicksort, the values' layout and the program.
#pragma once

#include <ctime>
#include <functional>
#include <utility>

#include "examples/common/console_routines.hpp"

namespace examples::m3 {

inline constexpr int kValueCount = 200;

// 1 when the first real is greater, -1 when it is smaller, 0 otherwise.
int compare_reals(const void* a, const void* b);

// Each sorts a[0..n-1] ascending, in place, comparing with < and > only. They
// are written for any element type so that a test can watch what they do.

// Selection: the smallest of the rest (the first of equals) goes to place i,
// exchanged even when it already stands there.
template <typename T>
void sort_selection(T* a, int n) {
  using std::swap;
  for (int i = 0; i < n; ++i) {
    int m = i;
    for (int j = i + 1; j < n; ++j)
      if (a[j] < a[m]) m = j;
    swap(a[i], a[m]);
  }
}

template <typename T>
void sort_insertion(T* a, int n) {
  for (int i = 1; i < n; ++i) {
    const T x = a[i];
    int j = i;
    while (j > 0 && a[j - 1] > x) {
      a[j] = a[j - 1];
      --j;
    }
    a[j] = x;
  }
}

// Bubble: passes over the whole array until one makes no exchange.
template <typename T>
void sort_bubble(T* a, int n) {
  using std::swap;
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (int i = 1; i < n; ++i)
      if (a[i] < a[i - 1]) {
        swap(a[i - 1], a[i]);
        exchanged = true;
      }
  }
}

// Shell: insertion sorts with the gaps h = 3h + 1 from 1 while h < n, then
// divided by 3 down to 1 (121, 40, 13, 4, 1 for 200 elements).
template <typename T>
void sort_shell(T* a, int n) {
  int h = 1;
  while (h < n) h = 3 * h + 1;
  while ((h /= 3) > 0)
    for (int i = h; i < n; ++i) {
      const T x = a[i];
      int j = i;
      while (j - h >= 0 && a[j - h] > x) {
        a[j] = a[j - h];
        j -= h;
      }
      a[j] = x;
    }
}

// The library's quicksort with compare_reals.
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
