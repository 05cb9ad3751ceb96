// DADOS: throws of two dice, counted by their sum; the throws are random, so the
// tests check the texts around them and what must hold for any throws.
#include <array>
#include <numeric>
#include <regex>
#include <vector>

#include "support/transcript.hpp"

using testing_support::expect_transcripts;

namespace {

const std::string kTitle = "\n Lanzamientos de dos dados de seis caras:\n\n";
const std::string kAsk = "¿Cuántas veces desea lanzar (0 para salir)? ";
const std::string kThrowing = "\nEjecuto los lanzamientos...\n\n";

using Counters = std::array<int, 13>;  // entries 2 to 12 used

// The counters of each round of a run, checking each line's layout and its marks.
std::vector<Counters> rounds_of(const std::string& out) {
  std::vector<Counters> rounds;
  EXPECT_EQ(out.substr(0, kTitle.size()), kTitle);
  std::size_t at = kTitle.size();
  const std::regex line(R"(([ \d]\d)\)  ( \d|\d{2,3})  (#*)\n)");
  while (out.compare(at, kAsk.size() + kThrowing.size(), kAsk + kThrowing) == 0) {
    at += kAsk.size() + kThrowing.size();
    Counters counters{};
    for (int sum = 2; sum <= 12; ++sum) {
      const std::size_t end = out.find('\n', at);
      std::smatch m;
      const std::string text = out.substr(at, end + 1 - at);
      if (!std::regex_match(text, m, line)) {
        ADD_FAILURE() << "not a counter line: " << text;
        return rounds;
      }
      EXPECT_EQ(std::stoi(m[1]), sum) << text;
      counters[static_cast<std::size_t>(sum)] = std::stoi(m[2]);
      EXPECT_EQ(m[3].length(), static_cast<std::size_t>(counters[static_cast<std::size_t>(sum)])) << text;
      at = end + 1;
    }
    EXPECT_EQ(out.substr(at, 1), "\n");
    at += 1;
    rounds.push_back(counters);
  }
  EXPECT_EQ(out.substr(at), kAsk) << "after the last round";
  return rounds;
}

int total(const Counters& c) { return std::accumulate(c.begin(), c.end(), 0); }

}  // namespace

TEST(Dados, ZeroEndsAndCountsOutOfRangeAreAskedAgain) {
  expect_transcripts("r1", "dados", {
      {"0 at once", "0\n", kTitle + kAsk},
      {"-1 and 301", "-1\n301\n0\n",
       kTitle + kAsk +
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
  expect_transcripts("r1", "dados", {{"before the first answer", "", kTitle + kAsk + "\n", 1}});
  const auto result = testing_support::run_process(testing_support::bin_path("r1"), {"dados"}, "5\n");
  EXPECT_EQ(result.exit_code, 1);
  ASSERT_GE(result.out.size(), 1u);
  EXPECT_EQ(result.out.back(), '\n');
  const auto rounds = rounds_of(result.out.substr(0, result.out.size() - 1));
  ASSERT_EQ(rounds.size(), 1u);
  EXPECT_EQ(total(rounds[0]), 5);
}
