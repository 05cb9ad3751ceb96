// GraphicsSession: opening graphics on the terminal (detection, the display, the keys) and closing them.
#pragma once

#include <memory>

#include "platform/system/clock.hpp"
#include "platform/graphics/graphics.hpp"
#include "platform/terminal/raw_terminal.hpp"

namespace platform::graphics {

class GraphicsSession {
 public:
  // Detects the mode (always VGA, 640 x 480, 16 colours) and the terminal's best
  // output, and switches the terminal to graphics. When graphics cannot be shown
  // (no terminal, no colour), `result` is negative and nothing is returned, with
  // the terminal untouched.
  static std::unique_ptr<GraphicsSession> open(int& result);
  // Back to text mode: the terminal as it was before.
  ~GraphicsSession();

  Graphics& graphics() { return *graphics_; }

 private:
  GraphicsSession() = default;

  std::unique_ptr<RawTerminal> terminal_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<KeyInput> keys_;
  SystemClock clock_;
  std::unique_ptr<Graphics> graphics_;
};

}  // namespace platform::graphics
