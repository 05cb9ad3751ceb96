// Checking window type definitions and mapping them for the display kind.
#pragma once

#include <string>

#include "player/state/colour_scheme.hpp"

namespace player {

// The outcome of checking a window type definition, in the order the checks are made.
enum class TypeCheck { kOk, kBadParameters, kBadTypeNumber, kBadColour, kBadBackground };

struct TypeDefinition {
  int number = 0;
  WindowType colours;
};

// Checks the ten numbers of a definition (type number, then the nine colours as
// written, foregrounds 0-31) and, when they are valid, maps them for the display
// kind: monochrome contrasts, and 16-31 as the blinking forms of 0-15.
TypeCheck check_window_type(const TypeDefinition& written, bool mono, WindowType& stored);

// The # operand: the ten numbers read into `written`, then checked and mapped as
// above; kBadParameters when fewer than ten are read.
TypeCheck read_type_definition(const char* operand, bool mono, TypeDefinition& written, WindowType& stored);
// What a refused definition got wrong and what is allowed, in Spanish, for authors.
std::string describe_type_fault(const TypeDefinition& written, TypeCheck check);

}  // namespace player
