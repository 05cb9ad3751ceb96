// The process's one speaker behind the speaker functions: bell, silence or the sound server.
#include "sound.hpp"

#include <array>
#include <cstdlib>
#include <string_view>

#include "platform/system/environment.hpp"
#include "platform/system/pulse_output.hpp"
#include "platform/system/speaker.hpp"

namespace platform {

namespace {

// Never destroyed: the sound server's thread may still be inside its library when the
// process ends, and must not find its speaker gone.
Speaker*& the_speaker() {
  static Speaker* speaker = new Speaker(silenced() ? SoundMode::kSilent : SoundMode::kBell);
  return speaker;
}

}  // namespace

bool silenced() { return env_flag("TIZAMAR_SILENT"); }

void play_tone(Console& console, int frequency_hz, int duration_ms) {
  const std::array<Tone, 1> tone{{{frequency_hz, duration_ms}}};
  the_speaker()->sound(console, tone);
}

void beep(Console& console) {
  std::array<Tone, 4> chirp{};
  int i = 0;
  for (int hz = 500; hz < 8000; hz *= 2) chirp[static_cast<std::size_t>(i++)] = Tone{hz, 30};
  the_speaker()->sound(console, chirp);
}

void use_sound_server() {
  Speaker*& speaker = the_speaker();
  if (speaker->mode() != SoundMode::kBell || speaker->has_output()) return;
  delete speaker;
  speaker = new Speaker(SoundMode::kServer, [] { return open_pulse_output(kOpenTimeoutMs); });
}

void drain_sound() { the_speaker()->drain(); }

void close_sound() { the_speaker()->close(); }

}  // namespace platform
