// The speaker's choice between the sound output and the bell, and its bookkeeping of queued time.
#include "speaker.hpp"

#include <algorithm>
#include <numeric>

namespace platform {

Speaker::Speaker(SoundMode mode, Opener open) : mode_(mode), open_(std::move(open)) {}

void Speaker::sound(Console& console, std::span<const Tone> tones) {
  Clock& clock = console.clock();
  const std::int64_t start_ms = clock.now_ms();
  const std::int64_t duration_ms = std::accumulate(tones.begin(), tones.end(), std::int64_t{0},
                                                   [](std::int64_t sum, const Tone& t) { return sum + std::max(t.duration_ms, 0); });
  const bool audible = std::any_of(tones.begin(), tones.end(),
                                   [](const Tone& t) { return is_audible(t.frequency_hz); });
  if (mode_ == SoundMode::kServer) {
    console.flush();  // the screen as it stands when the sound starts
    if (!queue(clock, tones, duration_ms)) lose_output();
  }
  if (mode_ == SoundMode::kBell && audible) console.bell();
  console.sleep_ms(start_ms + duration_ms - clock.now_ms());
}

bool Speaker::queue(Clock& clock, std::span<const Tone> tones, std::int64_t duration_ms) {
  if (!opened_) {
    opened_ = true;
    if (open_) output_ = open_();
  }
  if (!output_) return false;
  clock_ = &clock;
  // A stretch of sound that starts from quiet begins kLeadMs ahead of the clock; a
  // tone that follows one still playing is appended to it, with no gap between them.
  const std::int64_t now_ms = clock.now_ms();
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
  const std::int64_t left_ms = clock_ != nullptr ? std::max<std::int64_t>(queued_until_ms_ - clock_->now_ms(), 0) : 0;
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
