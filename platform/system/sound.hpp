// The PC speaker: tones of exact duration and the player's chirp; the sound is the terminal bell.
#pragma once

#include "platform/screen/console.hpp"

namespace platform {

// Sounds `frequency_hz` for `duration_ms` (the bell rings once), then stops.
void play_tone(Console& console, int frequency_hz, int duration_ms);

// 500, 1000, 2000 and 4000 Hz for 30 ms each: 120 ms in all, one bell.
void beep(Console& console);

}  // namespace platform
