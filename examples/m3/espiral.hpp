// ESPIRAL's spirals: the run's measures and the drawing of one spiral.
#pragma once

#include "platform/graphics/graphics.hpp"

namespace examples::m3 {

// Kept for the whole run.
struct SpiralScreen {
  int max_colour;
  int cx;                     // the centre
  int cy;
  double aspect;              // makes a spiral round on a screen of 4:3 proportions
  double radians_per_degree;
};

SpiralScreen measure_screen(const platform::graphics::Graphics& graphics);

// One spiral's random choices.
struct SpiralShape {
  int angle_step_tenths;  // tenths of a degree, 0..3599
  double radius_step;     // pixels, 1.00..2.99
  int colour;             // 1..largest colour
};

// Clears the screen and draws the spiral from the centre outwards, well beyond the edges.
void draw_spiral_shape(platform::graphics::Graphics& graphics, const SpiralScreen& screen, const SpiralShape& shape);

// Draws one spiral of random shape, from the library's generator.
void draw_spiral(platform::graphics::Graphics& graphics, const SpiralScreen& screen);

// The pause after a spiral: until the calendar time has passed the current
// second plus three (so two to three seconds), or until a key is waiting.
void pause_after_spiral(platform::graphics::Graphics& graphics);

// The program between opening and closing graphics: spiral after spiral, each
// followed by a pause of about three seconds, until a key (consumed).
void spirals(platform::graphics::Graphics& graphics);

}  // namespace examples::m3
