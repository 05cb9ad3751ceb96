// Speaker: sounds tones through a sound output when there is one, else the terminal bell, always for their time.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>

#include "platform/system/clock.hpp"
#include "platform/screen/console.hpp"
#include "platform/system/sound_output.hpp"
#include "platform/system/tone.hpp"

namespace platform {

// How sounds reach the learner.
enum class SoundMode {
  kSilent,  // nothing is heard; the time passes all the same
  kBell,    // the terminal bell, once per sound
  kServer,  // the tones themselves, through the sound output
};

// Sound written ahead of the clock when a stretch of sound starts, so that the next
// tone is queued before the one ahead of it has been heard out.
inline constexpr std::int64_t kLeadMs = 50;
// How long the first sound waits for the output to open.
inline constexpr std::int64_t kOpenTimeoutMs = 1000;
// A drain may take this much longer than the audio still to play.
inline constexpr std::int64_t kDrainSlackMs = 1000;

class Speaker {
 public:
  using Opener = std::function<std::unique_ptr<SoundOutput>()>;

  // In kServer mode the output is opened by `open` at the first sound, once; if that
  // fails, or the output is lost later, the speaker goes on in kBell mode.
  explicit Speaker(SoundMode mode, Opener open = {});

  SoundMode mode() const { return mode_; }
  bool has_output() const { return output_ != nullptr; }

  // Sounds the tones one after another as one sound and returns when their time is up
  // by the console's clock. The bell rings once if any of them has an audible frequency
  // (a rest, of frequency 0, rings nothing).
  void sound(Console& console, std::span<const Tone> tones);

  // Waits until what was queued has been heard, if anything was since the last drain.
  void drain();
  // Drains and lets the output go.
  void close();

 private:
  bool queue(Clock& clock, std::span<const Tone> tones, std::int64_t duration_ms);
  void lose_output();

  SoundMode mode_;
  Opener open_;
  bool opened_ = false;
  std::unique_ptr<SoundOutput> output_;
  Clock* clock_ = nullptr;  // the clock of the last sound, for the drain's time limit
  // The clock time at which everything queued will have been heard.
  std::int64_t queued_until_ms_ = std::numeric_limits<std::int64_t>::min();
  bool undrained_ = false;
};

}  // namespace platform
