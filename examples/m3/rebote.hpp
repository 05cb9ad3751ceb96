// REBOTE's moving point: its state and one step of its path.
#pragma once

#include "platform/graphics/graphics.hpp"

namespace examples::m3 {

struct BouncingPoint {
  int x = 0;
  int y = 0;
  int dx = 1;
  int dy = 1;
  int colour = 0;
  int steps = 0;  // steps drawn in the current colour
};

// After the pixel at (x, y) is drawn: turn at the edges, move one pixel
// diagonally, and change colour every 50 steps.
void bounce_step(BouncingPoint& point, int max_x, int max_y, int max_colour);

// The drawing loop: runs until a key is pressed, and consumes that key.
void bounce_point(platform::graphics::Graphics& graphics);

}  // namespace examples::m3
