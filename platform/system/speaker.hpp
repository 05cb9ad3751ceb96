// Speaker: sounds tones through a sound output when there is one, else the terminal bell, always for their time.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>

#include "platform/system/clock.hpp"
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

// Each display's host has one: it keeps time by the host's clock, rings the host's
// bell, and is drained where the host waits for keys or lends the terminal to a child.
class Speaker {
 public:
  using Opener = std::function<std::unique_ptr<SoundOutput>()>;
  using Bell = std::function<void()>;

  // In kServer mode the output is opened by `open` at the first sound, once; if that
  // fails, or the output is lost later, the speaker goes on in kBell mode.
  Speaker(SoundMode mode, Clock& clock, Bell bell, Opener open = {});

  SoundMode mode() const { return mode_; }
  bool has_output() const { return output_ != nullptr; }

  // Sounds the tones one after another as one sound and returns when their time is up
  // by the clock. The bell rings once if any of them has an audible frequency (a rest,
  // of frequency 0, rings nothing). Whoever sounds it shows the picture first.
  void sound(std::span<const Tone> tones);
  // `frequency_hz` for `duration_ms`. A frequency of 0 or less, or above half the
  // sample rate, is silence for the time.
  void play_tone(int frequency_hz, int duration_ms);
  // The PC's chirp: 500, 1000, 2000 and 4000 Hz for 30 ms each, 120 ms in all.
  void beep();

  // Waits until what was queued has been heard, if anything was since the last drain.
  void drain();
  // Drains and lets the output go.
  void close();

 private:
  bool queue(std::span<const Tone> tones, std::int64_t duration_ms);
  void lose_output();

  SoundMode mode_;
  Clock& clock_;
  Bell bell_;
  Opener open_;
  bool opened_ = false;
  std::unique_ptr<SoundOutput> output_;
  // The clock time at which everything queued will have been heard.
  std::int64_t queued_until_ms_ = std::numeric_limits<std::int64_t>::min();
  bool undrained_ = false;
};

}  // namespace platform
