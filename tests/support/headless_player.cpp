// The headless player fixture: temporary lesson files, runs that end in an exit or a key wait, goldens.
#include "support/headless_player.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/system/files.hpp"
#include "platform/system/environment.hpp"
#include "platform/text/cp437.hpp"
#include "player/state/lesson.hpp"
#include "player/screen/main_screen.hpp"
#include "player/screen/title.hpp"
#include "player/screen/primitives.hpp"
#include "player/run/interpreter.hpp"
#include "player/run/load_lesson.hpp"
#include "player/run/startup.hpp"

namespace testing_support {

// Drives a player through a lesson without a terminal and reports how the run ended, then reads
// back what the screen showed. Loading and running both go through attempt, which turns the
// exceptions that end a run into a RunResult; play joins the two and runs only a lesson that
// loaded. Keys have to be queued before the run, each with an arrival time kept in last_key_ms_,
// because a wait with none left ends it. Screen text is CP437 inside and is converted to UTF-8 for
// comparing, also against golden files.
std::ostream& operator<<(std::ostream& out, const RunResult& r) {
  switch (r.end) {
    case RunEnd::kExit: return out << "exit " << r.exit_code;
    case RunEnd::kWaitingForKey: return out << "waiting for a key";
    case RunEnd::kStepLimit: return out << "step limit";
  }
  return out;
}

// Only 'b' makes host and scheme monochrome; any other letter counts as colour here and differs
// just in the letter handed on.
HeadlessPlayer::HeadlessPlayer(char mode_letter) {
  host.set_colour(mode_letter != 'b');
  player.scheme.mode_letter = mode_letter;
  player.scheme.mono = mode_letter == 'b';
  ::player::set_up_console(player);
  ::player::set_up_main_screen(player, mode_letter);
}

RunResult HeadlessPlayer::load(std::string_view lesson_bytes) {
  const std::string path = dir.write("LECCION.LEC", lesson_bytes);
  RunResult r = attempt([&] { ::player::load_lesson(player, path); });
  return r.exit_code == -1 && r.end == RunEnd::kExit ? RunResult{RunEnd::kExit, -1} : r;
}

RunResult HeadlessPlayer::run() {
  return attempt([&] {
    // A normal return means the script ended, so leave_player follows; the PlayerExit it throws is
    // what gives the result its exit code 0.
    run_lines();
    ::player::leave_player(player, 0);
  });
}

void HeadlessPlayer::run_lines() {
  for (;;) {
    // With max_lines 5 this throws once steps is 4, before the fifth line starts. Steps are not
    // reset between runs, so a second run on the same player has only the remainder.
    if (max_lines != 0 && player.steps + 1 >= max_lines) throw LineLimitReached{};
    if (!::player::run_line(player)) return;
  }
}

RunResult HeadlessPlayer::play(std::string_view lesson_bytes) {
  const RunResult loaded = load(lesson_bytes);
  // Exit code -1 together with kExit means that no exit happened, so the lesson loaded; any other
  // result already ended the run.
  if (loaded.end != RunEnd::kExit || loaded.exit_code != -1) return loaded;
  return run();
}

// The key shares the time of the one before it, so keys pressed after press_later arrive together
// with that later key.
void HeadlessPlayer::press(platform::KeyCode key) { host.push_key(key, last_key_ms_); }

void HeadlessPlayer::press(std::initializer_list<platform::KeyCode> keys) {
  for (platform::KeyCode k : keys) press(k);
}

void HeadlessPlayer::type(std::string_view utf8_text) {
  // Without the cast, a character above 127 would be a negative key code where char is signed: é
  // is 130 in CP437, not -126.
  for (char c : cp437::from_utf8(utf8_text)) press(static_cast<std::uint8_t>(c));
}

void HeadlessPlayer::press_later(platform::KeyCode key) {
  // Counting from the later of the last key and the clock keeps the key in the future: with the
  // last key at 3,600,000 and the clock at 5,000,000 it arrives at 8,600,000.
  last_key_ms_ = std::max(last_key_ms_, host.instant_clock().now_ms()) + 3'600'000;
  press(key);
}

namespace {
std::string row_slice(const platform::Screen& s, int col, int row, int length) {
  std::string bytes;
  // A slice that runs past the right edge is cut short, not wrapped or padded.
  for (int c = col; c < col + length && c <= platform::Screen::kCols; ++c) bytes += static_cast<char>(s.at(c, row).ch);
  return cp437::to_utf8(bytes);
}
}  // namespace

std::string HeadlessPlayer::text(int col, int row, int length) { return row_slice(console.screen(), col, row, length); }

std::string HeadlessPlayer::waited_text(int col, int row, int length) {
  return row_slice(host.screen_at_last_wait(), col, row, length);
}

namespace {
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
}  // namespace

std::string HeadlessPlayer::error_message() { return trimmed(waited_text(3, 13, 75)); }
std::string HeadlessPlayer::error_line() { return trimmed(waited_text(3, 14, 75)); }
std::string HeadlessPlayer::status_line() { return trimmed(waited_text(3, 24, 76)); }

std::string HeadlessPlayer::answer() { return cp437::to_utf8(player.win().answer); }

std::string utf8(std::string_view cp437_text) { return cp437::to_utf8(cp437_text); }

::testing::AssertionResult MatchesGolden(const platform::Screen& screen, const std::string& name) {
  const std::filesystem::path file = std::filesystem::path(TIZAMAR_SOURCE_DIR) / "tests/player/golden" / (name + ".txt");
  const std::string actual = screen.snapshot();
  const char* update = std::getenv("TIZAMAR_UPDATE_GOLDENS");
  // Only the exact value 1 rewrites the file, and then nothing is compared.
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << actual;
    return ::testing::AssertionSuccess() << "rewrote " << file;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << "no golden screen " << file << " (TIZAMAR_UPDATE_GOLDENS=1 writes it)";
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string expected = buffer.str();
  if (expected == actual) return ::testing::AssertionSuccess();

  // Lines 1-25 are characters (UTF-8), 26-50 attributes (two hex digits a cell).
  auto lines = [](const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    for (std::string line; std::getline(ss, line);) out.push_back(line);
    // A short file gets empty lines, so the row indexes below stay in range.
    out.resize(50);
    return out;
  };
  auto glyphs = [](const std::string& line) {
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < line.size();) {
      const std::size_t start = i;
      // Moves i past one whole character, so that cells are compared by column and not by byte.
      cp437::next_utf8(line, i);
      cells.push_back(line.substr(start, i - start));
    }
    cells.resize(80);
    return cells;
  };
  const auto e = lines(expected);
  const auto a = lines(actual);
  // The texts already differ, so this fails even if no cell does, as with an extra line at the
  // end.
  auto failure = ::testing::AssertionFailure();
  failure << "screen differs from golden " << name << ":\n";
  int shown = 0;
  for (int row = 0; row < 25; ++row) {
    const auto ec = glyphs(e[static_cast<std::size_t>(row)]);
    const auto ac = glyphs(a[static_cast<std::size_t>(row)]);
    const std::string& ea = e[static_cast<std::size_t>(row + 25)];
    const std::string& aa = a[static_cast<std::size_t>(row + 25)];
    for (int col = 0; col < 80; ++col) {
      const auto ci = static_cast<std::size_t>(col);
      const std::string ex_attr = ea.size() >= ci * 2 + 2 ? ea.substr(ci * 2, 2) : "??";
      const std::string ac_attr = aa.size() >= ci * 2 + 2 ? aa.substr(ci * 2, 2) : "??";
      if (ec[ci] != ac[ci] || ex_attr != ac_attr) {
        // Every difference is counted but 40 are listed: 45 end with "5 more cells".
        if (shown++ < 40)
          failure << "  (" << col + 1 << "," << row + 1 << "): expected '" << ec[ci] << "' " << ex_attr << ", got '"
                  << ac[ci] << "' " << ac_attr << "\n";
      }
    }
  }
  if (shown > 40) failure << "  ... and " << shown - 40 << " more cells\n";
  failure << "actual screen:\n" << actual;
  return failure;
}

}  // namespace testing_support
