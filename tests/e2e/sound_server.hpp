// SoundServer: a private sound server on a null sink for end-to-end tests, with a recorder of what it plays.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "e2e/patience.hpp"
#include "support/scratch_dir.hpp"

namespace e2e {

inline constexpr int kRecordRateHz = 44100;

// A stretch of a recording where something was heard.
struct HeardSound {
  double start_ms = 0;
  double end_ms = 0;
  double frequency_hz = 0;  // the strongest frequency of its steady middle
  // How much of it was sound: its length less the dropouts inside it, where a busy
  // machine held the sound up and the server played silence meanwhile. That is the
  // length of what the player wrote, however late the server got it.
  double heard_ms = 0;
};

// Starts its own daemon, with no sound card: a null sink, and a socket in a scratch
// directory of its own, so that tests can run side by side. Works as root. The daemon
// goes away with the object.
class SoundServer {
 public:
  SoundServer();
  ~SoundServer();
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  // False when the daemon could not be started here (the reason in error()).
  bool started() const { return started_; }
  const std::string& error() const { return error_; }

  // The value of PULSE_SERVER that reaches it.
  std::string address() const { return "unix:" + socket_; }

  // Starts recording the sink's monitor into a file, and returns once the recorder
  // is taking it down; stop_recording ends it and gives the samples (mono, kRecordRateHz).
  void start_recording();
  std::vector<std::int16_t> stop_recording();
  // The samples recorded so far, and how many they are.
  std::vector<std::int16_t> recording() const;
  std::size_t recorded_samples() const;
  // Records on until `ms` more have been taken down; false if that has not happened by
  // the deadline.
  bool record_for(int ms, int timeout_ms = kPatienceMs);

  // The names of the clients connected now.
  std::vector<std::string> clients();

  // The daemon stops answering (SIGSTOP) or goes away (SIGKILL).
  void freeze();
  void kill();

 private:
  pid_t spawn(const std::vector<std::string>& args, const std::string& out_file);
  std::vector<std::pair<std::string, std::string>> client_env() const;

  testing_support::ScratchDir dir_;
  std::string socket_;
  pid_t daemon_ = -1;
  pid_t ticker_ = -1;
  pid_t recorder_ = -1;
  bool frozen_ = false;
  bool started_ = false;
  std::string error_;
};

// The stretches of `samples` louder than `threshold`, each with its dominant frequency;
// gaps shorter than `merge_ms` (a tone's own zero crossings) do not split a stretch,
// and a dropout of a few milliseconds inside a tone of one pitch does not either.
std::vector<HeardSound> find_sounds(const std::vector<std::int16_t>& samples, int threshold = 1000,
                                    double merge_ms = 0.3);

// The largest magnitude among the samples from `from_ms` to `to_ms`.
int peak_between(const std::vector<std::int16_t>& samples, double from_ms, double to_ms);

// The frequency (to within 0.5 Hz) where the spectrum of the samples peaks, between 40 and 10000 Hz.
double dominant_frequency(const std::int16_t* samples, std::size_t count);

}  // namespace e2e
