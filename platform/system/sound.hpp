// The PC speaker: tones of exact duration and the player's chirp, heard through the desktop's sound
// server when the program asks for it and one answers, else as the terminal bell.
#pragma once

#include "platform/screen/console.hpp"

namespace platform {

// Sounds `frequency_hz` for `duration_ms` and returns when that time is up. A frequency
// of 0 or less, or above half the sample rate, is silence for the time.
void play_tone(Console& console, int frequency_hz, int duration_ms);

// 500, 1000, 2000 and 4000 Hz for 30 ms each: 120 ms in all.
void beep(Console& console);

// Called once at start by a program that plays on a real terminal: from then on tones
// go to the sound server, connected at the first sound. Without this call (and when
// there is no server) every sound is the terminal bell. TIZAMAR_SILENT=1 silences both.
void use_sound_server();

// TIZAMAR_SILENT is set: nothing is heard, neither tones nor any bell, though every
// sound still takes its time.
bool silenced();

// Waits until the tones sent so far have been heard: before a key wait, before a
// child program takes the terminal. Does nothing when no tone is outstanding.
void drain_sound();
// Drains and disconnects, at the end of the program.
void close_sound();

}  // namespace platform
