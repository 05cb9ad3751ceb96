// The step view: one step of a recording drawn on the 80x25 screen, and the keys that move through it.
#pragma once

#include <cstddef>
#include <string>

#include "platform/screen/screen.hpp"
#include "platform/terminal/keycode.hpp"
#include "practica/step_recording.hpp"

namespace practica {

enum class StepMove {
  kNext,
  kBack,
  kOver,   // to the next step in this call or its callers: over the calls this line makes
  kOut,    // to the first step back in the caller
  kFirst,
  kLast,
};

// The step a move leads to from step `index` (from 0); a move past either end stays there.
std::size_t step_after(const Recording& recording, std::size_t index, StepMove move);

struct StepViewState {
  std::size_t index = 0;
  int memory_scroll = 0;     // rows of the memory pane scrolled off its top
  std::string typed_number;  // digits typed so far of a step to go to
  bool help_shown = false;
};

enum class KeyOutcome { kRedraw, kIgnored, kLeave };

// Applies one key to the state.
KeyOutcome press_step_key(const Recording& recording, StepViewState& state, platform::KeyCode key);

// Draws the state's step: the source around its line, the calls with their variables
// (arrows to what their pointers point at), the heap, the output and the input so far,
// and the status line. `title` names what is shown ("suma.c", "SUMA, caso 1").
void draw_step_view(const Recording& recording, const std::string& title, const StepViewState& state,
                    platform::Screen& screen);

}  // namespace practica
