// Replaying a lesson headless: the keys file, the display that writes each screen, the machine that runs nothing.
#include "player/run/replay.hpp"

#include <sstream>

#include "platform/system/printer.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/cp437.hpp"
#include "player/state/fault.hpp"

namespace player {

namespace {

// Plays a lesson from a list of keys and records as text what would have been on the screen.
// read_replay_keys turns the keys file into ReplayKeys, and set_up_replay queues them in the
// in-memory host with an observer that writes the screen, then the key taken. ReplayServices
// stands in for the machine, noting programs through its record instead of running them. A fatal
// report writes its screen and then leaves by exception.
struct KeyName {
  const char* name;
  platform::KeyCode code;
};

constexpr KeyName kKeyNames[] = {
    {"Return", platform::key::kReturn},       {"Enter", platform::key::kReturn},
    {"Esc", platform::key::kEsc},             {"Escape", platform::key::kEsc},
    {"Left", platform::key::kLeft},           {"Right", platform::key::kRight},
    {"Up", platform::key::kUp},               {"Down", platform::key::kDown},
    {"PgUp", platform::key::kPgUp},           {"PgDn", platform::key::kPgDn},
    {"CtrlPgUp", platform::key::kCtrlPgUp},   {"CtrlPgDn", platform::key::kCtrlPgDn},
    {"Home", platform::key::kHome},           {"End", platform::key::kEnd},
    {"Backspace", platform::key::kBackspace}, {"Tab", platform::key::kTab},
    {"Space", ' '},                           {"CtrlP", platform::key::kCtrlPrtSc},
    {"CtrlQ", platform::key::kCtrlQ},
    {"F1", platform::key::kF1},               {"F2", platform::key::kF2},
    {"F3", platform::key::kF3},               {"F4", platform::key::kF4},
    {"F5", platform::key::kF5},               {"F6", platform::key::kF6},
    {"F7", platform::key::kF7},               {"F8", platform::key::kF8},
    {"F9", platform::key::kF9},               {"F10", platform::key::kF10},
};

std::string trimmed(std::string_view s) {
  while (!s.empty() && ascii::is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && ascii::is_blank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

}  // namespace

bool read_replay_keys(std::string_view text, std::vector<ReplayKey>& keys, std::string& error) {
  std::istringstream lines{std::string(text)};
  int number = 0;
  for (std::string raw; std::getline(lines, raw);) {
    // Counted before blank and comment lines are skipped, so an error names the line as numbered
    // in the file.
    ++number;
    const std::string line = trimmed(raw);
    if (line.empty() || line.front() == '#') continue;
    ReplayKey key;
    key.written = line;
    // The size test keeps a lone quote from counting as both ends. Only blanks outside the quotes
    // were trimmed, so blanks inside are typed, and a quoted "#" is a key, not a comment.
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"') {
      // A quoted text becomes a single ReplayKey with one code per CP437 character. The cast to an
      // unsigned byte keeps characters above 127 from turning into negative codes.
      for (char c : cp437::from_utf8(line.substr(1, line.size() - 2)))
        key.codes.push_back(static_cast<std::uint8_t>(c));
    } else {
      for (const KeyName& k : kKeyNames)
        if (ascii::equal_ignoring_case(line, k.name)) key.codes.push_back(k.code);
    }
    // An empty pair of quotes also ends here, as it yields no codes. Keys read before the bad line
    // stay in the vector when false is returned.
    if (key.codes.empty()) {
      error = "línea " + std::to_string(number) + ": tecla desconocida «" + line +
              "» (nombres como Return, Left, Esc, F1, PgDn, o un texto entre comillas)";
      return false;
    }
    keys.push_back(std::move(key));
  }
  return true;
}

ReplayRecord::ReplayRecord(bool attributes, std::function<void(std::string_view)> out)
    : attributes_(attributes), out_(std::move(out)) {}

void ReplayRecord::write_line(std::string_view utf8_line) {
  out_(utf8_line);
  out_("\n");
}

void ReplayRecord::write_screen(const platform::Screen& screen) {
  const std::string snapshot = screen.snapshot();
  if (attributes_) {
    out_(snapshot);
    return;
  }
  // The snapshot's first 25 lines are the characters; the attributes follow.
  std::size_t end = 0;
  // Each turn leaves end just past a newline, so the final cut includes the last row's own. If the
  // snapshot has fewer lines, end stays npos and all of it is written.
  for (int row = 0; row < platform::Screen::kRows && end != std::string::npos; ++row) {
    end = snapshot.find('\n', end);
    if (end != std::string::npos) ++end;
  }
  out_(std::string_view(snapshot).substr(0, end));
}

// Waits that may time out (the keyboard polled, a flush) find no key, so that
// keys are never dropped before the prompt that is to read them; a wait without
// a limit shows the screen, then the key it takes.
void set_up_replay(platform::MemoryHost& host, std::vector<ReplayKey> keys, ReplayRecord& record) {
  host.set_key_release(platform::KeyRelease::kWaitsWithoutLimit);
  // Each key is moved out of the by-value list, in file order, with its written form kept for the
  // record.
  for (ReplayKey& key : keys) host.push_key(std::move(key));
  // The record is captured by reference, so it must outlive the host's use of this observer. When
  // next is null, the screen is written with no key line after it.
  host.set_key_wait_observer([&record](const platform::Screen& shown, const ReplayKey* next) {
    record.write_screen(shown);
    if (next != nullptr) record.write_line("=== " + next->written);
  });
}

// Whatever is printed during a replay is discarded.
std::unique_ptr<platform::Printer> ReplayServices::open_printer() { return platform::Printer::open("/dev/null"); }

void ReplayServices::program_not_run(std::string_view command) {
  record_.write_line("[ejecutaría: " + std::string(command) + "]");
}

// The screen is written before the throw, since nothing after it would run; PlayerExit carries the
// code 1 out of the player.
void ReplayServices::fatal_report_shown(const platform::Screen& screen) {
  record_.write_screen(screen);
  throw PlayerExit{1};
}

}  // namespace player
