// Square-wave tones as 16-bit samples: the speaker's timbre, faded in and out so they do not click.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

inline constexpr int kSampleRateHz = 44100;
// About a quarter of full scale: clearly heard, far from harsh on headphones.
inline constexpr std::int16_t kToneAmplitude = 8000;
// Each end of a sound ramps over this time (less for a very short sound).
inline constexpr int kFadeMs = 4;

struct Tone {
  int frequency_hz = 0;
  int duration_ms = 0;
};

// A frequency the speaker can sound at this rate: above 0 and at most half the rate.
bool is_audible(int frequency_hz);

// Whole samples from the start of a sound to `ms` into it, so that a run of tones
// loses no fraction of a sample between them.
std::int64_t samples_until_ms(std::int64_t ms);

// The tones one after another as one sound, mono at kSampleRateHz: each audible tone
// a square wave whose phase runs on from the tone before it, each other tone silence.
// Every stretch of sound fades in where it starts and out where it stops.
std::vector<std::int16_t> render_tones(std::span<const Tone> tones);

}  // namespace platform
