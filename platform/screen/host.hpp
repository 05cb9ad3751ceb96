// Host: the narrow interface through which the console reaches a real terminal or a test double.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

#include "platform/system/clock.hpp"
#include "platform/system/speaker.hpp"
#include "platform/screen/screen.hpp"
#include "platform/terminal/keycode.hpp"

namespace platform {

enum class VideoMode { kBw80 = 2, kColour80 = 3 };

// The console's cursor, and where the learner is reading: a dialogue's reading
// position (0 when none), where a terminal puts its own cursor, hidden or shown as
// the console's is, so that a reader that follows the cursor reads there.
struct CursorView {
  int col = 1;
  int row = 1;
  bool visible = false;
  int reading_col = 0;
  int reading_row = 0;
  bool has_reading() const { return reading_col > 0 && reading_row > 0; }
};

class Host {
 public:
  virtual ~Host() = default;

  // Shows the screen model and the cursor; a terminal sends only what changed.
  virtual void present(const Screen& screen, const CursorView& cursor, VideoMode mode) = 0;

  // Waits up to timeout_ms (negative: without limit) for input and appends
  // every decoded key to `keys`. Returns false when the time ran out first.
  // Sleeps in the system while it waits.
  virtual bool wait_input(std::deque<KeyCode>& keys, int timeout_ms) = 0;

  // The standard bell.
  virtual void bell() = 0;

  virtual Clock& clock() = 0;

  // The PC speaker, on this host's clock and bell. A host drains it before it waits
  // for keys with a time to wait and before it lends the display to a child, so that
  // a tone still playing ends first.
  virtual Speaker& speaker() = 0;

  // True when the display can show colours (at least 8, and NO_COLOR unset).
  virtual bool has_colour() const = 0;

  // The colours (a PC attribute) a child process is to write in, told before
  // release_for_child. The default does nothing with them.
  virtual void set_child_colours(std::uint8_t attr) { (void)attr; }
  // Gives the terminal to a child process, the cursor at `cursor`, and takes it back.
  virtual void release_for_child(const CursorView& cursor) = 0;
  virtual void reclaim_after_child() = 0;
  // Takes the terminal back leaving what the child wrote on it (a command's output
  // over the screen): nothing is repainted, and cells the console changes are
  // sent. The default takes it back as reclaim_after_child does.
  virtual void reclaim_keeping_child_output() { reclaim_after_child(); }

  // After a child has ended, before reclaim_after_child: shows the CP437 `prompt`
  // after what the child left on the display (which stays in view) and lets
  // wait_input read keys until end_prompt_after_child. The default shows nothing.
  virtual void begin_prompt_after_child(std::string_view prompt) { (void)prompt; }
  virtual void end_prompt_after_child() {}
};

}  // namespace platform
