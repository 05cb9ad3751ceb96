// DADOS: throws of two dice, counted by their sum; the throws are random, so the
// tests check the texts around them and what must hold for any throws.
#include <array>
#include <numeric>
#include <optional>
#include <vector>

#include "support/transcript.hpp"

using testing_support::expect_transcripts;

namespace {

const std::string kDadosTitle = "\n Lanzamientos de dos dados de seis caras:\n\n";
const std::string kDadosAsk = "¿Cuántas veces desea lanzar (0 para salir)? ";
const std::string kThrowing = "\nEjecuto los lanzamientos...\n\n";

using Counters = std::array<int, 13>;  // entries 2 to 12 used

// A counter line, "sum)  count  marks": the sum in two columns, the count in two
// (right-aligned) or three, as many marks as the count.
struct CounterLine {
  int sum = 0;
  int count = 0;
  std::size_t marks = 0;
};

std::optional<CounterLine> counter_line(const std::string& t) {
  auto digit = [&](std::size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
  if (!(digit(0) || (!t.empty() && t[0] == ' ')) || !digit(1) || t.compare(2, 3, ")  ") != 0) return std::nullopt;
  std::size_t count_end = 5;
  if (t.size() > 5 && t[5] == ' ') {
    if (!digit(6)) return std::nullopt;
    count_end = 7;
  } else {
    while (digit(count_end)) ++count_end;
    if (count_end - 5 < 2 || count_end - 5 > 3) return std::nullopt;
  }
  if (t.compare(count_end, 2, "  ") != 0) return std::nullopt;
  const std::size_t marks_end = t.find_first_not_of('#', count_end + 2);
  if (marks_end != t.size() - 1 || t.back() != '\n') return std::nullopt;
  return CounterLine{std::stoi(t.substr(0, 2)), std::stoi(t.substr(5, count_end - 5)), marks_end - count_end - 2};
}

// The counters of each round of a run, checking each line's layout and its marks.
std::vector<Counters> rounds_of(const std::string& out) {
  std::vector<Counters> rounds;
  EXPECT_EQ(out.substr(0, kDadosTitle.size()), kDadosTitle);
  std::size_t at = kDadosTitle.size();
  while (out.compare(at, kDadosAsk.size() + kThrowing.size(), kDadosAsk + kThrowing) == 0) {
    at += kDadosAsk.size() + kThrowing.size();
    Counters counters{};
    for (int sum = 2; sum <= 12; ++sum) {
      const std::size_t end = out.find('\n', at);
      const std::string text = out.substr(at, end + 1 - at);
      const std::optional<CounterLine> line = counter_line(text);
      if (!line) {
        ADD_FAILURE() << "not a counter line: " << text;
        return rounds;
      }
      EXPECT_EQ(line->sum, sum) << text;
      counters[static_cast<std::size_t>(sum)] = line->count;
      EXPECT_EQ(line->marks, static_cast<std::size_t>(line->count)) << text;
      at = end + 1;
    }
    EXPECT_EQ(out.substr(at, 1), "\n");
    at += 1;
    rounds.push_back(counters);
  }
  EXPECT_EQ(out.substr(at), kDadosAsk) << "after the last round";
  return rounds;
}

int total(const Counters& c) { return std::accumulate(c.begin(), c.end(), 0); }

}  // namespace

TEST(Dados, ZeroEndsAndCountsOutOfRangeAreAskedAgain) {
  expect_transcripts("r1", "dados", {
      {"0 at once", "0\n", kDadosTitle + kDadosAsk},
      {"-1 and 301", "-1\n301\n0\n",
       kDadosTitle + kDadosAsk +
       "Debe introducir un entero comprendido entre 0 y 300: \a"
       "Debe introducir un entero comprendido entre 0 y 300: \a"},
  });
}

TEST(Dados, OneThrowGivesOneCounterAtOneWithOneMark) {
  const auto result = testing_support::run_process(testing_support::bin_path("r1"), {"dados"}, "1\n0\n");
  EXPECT_EQ(result.exit_code, 0);
  const auto rounds = rounds_of(result.out);
  ASSERT_EQ(rounds.size(), 1u);
  EXPECT_EQ(std::count(rounds[0].begin(), rounds[0].end(), 1), 1);
  EXPECT_EQ(total(rounds[0]), 1);
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '#'), 1);
}

TEST(Dados, EachRoundCountsItsOwnThrowsFromZero) {
  const std::array<int, 4> throws{300, 1, 7, 300};
  const auto result =
      testing_support::run_process(testing_support::bin_path("r1"), {"dados"}, "300\n1\n7\n300\n0\n");
  EXPECT_EQ(result.exit_code, 0);
  const auto rounds = rounds_of(result.out);
  ASSERT_EQ(rounds.size(), throws.size());
  for (std::size_t i = 0; i < throws.size(); ++i) {
    EXPECT_EQ(total(rounds[i]), throws[i]) << "round " << i;
    EXPECT_EQ(rounds[i][0] + rounds[i][1], 0) << "round " << i;
  }
  // Two dice drawn apart give odd sums as well as even ones; in 300 throws
  // missing either kind would take odds of 1 in 2^300.
  int odd = 0;
  for (int sum = 3; sum <= 11; sum += 2) odd += rounds[0][static_cast<std::size_t>(sum)];
  EXPECT_GT(odd, 0);
  EXPECT_LT(odd, 300);
}

TEST(Dados, EndOfInputEndsTheProgramWithStatus1) {
  expect_transcripts("r1", "dados", {{"before the first answer", "", kDadosTitle + kDadosAsk + "\n", 1}});
  const auto result = testing_support::run_process(testing_support::bin_path("r1"), {"dados"}, "5\n");
  EXPECT_EQ(result.exit_code, 1);
  ASSERT_GE(result.out.size(), 1u);
  EXPECT_EQ(result.out.back(), '\n');
  const auto rounds = rounds_of(result.out.substr(0, result.out.size() - 1));
  ASSERT_EQ(rounds.size(), 1u);
  EXPECT_EQ(total(rounds[0]), 5);
}
