// The step view on the terminal: a recording shown step by step until the learner leaves.
#pragma once

#include <ostream>
#include <string>

#include "practica/step_recording.hpp"

namespace practica {

// Takes over the terminal (standard input and output), shows `recording` from its first
// step and follows the keys until Esc or q; the terminal is given back on every way out.
// Returns 0, or 2 with the reason on `err` when the terminal cannot be used.
int show_recording(const Recording& recording, const std::string& title, std::ostream& err);

}  // namespace practica
