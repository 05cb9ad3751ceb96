// The PC speaker: tones of exact duration and the player's chirp; the sound is the terminal bell.
#pragma once

#include "platform/screen/console.hpp"

namespace platform {

// Rings the bell once and waits `duration_ms`; the bell's pitch is its own, not `frequency_hz`.
void play_tone(Console& console, int frequency_hz, int duration_ms);

// One bell, then four waits of 30 ms (120 ms) where 500, 1000, 2000 and 4000 Hz would sound.
void beep(Console& console);

}  // namespace platform
