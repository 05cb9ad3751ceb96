// The manual pages tizamar(1) and tizamar-lec(5): they render with man without a warning, and name what they document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/commands/command_table.hpp"
#include "support/run_process.hpp"

using testing_support::run_process;

namespace {

const std::string kDoc = std::string(TIZAMAR_SOURCE_DIR) + "/doc/";

// The page as man shows it (80 columns, UTF-8), or its warnings.
std::string man(const std::string& page, bool warnings) {
  // The shell applies redirections left to right: stderr is first pointed at the captured stdout,
  // then stdout is discarded, so only warnings come back. The reverse order would discard both.
  const std::string redirect = warnings ? "2>&1 >/dev/null" : "2>/dev/null";
  // The path follows the `-c` script as an argument and arrives as `$0`, so the shell never parses
  // it as script text.
  const auto r = run_process("/bin/sh", {"-c",
                                         "MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -P cat -l \"$0\" " + redirect,
                                         kDoc + page},
                             "");
  EXPECT_EQ(r.exit_code, 0) << page;
  return r.out;
}

}  // namespace

TEST(ManPages, RenderWithoutWarnings) {
  for (const char* page : {"tizamar.1", "tizamar-lec.5"}) {
    SCOPED_TRACE(page);
    EXPECT_EQ(man(page, true), "");
    const std::string shown = man(page, false);
    // An empty rendering would pass the escape check below; finding this heading proves that text
    // was shown.
    EXPECT_NE(shown.find("NOMBRE"), std::string::npos);
    EXPECT_EQ(shown.find("\\f"), std::string::npos) << "a font escape shown as it stands";
  }
}

TEST(ManPages, ThePlayersPageDocumentsItsOptionsEnvironmentAndExitStatuses) {
  const std::string shown = man("tizamar.1", false);
  for (const char* item : {"--check", "--from", "--replay", "--attributes", "--help", "--version", "TIZAMAR_LPT1",
                           "TIZAMAR_GRAPHICS", "NO_COLOR", "TIZAMAR_WORKSPACE", "TIZAMAR_LESSON_DIR", "TIZAMAR_DEPTH", "ESTADO DE SALIDA",
                           "TECLAS"}) {
    // The search runs over wrapped text, so an item split across two lines counts as absent.
    EXPECT_NE(shown.find(item), std::string::npos) << item;
  }
}

TEST(ManPages, TheLessonFormatPageHasAnEntryForEveryCommandLetter) {
  const std::string page = man("tizamar-lec.5", false);
  const std::size_t from = page.find("\nINSTRUCCIONES\n");
  ASSERT_NE(from, std::string::npos);
  // If the closing heading is not found, the count is still huge and `substr` stops at the end of
  // the page.
  const std::string shown = page.substr(from, page.find("\nMARCADO\n") - from);
  // The entries' tags stand at the page's indent, forms of one entry apart by ", ".
  std::string starts;
  std::size_t at = 0;
  for (std::size_t nl; (nl = shown.find('\n', at)) != std::string::npos; at = nl + 1) {
    const std::string line = shown.substr(at, nl - at);
    if (!line.starts_with("       ") || line.size() < 8 || line[7] == ' ') continue;
    // For "k, m" after the indent, `piece` is 7 and adds k; the separator is found at 8, skipped
    // to 10, and m is added.
    for (std::size_t piece = 7; piece != std::string::npos; piece = line.find(", ", piece)) {
      if (line.compare(piece, 2, ", ") == 0) piece += 2;
      starts += line[piece];
      if (piece + 1 >= line.size()) break;
    }
  }
  for (int c = 1; c < 256; ++c) {
    const char letter = static_cast<char>(c);
    // The apostrophe and @ are exempt, so a missing entry for either goes unreported.
    if (player::find_command(letter) == nullptr || letter == '\'' || letter == '@') continue;
    EXPECT_NE(starts.find(letter), std::string::npos) << "no entry for " << letter;
  }
}
