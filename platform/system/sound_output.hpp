// SoundOutput: where the speaker's samples go, a stream that plays them in the order they come.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Appends mono samples at kSampleRateHz to what is still to play; returns at once.
  // False when the stream is lost (closed by the server, or stuck): nothing more plays.
  virtual bool queue(std::vector<std::int16_t> samples) = 0;
  // Waits, at most `timeout_ms`, until everything queued has been heard. False when the
  // stream was lost or the time ran out.
  virtual bool drain(std::int64_t timeout_ms) = 0;
};

}  // namespace platform
