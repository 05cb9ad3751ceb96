// The speaker's choice between the sound output and the bell, and its bookkeeping of queued time.
#include "speaker.hpp"

#include <algorithm>
#include <array>
#include <numeric>

namespace platform {

Speaker::Speaker(SoundMode mode, Clock& clock, Bell bell, Opener open)
    : mode_(mode), clock_(clock), bell_(std::move(bell)), open_(std::move(open)) {}

void Speaker::play_tone(int frequency_hz, int duration_ms) {
  const std::array<Tone, 1> tone{{{frequency_hz, duration_ms}}};
  sound(tone);
}

void Speaker::beep() {
  std::array<Tone, 4> chirp{};
  int i = 0;
  for (int hz = 500; hz < 8000; hz *= 2) chirp[static_cast<std::size_t>(i++)] = Tone{hz, 30};
  sound(chirp);
}

void Speaker::sound(std::span<const Tone> tones) {
  const std::int64_t start_ms = clock_.now_ms();
  const std::int64_t duration_ms = std::accumulate(tones.begin(), tones.end(), std::int64_t{0},
                                                   [](std::int64_t sum, const Tone& t) { return sum + std::max(t.duration_ms, 0); });
  const bool audible = std::any_of(tones.begin(), tones.end(),
                                   [](const Tone& t) { return is_audible(t.frequency_hz); });
  if (mode_ == SoundMode::kServer && !queue(tones, duration_ms)) lose_output();
  if (mode_ == SoundMode::kBell && audible && bell_) bell_();
  clock_.sleep_ms(start_ms + duration_ms - clock_.now_ms());
}

bool Speaker::queue(std::span<const Tone> tones, std::int64_t duration_ms) {
  if (!opened_) {
    opened_ = true;
    if (open_) output_ = open_();
  }
  if (!output_) return false;
  // A stretch of sound that starts from quiet begins kLeadMs ahead of the clock; a
  // tone that follows one still playing is appended to it, with no gap between them.
  const std::int64_t now_ms = clock_.now_ms();
  const std::int64_t heard_until_ms = std::max(queued_until_ms_, now_ms);
  const std::int64_t begin_ms = std::max(queued_until_ms_, now_ms + kLeadMs);
  std::vector<std::int16_t> samples(static_cast<std::size_t>(samples_until_ms(begin_ms - heard_until_ms)), 0);
  const std::vector<std::int16_t> sound = render_tones(tones);
  samples.insert(samples.end(), sound.begin(), sound.end());
  if (!output_->queue(std::move(samples))) return false;
  queued_until_ms_ = begin_ms + duration_ms;
  undrained_ = true;
  return true;
}

void Speaker::drain() {
  if (!output_ || !undrained_) return;
  undrained_ = false;
  const std::int64_t left_ms = std::max<std::int64_t>(queued_until_ms_ - clock_.now_ms(), 0);
  if (!output_->drain(left_ms + kDrainSlackMs)) lose_output();
}

void Speaker::close() {
  drain();
  output_.reset();
}

void Speaker::lose_output() {
  output_.reset();
  mode_ = SoundMode::kBell;
}

}  // namespace platform
