// Square waves averaged over each sample (so the high tones alias little), with linear fades.
#include "tone.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

bool is_audible(int frequency_hz) { return frequency_hz > 0 && frequency_hz <= kSampleRateHz / 2; }

std::int64_t samples_until_ms(std::int64_t ms) { return std::max<std::int64_t>(ms, 0) * kSampleRateHz / 1000; }

namespace {

// The integral of the square wave (+1 for the first half of each period, -1 for the
// second) from phase 0 to `phase`, counted in periods.
double square_integral(double phase) {
  const double u = phase - std::floor(phase);
  return u < 0.5 ? u : 1.0 - u;
}

}  // namespace

std::vector<std::int16_t> render_tones(std::span<const Tone> tones) {
  std::vector<std::int16_t> out;
  std::vector<bool> audible;  // per sample, for the fades
  std::int64_t elapsed_ms = 0;
  double phase = 0.0;
  for (const Tone& tone : tones) {
    const std::int64_t from = samples_until_ms(elapsed_ms);
    elapsed_ms += std::max(tone.duration_ms, 0);
    const std::int64_t count = samples_until_ms(elapsed_ms) - from;
    const bool on = is_audible(tone.frequency_hz);
    const double step = on ? static_cast<double>(tone.frequency_hz) / kSampleRateHz : 0.0;
    for (std::int64_t i = 0; i < count; ++i) {
      double level = 0.0;
      if (on) {
        // The mean of the wave over this sample's interval.
        level = std::clamp((square_integral(phase + step) - square_integral(phase)) / step, -1.0, 1.0);
        phase += step;
        phase -= std::floor(phase);
      }
      out.push_back(static_cast<std::int16_t>(std::lround(level * kToneAmplitude)));
      audible.push_back(on);
    }
  }
  // Fades: at each start and end of a stretch of sound, over kFadeMs or half the stretch.
  const std::size_t n = out.size();
  const auto fade = static_cast<std::size_t>(samples_until_ms(kFadeMs));
  for (std::size_t start = 0; start < n;) {
    if (!audible[start]) {
      ++start;
      continue;
    }
    std::size_t end = start;
    while (end < n && audible[end]) ++end;
    const std::size_t ramp = std::min(fade, (end - start) / 2);
    for (std::size_t i = 0; i < ramp; ++i) {
      const double gain = static_cast<double>(i + 1) / static_cast<double>(ramp + 1);
      out[start + i] = static_cast<std::int16_t>(std::lround(out[start + i] * gain));
      out[end - 1 - i] = static_cast<std::int16_t>(std::lround(out[end - 1 - i] * gain));
    }
    start = end;
  }
  return out;
}

}  // namespace platform
