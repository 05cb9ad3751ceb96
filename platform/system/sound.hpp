// The PC speaker: tones of exact duration and the player's chirp; the sound is the terminal bell.
#pragma once

#include "platform/screen/console.hpp"

namespace platform {

// Rings the terminal bell once and waits `duration_ms`: the bell has a pitch of
// its own, so `frequency_hz` is not heard.
void play_tone(Console& console, int frequency_hz, int duration_ms);

// The player's chirp: one bell, then 120 ms in four waits of 30 ms where the
// tones of 500, 1000, 2000 and 4000 Hz would sound.
void beep(Console& console);

}  // namespace platform
