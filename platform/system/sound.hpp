// How a program's sounds reach the learner: the TIZAMAR_SILENT setting, and the speaker of a real terminal.
#pragma once

#include <memory>

#include "platform/system/speaker.hpp"

namespace platform {

// TIZAMAR_SILENT is set: nothing is heard, neither tones nor any bell, though every
// sound still takes its time.
bool silenced();

// Where a real terminal's tones go: its bell, or the desktop's sound server
// (connected at the first sound), falling back to the bell without one.
enum class ToneOutput { kBell, kSoundServer };

// The speaker of a display that plays on a real terminal: silent under
// TIZAMAR_SILENT, else as `output` says.
std::unique_ptr<Speaker> open_speaker(ToneOutput output, Clock& clock, Speaker::Bell bell);

}  // namespace platform
