// The example programs in a locale whose character set is not UTF-8: what they write is in
// that set (Spanish letters without their marks, "?" for anything else it lacks), what is
// typed is read in it.
#include <gtest/gtest.h>

#include "support/latin1_locale.hpp"
#include "support/run_process.hpp"

using testing_support::bin_path;
using testing_support::run_process;

namespace {

testing_support::ProcessResult espejo(const std::vector<std::string>& environment, const std::string& input) {
  std::vector<std::string> args = environment;
  args.push_back(bin_path("r2"));
  args.push_back("espejo");
  return run_process("/usr/bin/env", args, input);
}

const std::string kAnswer = "\nYo creo, por el contrario, que ";

}  // namespace

TEST(ExamplesLocale, AsciiWritesSpanishWithoutItsMarks) {
  // The terminal still sends UTF-8: its characters are read all the same. The
  // opening mark is left out of the line; a character Spanish does not use is "?".
  const auto r = espejo({"LC_ALL=C"}, "¿Qué?\n");
  EXPECT_EQ(r.out, "\n Inversion de una frase:\n\nQue piensa? " + kAnswer + "?euQ.\n");
  EXPECT_EQ(espejo({"LC_ALL=C"}, "ÑÜ «ç»\n").out, "\n Inversion de una frase:\n\nQue piensa? " + kAnswer + "??? UN.\n");
  EXPECT_EQ(r.exit_code, 0);
}

TEST(ExamplesLocale, Latin1IsWrittenAndReadInItsOwnBytes) {
  const auto path = testing_support::latin1_locale_path();
  if (!path) GTEST_SKIP() << "no ISO-8859-1 locale could be made (localedef and the locales package)";
  const auto r = espejo({"LOCPATH=" + *path, std::string("LC_ALL=") + testing_support::kLatin1Locale},
                        "\xbfQu\xe9? \xf1\n");
  EXPECT_EQ(r.out, "\n Inversi\xf3n de una frase:\n\n\xbfQu\xe9 piensa? " + kAnswer + "\xf1 ?\xe9uQ\xbf.\n");
  EXPECT_EQ(r.exit_code, 0);
}
