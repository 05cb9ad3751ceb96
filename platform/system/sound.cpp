// The TIZAMAR_SILENT setting and the speaker of a real terminal: silence, the bell or the sound server.
#include "sound.hpp"

#include "platform/system/environment.hpp"
#include "platform/system/pulse_output.hpp"

namespace platform {

bool silenced() { return env_flag("TIZAMAR_SILENT"); }

std::unique_ptr<Speaker> open_speaker(ToneOutput output, Clock& clock, Speaker::Bell bell) {
  if (silenced()) return std::make_unique<Speaker>(SoundMode::kSilent, clock, std::move(bell));
  if (output == ToneOutput::kBell) return std::make_unique<Speaker>(SoundMode::kBell, clock, std::move(bell));
  return std::make_unique<Speaker>(SoundMode::kServer, clock, std::move(bell),
                                   [] { return open_pulse_output(kOpenTimeoutMs); });
}

}  // namespace platform
