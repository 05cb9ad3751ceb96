// Player: the whole state of one lesson run, handed to every command handler.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/screen/console.hpp"
#include "player/state/lesson.hpp"
#include "player/state/services.hpp"
#include "player/state/trail.hpp"
#include "player/state/colour_scheme.hpp"
#include "player/state/fault.hpp"
#include "player/state/linear.hpp"
#include "player/state/windows.hpp"

namespace player {

struct Options {
  bool bios_output = false;  // d
  bool show_title = true;    // not n
};

// The course's bookmark as the last «j ?» read it.
struct Bookmark {
  std::string lesson_file;  // a file name in the lesson's folder
  std::string label;
  std::string shown;        // the titles, as /m/ writes them
};

struct Player {
  explicit Player(platform::Console& c, Services& s = system_services()) : console(c), services(s) {}

  platform::Console& console;
  Services& services;
  ColourScheme scheme;
  Options options;
  std::string lesson_name;
  // The absolute folder of the lesson being played: names the lesson gives that
  // are not found from the current folder are looked for there.
  std::string lesson_dir;

  Lesson lesson;
  const char* script_cursor = nullptr;  // the line that runs next
  // Where going back starts the lesson again when it finds nothing: its first
  // line, or the label line an author's run started from (--from).
  const char* restart_line = nullptr;
  const char* restart() const { return restart_line != nullptr ? restart_line : lesson.text(); }
  bool cursor_moved = false;  // the command set script_cursor itself

  WindowStack windows;
  Trail trail;
  int menu_preselect = 0;  // the option a menu rebuilt by going back starts on
  std::optional<Bookmark> bookmark;

  // Set while a listing prints; the break key and a cancelled printer error clear it.
  volatile bool print_active = false;

  bool console_set_up = false;

  // The players that started this one, one inside another (TIZAMAR_DEPTH): 0 for
  // one started from outside. Every program it starts gets one more.
  int depth = 0;

  // Lines run so far.
  std::uint64_t steps = 0;

  // The opening sequence's skip flag: a key found waiting during a pause cuts short every later pause.
  bool title_skip = false;

  // Set for a linear session (--linear, TIZAMAR_LINEAR): the screen is drawn unseen and
  // the lesson is said a line at a time through this voice, which reads typed lines.
  LineVoice* linear = nullptr;
  LinearState linear_state;

  WindowRecord& win() { return windows.current; }
};

}  // namespace player
