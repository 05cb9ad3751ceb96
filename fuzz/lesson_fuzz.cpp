// Fuzz target: a lesson file and the keys typed at it, played on the headless console.
// The input is the lesson's bytes, then the keys: the last byte gives how many of the
// bytes before it are keys (its low six bits) and the display kind (its top two).
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/screen/console.hpp"
#include "platform/terminal/keycode.hpp"
#include "player/interaction/errors.hpp"
#include "player/run/interpreter.hpp"
#include "player/run/load_lesson.hpp"
#include "player/run/startup.hpp"
#include "player/screen/primitives.hpp"
#include "player/screen/main_screen.hpp"
#include "player/screen/title.hpp"
#include "player/state/fault.hpp"
#include "player/state/player.hpp"
#include "player/state/services.hpp"
#include "platform/terminal/host/memory_host.hpp"

namespace {

// The machine of the real player, but programs and commands only pretend to run
// (a fuzzer must not start whatever it makes up) and nothing prints.
struct FuzzServices final : player::Services {
  platform::ChildResult run_program(std::string_view, const std::vector<std::string>&, const platform::SearchPlaces&,
                                    const platform::ChildVariables&) override {
    return {};
  }
  platform::ChildResult run_command(std::string_view, const platform::ChildVariables&) override { return {}; }
  std::unique_ptr<platform::Printer> open_printer() override { return nullptr; }
};

constexpr int kMaxLines = 20000;

// Keys a lesson reacts to, picked by the small key bytes; the other bytes are typed as they stand.
constexpr platform::KeyCode kKeys[] = {13,
                                       27,
                                       platform::key::kLeft,
                                       platform::key::kRight,
                                       platform::key::kUp,
                                       platform::key::kDown,
                                       platform::key::kF1,
                                       platform::key::kPgUp,
                                       platform::key::kPgDn,
                                       platform::key::kCtrlPgUp,
                                       platform::key::kCtrlPgDn,
                                       platform::key::kBreak,
                                       platform::key::kCtrlPrtSc,
                                       8,
                                       9,
                                       13};

// A folder of its own for the lesson file, so that its `l` and `-` lines name files
// in it; removed at exit. The name is kept in plain storage, which no destructor
// takes away before the exit handler runs.
char work_dir_name[] = "/tmp/tizamar-fuzz-XXXXXX";

const char* work_dir() {
  static const bool made = [] {
    if (::mkdtemp(work_dir_name) == nullptr) std::abort();
    std::filesystem::current_path(work_dir_name);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(work_dir_name, ignored);
    });
    return true;
  }();
  (void)made;
  return work_dir_name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t last = data[size - 1];
  const std::size_t key_count = std::min<std::size_t>(last & 63, size - 1);
  const char mode = "cbgc"[last >> 6];
  const std::string_view lesson(reinterpret_cast<const char*>(data), size - 1 - key_count);
  const std::uint8_t* keys = data + lesson.size();

  const std::string path = std::string(work_dir()) + "/LECCION.LEC";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(lesson.data(), static_cast<std::streamsize>(lesson.size()));

  FuzzServices services;
  platform::MemoryHost host;
  host.set_colour(mode != 'b');
  platform::Console console{host};
  player::Player p{console, services};
  p.scheme.mode_letter = mode;
  p.scheme.mono = mode == 'b';
  for (std::size_t i = 0; i < key_count; ++i) host.push_key(keys[i] < 16 ? kKeys[keys[i]] : keys[i]);
  // A key long after the others, so that a wait that drops the keys typed ahead still ends.
  host.push_key(13, 3'600'000);
  try {
    try {
      player::set_up_console(p);
      player::set_up_main_screen(p, mode);
      player::load_lesson(p, path);
      // Runs end: a lesson that loops for ever stops after this many lines.
      for (int lines = 0; lines < kMaxLines && player::run_line(p); ++lines) {
      }
      if (p.script_cursor >= p.lesson.end()) player::leave_player(p, 0);
    } catch (const player::LessonFault& fault) {
      player::report_fault(p, fault);
    }
  } catch (const player::PlayerExit& e) {
    if (e.code != 0 && e.code != 1) std::abort();
  } catch (const platform::NoMoreKeys&) {
  }
  return 0;
}
