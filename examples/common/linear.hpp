// Whether the example programs run in linear mode, their screens written as plain lines.
#pragma once

namespace examples {

// True when TIZAMAR_LINEAR is set to anything but "" or "0", as the player sets it
// for the programs a lesson in linear mode starts: screens become plain lines in
// reading order, menus numbered lists answered with a number and Return, and the
// graphics demos say in words what they would show.
bool linear_mode();

}  // namespace examples
