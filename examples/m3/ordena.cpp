// ORDENA, a program of the example file M3: five sorting methods compared on 200 random reals.
#include "examples/m3/ordena.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "examples/common/linear.hpp"
#include "examples/common/number_input.hpp"
#include "examples/common/stdio.hpp"
#include "examples/common/text_input.hpp"
#include "examples/m3/programs.hpp"
#include "platform/text/cp437.hpp"

using namespace cp437::literals;

namespace examples::m3 {

namespace {

constexpr int kReturn = 13;
// The codes from F1 to F6 must be consecutive: the distance from kF1 is used as the index into
// kMethods.
constexpr int kF1 = 1059;
constexpr int kF6 = 1064;

// Whose moves a method's counts hold: the program's own, or none, when the
// library moves the elements.
enum class Moves { kCounted, kLibrary };

struct SortMethod {
  std::string_view name;  // in the menu
  std::string_view progress;
  SortRoutine sort;
  Moves moves;
};

// The order here is the order of the menu and fixes which key or number picks each method. A
// further row also needs kF6 and the "F1..F6" prompt changed, since neither is derived from the
// table.
constexpr std::array<SortMethod, 5> kMethods{{
    {"Ordenación por selección"_cp, "Ordenación por selección en curso..."_cp, sort_selection<double>, Moves::kCounted},
    {"Ordenación por inserción"_cp, "Ordenación por inserción en curso..."_cp, sort_insertion<double>, Moves::kCounted},
    {"Burbuja"_cp, "Ordenación por burbuja en curso..."_cp, sort_bubble<double>, Moves::kCounted},
    {"Shell"_cp, "Ordenación Shell en curso..."_cp, sort_shell<double>, Moves::kCounted},
    {"Quicksort"_cp, "Ordenación Quicksort en curso..."_cp, sort_quick, Moves::kLibrary},
}};
constexpr int kChoices = static_cast<int>(kMethods.size()) + 1;  // the last one leaves

// The library's quicksort takes no counter, so its comparison counts into this.
std::int64_t compare_reals_calls = 0;

constexpr std::string_view kTitle = "- Comparación entre técnicas de ordenación -"_cp;

// The menu: each choice named by its function key on the screen, by its number in
// linear mode; `line_end` ends each line.
std::string menu_text(std::string_view key_prefix, std::string_view line_end) {
  std::string text;
  for (int i = 1; i <= kChoices; ++i) {
    text += "  ";
    text += key_prefix;
    text += std::to_string(i);
    text += ") ";
    // Choices count from 1 and the table from 0; the last choice has no row, so it must not reach
    // the index.
    text += i < kChoices ? kMethods[static_cast<std::size_t>(i - 1)].name : "Salir";
    text += line_end;
  }
  return text;
}

std::string menu_text() {
  return "\r\n\n\n\n" + std::string(kTitle) + "\r\n\n" + menu_text("F", "\r\n") + "\nSeleccione F1..F6: ";
}

// What the sort did, in the lines the screen shows after its progress text.
std::string outcome_text(const SortMethod& method, const TimedSort& timed, std::string_view line_end) {
  // Seven decimals: the fastest methods take a few millionths of a second.
  char text[80];
  std::snprintf(text, sizeof text, "ejecutado en %.7f segundos.", timed.seconds_per_sort);
  std::string out = text;
  out += line_end;
  const auto comparisons = static_cast<long long>(timed.counts.comparisons);
  const auto moves = static_cast<long long>(timed.counts.moves);
  if (method.moves == Moves::kCounted)
    std::snprintf(text, sizeof text, "Comparaciones: %lld   Movimientos: %lld", comparisons, moves);
  else
    std::snprintf(text, sizeof text, "Comparaciones: %lld", comparisons);
  out += text;
  out += line_end;
  return out;
}

}  // namespace

// Comparing instead of subtracting keeps small differences: 0.25 converted to int would be 0 and
// pass for equal.
int compare_reals(const void* a, const void* b) {
  ++compare_reals_calls;
  const double x = *static_cast<const double*>(a), y = *static_cast<const double*>(b);
  if (x > y) return 1;
  if (x < y) return -1;
  return 0;
}

void sort_quick(double* a, int n, SortCounts& counts) {
  // The global counter is never reset, so this sort's share is the difference between its values
  // after and before. The moves are left untouched, which is why the method is marked kLibrary.
  const std::int64_t before = compare_reals_calls;
  std::qsort(a, static_cast<std::size_t>(n), sizeof(double), compare_reals);
  counts.comparisons += compare_reals_calls - before;
}

// Repeats the sort in batches of kSortsPerReading until at least min_seconds of clock time have
// passed, then divides by the number of sorts, since a single one may be too short to measure. The
// copying is part of the measured time. `work` must have room for n values and holds the sorted
// ones afterwards; `values` is only read.
TimedSort time_sort(SortRoutine sort, const double* values, double* work, int n, const ProcessorClock& clock,
                    double min_seconds) {
  TimedSort timed;
  const std::size_t bytes = sizeof(double) * static_cast<std::size_t>(n);
  // The difference in 64 bits: the clock counts microseconds, which overflow 32 bits
  // after 36 minutes of processor time.
  const auto start = static_cast<std::int64_t>(clock.read());
  std::int64_t ticks = 0;
  do {
    for (int k = 0; k < kSortsPerReading; ++k) {
      // Each sort starts from the same unsorted values; without the copy, the second would be
      // given sorted data. With n at 0 there is nothing to copy and the pointers are not used
      // here.
      if (n > 0) std::memcpy(work, values, bytes);
      // Cleared before each sort, so that the counts describe one sort and not the sum of the
      // batch.
      timed.counts = {};
      sort(work, n, timed.counts);
    }
    timed.sorts += kSortsPerReading;
    ticks = static_cast<std::int64_t>(clock.read()) - start;
  } while (static_cast<double>(ticks) < min_seconds * clock.per_second);
  // With a clock of 1000000 ticks a second, 500000 ticks over 1000 sorts give 0.0005 seconds for
  // each.
  timed.seconds_per_sort = static_cast<double>(ticks) / clock.per_second / static_cast<double>(timed.sorts);
  return timed;
}

// The remainder keeps the values within 0.00 to 327.67 even where rand() goes higher. At most six
// characters wide, they keep a space between them in a column of seven.
void fill_random(double* a, int n) {
  // The PC library's generator gives 0..32767.
  for (int i = 0; i < n; ++i) a[i] = (std::rand() % 32768) / 100.0;
}

void wait_return(ConsoleRoutines& routines) {
  // A Return typed ahead must not skip the pause.
  routines.flush_keyboard();
  routines.console().write("\r\nPulse Return para continuar: ");
  while (routines.read_key_code(1) != kReturn) routines.console().write("\a");
}

void show_values(ConsoleRoutines& routines, const double* a, int n) {
  DirectConsole& console = routines.console();
  char text[80];
  for (int i = 0; i < n; ++i) {
    std::snprintf(text, sizeof text, "%7.2f", a[i]);
    // Ten values leave the cursor short of column 72 and the eleventh takes it past, so a row
    // holds 11 values, 77 characters, and does not run over an 80-column line.
    if (console.cursor_column() > 72) console.write("\r\n");
    console.write(text);
  }
  console.write("\r\n");
  wait_return(routines);
}

int run_ordena(ConsoleRoutines& routines, const ProcessorClock& clock) {
  DirectConsole& console = routines.console();
  std::array<double, kValueCount> values{};
  std::array<double, kValueCount> sorted{};
  // Seeded once for the run; later rounds go on along the same sequence and so get fresh values.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  routines.set_cursor_visible(0);
  const std::string menu = menu_text();
  for (;;) {
    console.clear_screen();
    routines.flush_keyboard();
    console.write(menu);
    int key = routines.read_key_code(1);
    // Only codes from kF1 to kF6 leave this loop, which keeps the table index below in range once
    // F6 has been taken out.
    while (key < kF1 || key > kF6) {
      console.write("\a");
      key = routines.read_key_code(1);
    }
    if (key == kF6) break;
    // F3 is 1061, so the index is 2: Burbuja.
    const SortMethod& method = kMethods[static_cast<std::size_t>(key - kF1)];

    fill_random(values.data(), kValueCount);
    console.clear_screen();
    console.write("Extracción aleatoria de datos para ordenar:\r\n\n"_cp);
    show_values(routines, values.data(), kValueCount);

    console.clear_screen();
    console.write(method.progress);
    // The sort works on the copy in `sorted`, so the values shown to the user before are the very
    // ones measured.
    const TimedSort timed = time_sort(method.sort, values.data(), sorted.data(), kValueCount, clock, kTimedSeconds);
    console.write(outcome_text(method, timed, "\r\n"));
    show_values(routines, sorted.data(), kValueCount);
  }
  console.clear_screen();
  // The cursor was hidden before the menu loop; F6, the loop's only break, leads here.
  routines.set_cursor_visible(1);
  return 0;
}

namespace {

// The values as the screen shows them, 11 a line seven wide, then the question for Return.
void put_values_and_wait(const double* a, int n) {
  constexpr int kPerLine = 11;
  for (int i = 0; i < n; ++i) {
    putf("%7.2f", a[i]);
    // A row ends after its eleventh value or after the last of all: 200 values make 18 full rows
    // and one of two. The single condition avoids a blank line when the last value also fills its
    // row.
    if (i % kPerLine == kPerLine - 1 || i == n - 1) put("\n");
  }
  put("\nPulse Return para continuar: ");
  // Whatever is typed before Return is dropped; at the end of input the process ends here with
  // status 1.
  read_text_line();
}

}  // namespace

// The same rounds as run_ordena, on standard input and output: the menu takes a number instead of
// a function key, and nothing clears the screen or moves the cursor.
int run_ordena_linear(const ProcessorClock& clock) {
  std::array<double, kValueCount> values{};
  std::array<double, kValueCount> sorted{};
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  for (;;) {
    put("\n" + std::string(kTitle) + "\n\n" + menu_text("", "\n"));
    putf("\nSeleccione 1..%d: ", kChoices);
    // Other answers are asked for again inside the call, so only 1 to kChoices arrives here and
    // choice - 1 stays within the table once the last one has left the loop.
    const int choice = read_int_between(1, kChoices);
    if (choice == kChoices) break;
    const SortMethod& method = kMethods[static_cast<std::size_t>(choice - 1)];

    fill_random(values.data(), kValueCount);
    put("\nExtracción aleatoria de datos para ordenar:\n\n"_cp);
    put_values_and_wait(values.data(), kValueCount);

    put("\n");
    put(method.progress);
    // Output may be buffered; without the flush the progress text could appear only after the
    // sorting it announces.
    flush_output();
    const TimedSort timed = time_sort(method.sort, values.data(), sorted.data(), kValueCount, clock, kTimedSeconds);
    put(outcome_text(method, timed, "\n"));
    put("\n");
    put_values_and_wait(sorted.data(), kValueCount);
  }
  flush_output();
  return 0;
}

int ordena(int /*argc*/, char** /*argv*/) {
  if (linear_mode()) return run_ordena_linear();
  // Declared before the routines that refer to it, so it is destroyed after them.
  const std::unique_ptr<DirectConsole> console = open_terminal_console();
  ConsoleRoutines routines(*console);
  return run_ordena(routines);
}

}  // namespace examples::m3
