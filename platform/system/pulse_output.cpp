// A playback stream on the sound server, fed by a thread of its own so that no blocking call of the
// client library can hold up the player: every wait on it has a time limit.
#include "pulse_output.hpp"

#include <dlfcn.h>
#include <pthread.h>
#include <pulse/simple.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/system/tone.hpp"

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Audio the server holds ahead of what is heard: more than the player needs between
// two tones, so back-to-back tones meet without a gap; little enough to keep the sound
// close to the screen.
constexpr int kTargetLatencyMs = 100;
// Playback starts as soon as this much is there (after an underrun too).
constexpr int kStartThresholdMs = 10;
// The largest piece handed to one write, so that a write that takes much longer than
// its piece lasts means the server has stopped reading.
constexpr int kPieceMs = 20;
// A write or drain this much longer than the audio it waits for: the server is stuck.
constexpr std::int64_t kStuckMs = 1000;

struct PulseApi {
  decltype(&pa_simple_new) open = nullptr;
  decltype(&pa_simple_free) close = nullptr;
  decltype(&pa_simple_write) write = nullptr;
  decltype(&pa_simple_drain) drain = nullptr;
};

// The library stays loaded for the rest of the process: a thread stuck inside it may
// outlive the stream.
const PulseApi* pulse_api() {
  static const PulseApi* api = [] () -> const PulseApi* {
    void* lib = dlopen("libpulse-simple.so.0", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return nullptr;
    static PulseApi found;
    found.open = reinterpret_cast<decltype(&pa_simple_new)>(dlsym(lib, "pa_simple_new"));
    found.close = reinterpret_cast<decltype(&pa_simple_free)>(dlsym(lib, "pa_simple_free"));
    found.write = reinterpret_cast<decltype(&pa_simple_write)>(dlsym(lib, "pa_simple_write"));
    found.drain = reinterpret_cast<decltype(&pa_simple_drain)>(dlsym(lib, "pa_simple_drain"));
    if (!found.open || !found.close || !found.write || !found.drain) return nullptr;
    return &found;
  }();
  return api;
}

// The client library writes its warnings to standard error, which is the screen: unless
// the user chose where they go, send them to the system log. Set before the stream's
// thread starts, as the environment may not change while another thread reads it.
void keep_library_messages_off_the_screen() {
  if (std::getenv("PULSE_LOG_SYSLOG") == nullptr && std::getenv("PULSE_LOG_JOURNAL") == nullptr)
    setenv("PULSE_LOG_SYSLOG", "1", 0);
}

std::uint32_t bytes_for_ms(int ms) {
  return static_cast<std::uint32_t>(samples_until_ms(ms) * static_cast<std::int64_t>(sizeof(std::int16_t)));
}

enum class Link { kConnecting, kReady, kLost };

// What the player and the stream's thread share; the thread keeps it alive as long as it runs.
struct Shared {
  std::mutex mutex;
  std::condition_variable changed;
  Link link = Link::kConnecting;
  std::deque<std::vector<std::int16_t>> pieces;
  std::uint64_t drains_asked = 0;
  std::uint64_t drains_done = 0;
  bool in_call = false;  // inside a write or drain of the library
  SteadyClock::time_point call_deadline;
  bool quit = false;
  bool finished = false;

  // A call that has run past its deadline will not come back in useful time.
  bool stuck() const { return in_call && SteadyClock::now() > call_deadline; }
};

void run_stream(const std::shared_ptr<Shared>& shared, const PulseApi& api) {
  const pa_sample_spec sample_format{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(kSampleRateHz), 1};
  pa_buffer_attr buffering{};
  buffering.maxlength = static_cast<std::uint32_t>(-1);
  buffering.tlength = bytes_for_ms(kTargetLatencyMs);
  buffering.prebuf = bytes_for_ms(kStartThresholdMs);
  buffering.minreq = static_cast<std::uint32_t>(-1);
  buffering.fragsize = static_cast<std::uint32_t>(-1);
  int error = 0;
  pa_simple* stream = api.open(nullptr, "Tizamar", PA_STREAM_PLAYBACK, nullptr, "Tonos", &sample_format, nullptr,
                               &buffering, &error);
  std::unique_lock lock(shared->mutex);
  shared->link = stream != nullptr && !shared->quit ? Link::kReady : Link::kLost;
  shared->changed.notify_all();
  while (shared->link == Link::kReady) {
    shared->changed.wait(lock, [&] {
      return shared->quit || !shared->pieces.empty() || shared->drains_asked > shared->drains_done;
    });
    if (!shared->pieces.empty()) {
      std::vector<std::int16_t> piece = std::move(shared->pieces.front());
      shared->pieces.pop_front();
      shared->in_call = true;
      shared->call_deadline = SteadyClock::now() + std::chrono::milliseconds(kTargetLatencyMs + kPieceMs + kStuckMs);
      lock.unlock();
      const int result = api.write(stream, piece.data(), piece.size() * sizeof(std::int16_t), &error);
      lock.lock();
      shared->in_call = false;
      if (result < 0) shared->link = Link::kLost;
    } else if (shared->drains_asked > shared->drains_done) {
      const std::uint64_t asked = shared->drains_asked;
      shared->in_call = true;
      shared->call_deadline = SteadyClock::now() + std::chrono::milliseconds(kTargetLatencyMs + kStuckMs);
      lock.unlock();
      const int result = api.drain(stream, &error);
      lock.lock();
      shared->in_call = false;
      if (result < 0) shared->link = Link::kLost;
      shared->drains_done = asked;
    } else {
      break;  // asked to quit, with nothing left to play
    }
    shared->changed.notify_all();
  }
  shared->link = Link::kLost;
  lock.unlock();
  if (stream != nullptr) api.close(stream);
  lock.lock();
  shared->finished = true;
  shared->changed.notify_all();
}

class PulseOutput final : public SoundOutput {
 public:
  explicit PulseOutput(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

  ~PulseOutput() override {
    std::unique_lock lock(shared_->mutex);
    shared_->quit = true;
    shared_->changed.notify_all();
    // Give an idle thread a moment to close the stream; one stuck in the library is left behind.
    if (!shared_->in_call)
      shared_->changed.wait_for(lock, std::chrono::milliseconds(500), [&] { return shared_->finished; });
  }

  bool queue(std::vector<std::int16_t> samples) override {
    std::lock_guard lock(shared_->mutex);
    if (shared_->stuck()) shared_->link = Link::kLost;
    if (shared_->link != Link::kReady) return false;
    const auto piece = static_cast<std::size_t>(samples_until_ms(kPieceMs));
    for (std::size_t at = 0; at < samples.size(); at += piece) {
      const std::size_t end = std::min(samples.size(), at + piece);
      shared_->pieces.emplace_back(samples.begin() + static_cast<std::ptrdiff_t>(at),
                                   samples.begin() + static_cast<std::ptrdiff_t>(end));
    }
    shared_->changed.notify_all();
    return true;
  }

  bool drain(std::int64_t timeout_ms) override {
    std::unique_lock lock(shared_->mutex);
    if (shared_->link != Link::kReady) return false;
    const std::uint64_t ticket = ++shared_->drains_asked;
    shared_->changed.notify_all();
    const bool done = shared_->changed.wait_for(lock, std::chrono::milliseconds(std::max<std::int64_t>(timeout_ms, 0)), [&] {
      return shared_->drains_done >= ticket || shared_->link != Link::kReady;
    });
    if (!done) shared_->link = Link::kLost;  // the thread leaves when its call comes back
    return done && shared_->link == Link::kReady;
  }

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace

std::unique_ptr<SoundOutput> open_pulse_output(std::int64_t timeout_ms) {
  const PulseApi* api = pulse_api();
  if (api == nullptr) return nullptr;
  keep_library_messages_off_the_screen();
  auto shared = std::make_shared<Shared>();
  // The stream's thread, and the library's own thread started from it, take no
  // signals: the player's handlers (terminal, suspend, resize) run on its own thread.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  bool started = true;
  try {
    std::thread([shared, api] { run_stream(shared, *api); }).detach();
  } catch (const std::system_error&) {
    started = false;
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (!started) return nullptr;
  std::unique_lock lock(shared->mutex);
  shared->changed.wait_for(lock, std::chrono::milliseconds(std::max<std::int64_t>(timeout_ms, 0)),
                           [&] { return shared->link != Link::kConnecting; });
  if (shared->link == Link::kReady) {
    lock.unlock();
    return std::make_unique<PulseOutput>(std::move(shared));
  }
  // No server, or none in time: the thread closes whatever it gets and ends.
  shared->quit = true;
  shared->changed.notify_all();
  return nullptr;
}

}  // namespace platform
