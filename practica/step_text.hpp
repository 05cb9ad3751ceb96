// A recording as plain lines, step by step, for screen readers, logs and tests.
#pragma once

#include <string>

#include "practica/step_recording.hpp"

namespace practica {

// A value as the learner reads it: "3", "?", "[1, 7, 3]", "{valor = 3, siguiente → NULL}",
// a pointer as what it points at: "→ x", "→ t[2]", "→ NULL", "→ (liberado)".
std::string value_text(const Value& value);

// "bloque 2": how the learner reads a heap block's name, and how pointers name it.
std::string block_name(const HeapBlock& block);

// "x = 3", "p → x".
std::string named_text(const NamedValue& named);

// The lines of step `index` (from 0): "Paso 3 de 12: línea 5   int *p = &x;", then at
// the first step every variable, at the others what changed since the step before:
// variables, frames entered and left, heap blocks made and freed, output written,
// input read.
std::string step_text(const Recording& recording, std::size_t index);

// How the recording ended, as one line (and one per leaked block after it).
std::string end_text(const Recording& recording);

// Every step, then the end.
std::string recording_text(const Recording& recording);

}  // namespace practica
