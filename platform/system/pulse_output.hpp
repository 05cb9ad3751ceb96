// The sound server's playback stream, through its simple API loaded at run time.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/system/sound_output.hpp"

namespace platform {

// Loads the sound server's client library and opens a playback stream on the server
// the environment names (or the desktop's own), waiting at most `timeout_ms`. Null
// when the library is missing or no server answers in time. The library's messages
// go to the system log, never over the screen.
std::unique_ptr<SoundOutput> open_pulse_output(std::int64_t timeout_ms);

}  // namespace platform
