// ORDENA: the five sorts and compare_reals on fixed arrays, the values' layout, the menu and a whole cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "examples/common/console_routines.hpp"
#include "examples/m3/ordena.hpp"
#include "platform/screen/console.hpp"
#include "platform/terminal/host/memory_host.hpp"

namespace {

using examples::ConsoleRoutines;
using namespace examples::m3;
namespace key = platform::key;

// M3's console on the in-memory screen model, noting what the cursor was like
// at every write and every key wait, and the screen at every key wait.
class ModelConsole final : public examples::DirectConsole {
 public:
  platform::MemoryHost host;
  platform::Console console{host};
  std::vector<bool> cursor_at_writes;
  std::vector<bool> cursor_at_keys;
  std::vector<platform::Screen> screens_at_keys;

  void write(std::string_view text) override {
    cursor_at_writes.push_back(console.cursor_visible());
    console.write(text);
  }
  void clear_screen() override { console.clear_screen(); }
  int cursor_column() override { return console.col(); }
  void show_cursor(bool shown) override { console.set_cursor_visible(shown); }
  platform::KeyCode read_key() override {
    cursor_at_keys.push_back(console.cursor_visible());
    screens_at_keys.push_back(console.screen());
    return console.read_key();
  }
  bool key_waiting() override { return console.key_waiting(); }
  std::uint8_t attribute() override { return console.attr(); }

  // Keys typed one by one, 10 ms apart, after the program has looked for
  // keys typed ahead (which it discards).
  void type(const std::vector<platform::KeyCode>& keys) {
    for (platform::KeyCode k : keys) host.push_key(k, typed_ms += 10);
  }
  std::int64_t typed_ms = 0;

  std::string row(int r) const {
    std::string text = console.screen().row_text(r);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

std::string trimmed_row(const platform::Screen& screen, int r) {
  std::string text = screen.row_text(r);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The seven-wide fields of a screen's rows first..last, as numbers.
std::vector<double> values_on(const platform::Screen& screen, int first, int last) {
  std::vector<double> values;
  for (int r = first; r <= last; ++r) {
    const std::string text = trimmed_row(screen, r);
    EXPECT_EQ(text.size() % 7, 0u) << "row " << r << ": " << text;
    for (std::size_t i = 0; i + 7 <= text.size(); i += 7) values.push_back(std::stod(text.substr(i, 7)));
  }
  return values;
}

struct Method {
  const char* name;
  SortRoutine sort;
};
const Method kMethods[] = {
    {"selection", sort_selection<double>}, {"insertion", sort_insertion<double>}, {"bubble", sort_bubble<double>},
    {"shell", sort_shell<double>},         {"quick", sort_quick},
};

TEST(OrdenaSorts, EveryMethodSortsFixedArraysAscending) {
  std::vector<double> mixed;
  for (int i = 0; i < 200; ++i) mixed.push_back(((i * 7919) % 32768) / 100.0);
  const std::vector<std::vector<double>> arrays = {
      {},
      {42.0},
      {2.0, 1.0},
      {1.0, 2.0, 3.0, 4.0, 5.0},
      {5.0, 4.0, 3.0, 2.0, 1.0, 0.0},
      {3.5, -1.0, 3.5, 0.0, -0.0, 327.67, -1.0, 3.5},
      std::vector<double>(13, 7.25),
      mixed,
  };
  for (const Method& m : kMethods)
    for (const auto& input : arrays) {
      std::vector<double> a = input;
      a.push_back(-999.0);  // a guard past the end, never touched
      SortCounts counts;
      m.sort(a.data(), static_cast<int>(input.size()), counts);
      std::vector<double> expected = input;
      std::sort(expected.begin(), expected.end());
      expected.push_back(-999.0);
      EXPECT_EQ(a, expected) << m.name << " on " << input.size() << " values";
    }
}

// An element that lets a test watch a sort: its comparisons, its moves (every
// copy of an element, into the array or aside), and the distance between the
// places of an element copied within the array.
struct Probe {
  double value = 0;
  char id = '?';

  static inline std::int64_t comparisons = 0;
  static inline std::int64_t moves = 0;
  static inline const Probe* array = nullptr;
  static inline int size = 0;
  static inline std::vector<long> move_distances;

  Probe() = default;
  Probe(double v, char i) : value(v), id(i) {}
  Probe(const Probe& other) : value(other.value), id(other.id) { ++moves; }
  Probe& operator=(const Probe& other) {
    ++moves;
    const bool within = array && this >= array && this < array + size && &other >= array && &other < array + size;
    if (within) move_distances.push_back(static_cast<long>(this - &other));
    value = other.value;
    id = other.id;
    return *this;
  }
  friend bool operator<(const Probe& a, const Probe& b) {
    ++comparisons;
    return a.value < b.value;
  }
  friend bool operator>(const Probe& a, const Probe& b) {
    ++comparisons;
    return a.value > b.value;
  }

  static void watch(std::vector<Probe>& a) {
    comparisons = moves = 0;
    move_distances.clear();
    array = a.data();
    size = static_cast<int>(a.size());
  }
};

std::vector<Probe> probes(const std::vector<double>& values) {
  std::vector<Probe> a;
  for (double v : values) a.push_back({v, 'x'});
  return a;
}

std::string ids(const std::vector<Probe>& a) {
  std::string s;
  for (const Probe& p : a) s += p.id;
  return s;
}

std::vector<double> ascending(int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(i);
  return v;
}
std::vector<double> descending(int n) {
  std::vector<double> v = ascending(n);
  std::reverse(v.begin(), v.end());
  return v;
}
std::vector<double> drawn(int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(((i * 7919 + 13) % 32768) / 100.0);
  return v;
}

// The four sorts whose moves are the program's own, on the probe and on reals.
struct CountedMethod {
  const char* name;
  void (*on_probes)(Probe*, int, SortCounts&);
  SortRoutine on_reals;
};
const CountedMethod kCountedMethods[] = {
    {"selection", sort_selection<Probe>, sort_selection<double>},
    {"insertion", sort_insertion<Probe>, sort_insertion<double>},
    {"bubble", sort_bubble<Probe>, sort_bubble<double>},
    {"shell", sort_shell<Probe>, sort_shell<double>},
};

TEST(OrdenaCounts, TheCountsAreTheComparisonsAndCopiesTheSortMade) {
  for (const CountedMethod& m : kCountedMethods)
    for (const auto& input : {ascending(200), descending(200), drawn(200), std::vector<double>(9, 1.5), drawn(2)}) {
      std::vector<Probe> a = probes(input);
      Probe::watch(a);
      SortCounts counts;
      m.on_probes(a.data(), static_cast<int>(a.size()), counts);
      EXPECT_EQ(counts.comparisons, Probe::comparisons) << m.name << " on " << input.size();
      EXPECT_EQ(counts.moves, Probe::moves) << m.name << " on " << input.size();
      // And the same on reals, as the program sorts them.
      std::vector<double> reals = input;
      SortCounts real_counts;
      m.on_reals(reals.data(), static_cast<int>(reals.size()), real_counts);
      EXPECT_EQ(real_counts.comparisons, counts.comparisons) << m.name;
      EXPECT_EQ(real_counts.moves, counts.moves) << m.name;
    }
}

TEST(OrdenaCounts, KnownInputsGiveKnownCounts) {
  const std::int64_t n = 200;
  struct Row {
    const char* method;
    SortRoutine sort;
    std::vector<double> input;
    std::int64_t comparisons, moves;
  } rows[] = {
      // Selection compares every pair once and exchanges at every place, whatever the order.
      {"selection sorted", sort_selection<double>, ascending(200), n * (n - 1) / 2, 3 * n},
      {"selection reversed", sort_selection<double>, descending(200), n * (n - 1) / 2, 3 * n},
      {"selection drawn", sort_selection<double>, drawn(200), n * (n - 1) / 2, 3 * n},
      {"selection one", sort_selection<double>, {4.0}, 0, 3},
      // Insertion: one comparison per element when sorted; reversed, each goes to the front.
      {"insertion sorted", sort_insertion<double>, ascending(200), n - 1, 2 * (n - 1)},
      {"insertion reversed", sort_insertion<double>, descending(200), n * (n - 1) / 2, 2 * (n - 1) + n * (n - 1) / 2},
      {"insertion one", sort_insertion<double>, {4.0}, 0, 0},
      // Bubble: whole passes of n - 1 comparisons until one exchanges nothing.
      {"bubble sorted", sort_bubble<double>, ascending(200), n - 1, 0},
      {"bubble one pair", sort_bubble<double>, {2, 1, 3, 4, 5, 6}, 2 * 5, 3},
      {"bubble reversed", sort_bubble<double>, descending(200), n * (n - 1), 3 * n * (n - 1) / 2},
      // Shell on sorted values: one comparison and two moves for each i of each gap.
      {"shell sorted", sort_shell<double>, ascending(200), 5 * n - (121 + 40 + 13 + 4 + 1),
       2 * (5 * n - (121 + 40 + 13 + 4 + 1))},
      {"shell two", sort_shell<double>, {2, 1}, 1, 3},
  };
  for (const Row& row : rows) {
    std::vector<double> a = row.input;
    SortCounts counts;
    row.sort(a.data(), static_cast<int>(a.size()), counts);
    EXPECT_EQ(counts.comparisons, row.comparisons) << row.method;
    EXPECT_EQ(counts.moves, row.moves) << row.method;
  }
}

TEST(OrdenaCounts, QuicksortCountsEveryCallOfItsComparisonAndNothingElse) {
  for (const auto& input : {ascending(200), descending(200), drawn(200)}) {
    std::vector<double> a = input;
    SortCounts counts{7, 9};  // a sort adds to what is there
    sort_quick(a.data(), 200, counts);
    // Any comparison sort needs n - 1 comparisons; none needs more than every pair.
    EXPECT_GE(counts.comparisons - 7, 199);
    EXPECT_LE(counts.comparisons - 7, 200 * 199 / 2);
    EXPECT_EQ(counts.moves, 9);
    // The same values again: the same count, not one carried over.
    std::vector<double> b = input;
    SortCounts again;
    sort_quick(b.data(), 200, again);
    EXPECT_EQ(again.comparisons, counts.comparisons - 7);
  }
}

TEST(OrdenaSorts, SelectionExchangesAtEveryPlaceAndTakesTheFirstOfEqualValues) {
  std::vector<Probe> a = {{1, 'a'}, {1, 'b'}, {0, 'c'}, {2, 'd'}};
  Probe::watch(a);
  SortCounts counts;
  sort_selection(a.data(), 4, counts);
  EXPECT_EQ(Probe::moves, 4 * 3);  // places 1 and 3 exchange with themselves
  EXPECT_EQ(Probe::comparisons, 6);
  // c comes to the front by exchange with a; then b, the first of the equal ones, stays.
  EXPECT_EQ(ids(a), "cbad");
}

TEST(OrdenaSorts, ShellUsesTheGaps121_40_13_4_1For200Values) {
  std::vector<Probe> a = probes(descending(200));
  Probe::watch(a);
  SortCounts counts;
  sort_shell(a.data(), 200, counts);
  std::vector<long> gaps;
  for (long d : Probe::move_distances)
    if (gaps.empty() || gaps.back() != d) gaps.push_back(d);
  EXPECT_EQ(gaps, (std::vector<long>{121, 40, 13, 4, 1}));
  for (int i = 0; i < 200; ++i) EXPECT_EQ(a[static_cast<std::size_t>(i)].value, i);
}

TEST(OrdenaSorts, CompareRealsOrdersTwoReals) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    double a, b;
    int expected;
  } rows[] = {
      {1.0, 2.0, -1}, {2.0, 1.0, 1}, {2.5, 2.5, 0}, {-0.0, 0.0, 0}, {-327.67, 0.01, -1}, {nan, 1.0, 0}, {1.0, nan, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(compare_reals(&r.a, &r.b), r.expected) << r.a << " against " << r.b;
}

TEST(OrdenaValues, ElevenALineSevenWideThenTheReturnWait) {
  ModelConsole m;
  ConsoleRoutines routines(m);
  std::vector<double> values;
  for (int i = 0; i < 200; ++i) values.push_back(i * 1.5);
  values[0] = 5.5;     // below 10: three leading blanks
  values[1] = 327.67;  // 100 or more: one
  m.type({'x', key::kEsc, key::kF1, key::kReturn});
  show_values(routines, values.data(), 200);

  EXPECT_EQ(m.row(1).substr(0, 14), "   5.50 327.67");
  for (int r = 1; r <= 18; ++r) EXPECT_EQ(m.row(r).size(), 77u) << "row " << r;
  EXPECT_EQ(m.row(19), " 297.00 298.50");
  EXPECT_EQ(m.row(20), "");
  EXPECT_EQ(m.row(21), "Pulse Return para continuar:");
  EXPECT_EQ(m.host.bells(), 3);  // x, Esc and F1 before Return
  EXPECT_EQ(m.host.keys_left(), 0u);
}

TEST(OrdenaValues, AValueWritesAfterTheCursorOnlyWhileItStandsAtColumn72OrBefore) {
  // Starting at column 70, the first value still goes on the line; at 73 it goes below.
  for (const int start : {70, 72, 73}) {
    ModelConsole m;
    ConsoleRoutines routines(m);
    m.console.write(std::string(static_cast<std::size_t>(start - 1), '.'));
    m.type({key::kReturn});
    const double value = 1.0;
    show_values(routines, &value, 1);
    const bool same_line = start <= 72;
    EXPECT_EQ(m.row(1).size(), static_cast<std::size_t>(same_line ? start - 1 + 7 : start - 1)) << start;
    EXPECT_EQ(m.row(2), same_line ? "" : "   1.00") << start;
  }
}

TEST(OrdenaValues, WaitReturnDiscardsKeysTypedBeforeIt) {
  ModelConsole m;
  ConsoleRoutines routines(m);
  m.host.push_keys({key::kReturn, 'a'});  // already waiting
  m.host.push_key(key::kReturn, 10);      // typed at the prompt
  wait_return(routines);
  EXPECT_EQ(m.host.bells(), 0);
  EXPECT_EQ(m.host.keys_left(), 0u);
  EXPECT_EQ(m.row(2), "Pulse Return para continuar:");
}

// A processor clock that advances by step at every reading, counting them.
struct SteppingClock {
  std::int64_t start = 1000;
  std::int64_t step = 0;
  double per_second = 1e6;
  int readings = 0;

  ProcessorClock clock() {
    return {[this] { return static_cast<std::clock_t>(start + step * readings++); }, per_second};
  }
};

// A second at every reading: one reading after the first ten sorts, each shown
// as taking 0.1 s.
ProcessorClock fast_clock() {
  return {[n = std::int64_t{0}]() mutable { return static_cast<std::clock_t>(1000000 * n++); }, 1e6};
}

const char* const kMenu[] = {
    "",
    "",
    "",
    "",
    "- Comparación entre técnicas de ordenación -",
    "",
    "  F1) Ordenación por selección",
    "  F2) Ordenación por inserción",
    "  F3) Burbuja",
    "  F4) Shell",
    "  F5) Quicksort",
    "  F6) Salir",
    "",
    "Seleccione F1..F6:",
};

TEST(OrdenaMenu, ShowsTheMenuAndBeepsAtEveryKeyButF1ToF6) {
  ModelConsole m;
  ConsoleRoutines routines(m);
  m.type({key::kEsc, key::kReturn, 'a', '1', key::kF7, key::kF10, key::kUp, 0x8600 /* F12 */});
  EXPECT_THROW(run_ordena(routines), platform::NoMoreKeys);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(m.row(r), r <= 14 ? kMenu[r - 1] : "") << "row " << r;
  EXPECT_EQ(m.console.col(), 20);
  EXPECT_EQ(m.console.row(), 14);
  EXPECT_EQ(m.host.bells(), 8);
}

TEST(OrdenaMenu, F6AtTheFirstMenuEndsWithTheScreenClearedAndTheCursorShown) {
  ModelConsole m;
  ConsoleRoutines routines(m);
  m.type({key::kF6});
  EXPECT_EQ(run_ordena(routines), 0);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(m.row(r), "") << "row " << r;
  EXPECT_TRUE(m.console.cursor_visible());
  EXPECT_EQ(m.host.bells(), 0);
}

TEST(OrdenaMenu, TheCursorShowsOnlyWhileAKeyIsAwaited) {
  ModelConsole m;
  ConsoleRoutines routines(m);
  m.type({'x', key::kF2, key::kReturn, key::kReturn, key::kF6});
  EXPECT_EQ(run_ordena(routines, fast_clock()), 0);
  for (bool shown : m.cursor_at_writes) EXPECT_FALSE(shown);
  ASSERT_EQ(m.cursor_at_keys.size(), 5u);
  for (bool shown : m.cursor_at_keys) EXPECT_TRUE(shown);
}

TEST(OrdenaTiming, SortsUntilTheTimeHasPassedAndGivesTheTimeOfOneSort) {
  struct Row {
    std::int64_t start, step;
    double per_second;
    std::int64_t sorts;
    double seconds_per_sort;
  } rows[] = {
      {1000, 250000, 1e6, 10, 0.025},      // past 0.2 s at the first reading
      {1000, 50000, 1e6, 40, 0.005},       // exactly 0.2 s at the fourth
      {1000, 49999, 1e6, 50, 0.0049999},    // just short at the fourth: one reading more
      {0, 1, 1193182.0 / 65536.0, 40, 4 / (1193182.0 / 65536.0) / 40},  // PC timer ticks: 4 make 0.2 s
      // Readings past 32 bits, a 32-bit clock's wrap crossed: the difference stays whole.
      {(std::int64_t{1} << 31) - 100000, 100000, 1e6, 20, 0.01},
      {std::int64_t{1} << 40, 300000, 1e6, 10, 0.03},
  };
  for (const Row& row : rows) {
    SteppingClock stepping{row.start, row.step, row.per_second};
    const std::vector<double> values = drawn(200);
    std::vector<double> work(200);
    const TimedSort timed = time_sort(sort_shell<double>, values.data(), work.data(), 200, stepping.clock(), 0.2);
    EXPECT_EQ(timed.sorts, row.sorts) << row.step;
    EXPECT_EQ(stepping.readings, row.sorts / kSortsPerReading + 1) << row.step;
    EXPECT_NEAR(timed.seconds_per_sort, row.seconds_per_sort, 1e-12) << row.step;
  }
}

TEST(OrdenaTiming, EverySortSortsAFreshCopyAndTheCountsAreOneSorts) {
  const std::vector<double> values = drawn(200);
  for (const Method& m : kMethods) {
    SteppingClock stepping{0, 70000};  // three readings: 30 sorts
    std::vector<double> work(200, -1.0);
    const TimedSort timed = time_sort(m.sort, values.data(), work.data(), 200, stepping.clock(), 0.2);
    ASSERT_EQ(timed.sorts, 30) << m.name;
    std::vector<double> expected = values;
    SortCounts once;
    m.sort(expected.data(), 200, once);
    EXPECT_EQ(work, expected) << m.name;
    EXPECT_EQ(values, drawn(200)) << m.name << " left the values as drawn";
    EXPECT_EQ(timed.counts.comparisons, once.comparisons) << m.name;
    EXPECT_EQ(timed.counts.moves, once.moves) << m.name;
  }
}

TEST(OrdenaTiming, OnTheProcessorClockTheSortsStopOnceTheTimeHasPassed) {
  const std::vector<double> values = drawn(200);
  std::vector<double> work(200);
  const std::clock_t before = std::clock();
  const TimedSort timed = time_sort(sort_selection<double>, values.data(), work.data(), 200, {}, 0.02);
  const double spent = static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
  EXPECT_GE(spent, 0.02);
  EXPECT_LT(spent, 2.0);
  EXPECT_GE(timed.sorts, kSortsPerReading);
  EXPECT_EQ(timed.sorts % kSortsPerReading, 0);
  // One sort's time: the time spent shared among the sorts, not the whole of it.
  EXPECT_GT(timed.seconds_per_sort, 0.0);
  EXPECT_NEAR(timed.seconds_per_sort * static_cast<double>(timed.sorts), spent, 0.01);
  EXPECT_TRUE(std::is_sorted(work.begin(), work.end()));
}

TEST(OrdenaCycle, FillsShowsSortsAndShowsTheTimeAndTheSortedValues) {
  ModelConsole m;
  ConsoleRoutines routines(m);
  m.type({key::kF5, key::kReturn, 'x', key::kReturn, key::kF1, key::kReturn, key::kReturn, key::kF6});
  EXPECT_EQ(run_ordena(routines, fast_clock()), 0);
  // Key waits: menu, values, sorted values ('x' and Return), menu, values, sorted values, menu.
  ASSERT_EQ(m.screens_at_keys.size(), 8u);
  const platform::Screen& drawn = m.screens_at_keys[1];
  const platform::Screen& sorted = m.screens_at_keys[2];
  EXPECT_EQ(trimmed_row(drawn, 1), "Extracción aleatoria de datos para ordenar:");
  EXPECT_EQ(trimmed_row(drawn, 2), "");
  EXPECT_EQ(trimmed_row(drawn, 23), "Pulse Return para continuar:");
  EXPECT_EQ(trimmed_row(sorted, 1), "Ordenación Quicksort en curso...ejecutado en 0.1000000 segundos.");
  EXPECT_TRUE(trimmed_row(sorted, 2).starts_with("Comparaciones: ")) << trimmed_row(sorted, 2);
  EXPECT_EQ(trimmed_row(sorted, 22), "");
  EXPECT_EQ(trimmed_row(sorted, 23), "Pulse Return para continuar:");
  std::vector<double> before = values_on(drawn, 3, 21);
  const std::vector<double> after = values_on(sorted, 3, 21);
  ASSERT_EQ(before.size(), 200u);
  for (double v : before) {
    EXPECT_GE(v, 0.0);
    EXPECT_LE(v, 327.67);
  }
  std::sort(before.begin(), before.end());
  EXPECT_EQ(after, before);
  // Each cycle draws new values.
  EXPECT_NE(values_on(m.screens_at_keys[5], 3, 21), values_on(drawn, 3, 21));
  EXPECT_TRUE(trimmed_row(m.screens_at_keys[6], 1).starts_with("Ordenación por selección en curso...ejecutado en "))
      << trimmed_row(m.screens_at_keys[6], 1);
  EXPECT_EQ(m.host.bells(), 1);
}

TEST(OrdenaCycle, TheTimeLineGivesOneSortsTimeInSecondsWithSevenDecimals) {
  struct Row {
    std::int64_t step;
    double per_second;
    const char* shown;
  } rows[] = {
      {250000, 1e6, "0.0250000"},                   // 10 sorts in 0.25 s
      {50000, 1e6, "0.0050000"},                    // 40 sorts in 0.2 s
      {123457, 1e6, "0.0123457"},                   // 20 sorts in 0.246914 s
      {1, 1193182.0 / 65536.0, "0.0054925"},        // 4 ticks of the PC's timer for 40 sorts
      {12345678, 1e6, "1.2345678"},
  };
  for (const Row& row : rows) {
    ModelConsole m;
    ConsoleRoutines routines(m);
    m.type({key::kF4, key::kReturn});
    SteppingClock stepping{1000, row.step, row.per_second};
    EXPECT_THROW(run_ordena(routines, stepping.clock()), platform::NoMoreKeys);
    EXPECT_EQ(m.row(1), std::string("Ordenación Shell en curso...ejecutado en ") + row.shown + " segundos.")
        << row.step;
  }
}

TEST(OrdenaCycle, TheSecondRowCountsOneSortOfTheValuesShown) {
  const struct {
    platform::KeyCode key;
    SortRoutine sort;
    bool moves_shown;
  } rows[] = {
      {key::kF1, sort_selection<double>, true}, {key::kF2, sort_insertion<double>, true},
      {key::kF3, sort_bubble<double>, true},    {key::kF4, sort_shell<double>, true},
      {key::kF5, sort_quick, false},
  };
  for (const auto& row : rows) {
    ModelConsole m;
    ConsoleRoutines routines(m);
    m.type({row.key, key::kReturn});
    SteppingClock stepping{0, 70000};  // 30 sorts
    EXPECT_THROW(run_ordena(routines, stepping.clock()), platform::NoMoreKeys);
    std::vector<double> values = values_on(m.screens_at_keys[1], 3, 21);
    ASSERT_EQ(values.size(), 200u);
    SortCounts counts;
    row.sort(values.data(), 200, counts);
    const std::string expected =
        "Comparaciones: " + std::to_string(counts.comparisons) +
        (row.moves_shown ? "   Movimientos: " + std::to_string(counts.moves) : std::string());
    EXPECT_EQ(m.row(2), expected) << std::hex << row.key;
    EXPECT_EQ(values_on(m.console.screen(), 3, 21), values) << std::hex << row.key;
  }
}

TEST(ConsoleRoutines, KeyCodesAreTheCharacterOr1000PlusTheScanCode) {
  struct Row {
    platform::KeyCode key;
    int code;
  } rows[] = {
      {key::kF1, 1059}, {key::kF6, 1064}, {key::kReturn, 13}, {'a', 'a'}, {0x82 /* é */, 0x82},
      {key::kUp, 1072}, {0x0300 /* Ctrl-@ */, 1003}, {0x1E00 /* Alt-A */, 1030},
  };
  for (const Row& row : rows) {
    ModelConsole m;
    ConsoleRoutines routines(m);
    m.host.push_key(row.key);
    EXPECT_EQ(routines.read_key_code(0), row.code) << std::hex << row.key;
  }
}

TEST(ConsoleRoutines, CursorSwitchAndColours) {
  ModelConsole m;
  ConsoleRoutines routines(m);
  routines.set_cursor_visible(0);
  EXPECT_FALSE(m.console.cursor_visible());
  m.host.push_key('a');
  routines.read_key_code(1);  // shown while it waited, hidden after
  EXPECT_FALSE(m.console.cursor_visible());
  routines.set_cursor_visible(5);
  EXPECT_TRUE(m.console.cursor_visible());
  m.host.push_key('b');
  routines.read_key_code(1);  // hidden after, whatever it was before
  EXPECT_FALSE(m.console.cursor_visible());

  m.console.set_attr(0x9E);  // blink, blue background, yellow
  EXPECT_EQ(routines.text_foreground(), 0x8E);
  EXPECT_EQ(routines.text_background(), 1);
}

}  // namespace
