// The process's one speaker behind the speaker functions: bell, silence or the sound server.
#include "sound.hpp"

#include <array>
#include <cstdlib>
#include <string_view>

#include "platform/system/pulse_output.hpp"
#include "platform/system/speaker.hpp"

namespace platform {

namespace {

bool silenced_by_environment() {
  const char* value = std::getenv("TIZAMAR_SILENT");
  return value != nullptr && std::string_view(value) != "" && std::string_view(value) != "0";
}

// Never destroyed: the sound server's thread may still be inside its library when the
// process ends, and must not find its speaker gone.
Speaker*& the_speaker() {
  static Speaker* speaker = new Speaker(silenced_by_environment() ? SoundMode::kSilent : SoundMode::kBell);
  return speaker;
}

}  // namespace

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
