// The private sound server's daemon, its helpers (a quiet stream, a recorder, a client list) and the analysis of recordings.
#include "sound_server.hpp"
#include "tmux_session.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <thread>

namespace e2e {

namespace {

constexpr const char* kSink = "tizamar_test";

void stop_process(pid_t& pid, int signal_number) {
  if (pid <= 0) return;
  ::kill(pid, signal_number);
  // A process that ignores the signal gets SIGKILL after two seconds.
  for (int i = 0; i < 200; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

// The helpers' messages would only clutter the test's output.
std::string run_quietly(const std::vector<std::string>& args, const Environment& env, int* exit_code) {
  return e2e::run_to_end(args, exit_code, env, ErrorOutput::kDropped);
}

}  // namespace

SoundServer::SoundServer() : socket_(dir_ / "native") {
  if (run_quietly({"sh", "-c", "command -v pulseaudio && command -v parec && command -v pacat"}, {}, nullptr).empty()) {
    error_ = "no sound server here (pulseaudio, parec and pacat are installed by scripts/ensure-deps.sh)";
    return;
  }
  dir_.mkdir("runtime");
  dir_.mkdir("state");
  // -n: none of the system's modules (no sound card, no desktop hooks); the sink and
  // the socket are all it has. As root, the daemon warns and carries on in user mode.
  daemon_ = spawn({"pulseaudio", "-n", "--daemonize=no", "--system=no", "--use-pid-file=no",
                   "--exit-idle-time=-1", "--disable-shm=yes", "--log-target=file:" + (dir_ / "daemon.log"),
                   "--load=module-null-sink sink_name=" + std::string(kSink) + " rate=44100 channels=1",
                   "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_},
                  "");
  bool answering = false;
  poll_until(
      [&] {
        int status = 0;
        if (waitpid(daemon_, &status, WNOHANG) == daemon_) {
          daemon_ = -1;
          return true;
        }
        int code = -1;
        if (std::filesystem::exists(socket_)) run_quietly({"pactl", "info"}, client_env(), &code);
        answering = code == 0;
        return answering;
      });
  if (!answering) {
    std::string log = dir_.read("daemon.log");
    error_ = "the sound server did not start: " + log.substr(log.size() > 600 ? log.size() - 600 : 0);
    stop_process(daemon_, SIGKILL);
    return;
  }
  // A null sink with nothing playing renders in blocks of seconds, so a stream that
  // starts would wait for the next block and the recorder would miss the quiet
  // between sounds. A quiet stream of low latency keeps it ticking as a sound card does.
  ticker_ = spawn({"pacat", "--raw", "--format=s16le", "--rate=44100", "--channels=1", "--latency-msec=20",
                   "--device=" + std::string(kSink), "/dev/zero"},
                  "");
  // The sink takes up the quiet stream's latency at its next block: a short sound
  // played to its end waits for that.
  dir_.write("warm-up.raw", std::string(4410, '\0'));
  run_quietly({"pacat", "--raw", "--format=s16le", "--rate=44100", "--channels=1", "--device=" + std::string(kSink),
              dir_ / "warm-up.raw"},
             client_env(), nullptr);
  started_ = true;
}

SoundServer::~SoundServer() {
  stop_process(recorder_, SIGINT);
  stop_process(ticker_, SIGTERM);
  if (frozen_ && daemon_ > 0) ::kill(daemon_, SIGCONT);
  stop_process(daemon_, SIGTERM);
}

std::vector<std::pair<std::string, std::string>> SoundServer::client_env() const {
  return {{"PULSE_SERVER", address()}, {"HOME", dir_.path()}, {"PULSE_RUNTIME_PATH", dir_ / "runtime"},
          {"PULSE_STATE_PATH", dir_ / "state"}};
}

pid_t SoundServer::spawn(const std::vector<std::string>& args, const std::string& out_file) {
  const auto env = client_env();
  const std::string err_file = dir_ / "helpers.log";
  const pid_t pid = fork();
  if (pid == 0) {
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    const int out = open(out_file.empty() ? "/dev/null" : out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

void SoundServer::start_recording() {
  recorder_ = spawn({"parec", "--raw", "--format=s16le", "--rate=44100", "--channels=1", "--latency-msec=10",
                     "--device=" + std::string(kSink) + ".monitor"},
                    dir_ / "recording.raw");
  // The ticking sink gives the recorder silence as soon as it is connected.
  record_for(50);
}

std::vector<std::int16_t> SoundServer::stop_recording() {
  stop_process(recorder_, SIGINT);
  return recording();
}

std::vector<std::int16_t> SoundServer::recording() const {
  const std::string bytes = dir_.read("recording.raw");
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                           (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
  return samples;
}

std::size_t SoundServer::recorded_samples() const {
  std::error_code error;
  const auto bytes = std::filesystem::file_size(dir_ / "recording.raw", error);
  return error ? 0 : static_cast<std::size_t>(bytes / 2);
}

bool SoundServer::record_for(int ms, int timeout_ms) {
  const std::size_t until = recorded_samples() + static_cast<std::size_t>(ms) * kRecordRateHz / 1000;
  return poll_until([&] { return recorded_samples() >= until; }, timeout_ms);
}

std::vector<std::string> SoundServer::clients() {
  std::vector<std::string> names;
  std::istringstream lines(run_quietly({"pactl", "list", "short", "clients"}, client_env(), nullptr));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t tab = line.rfind('\t');
    names.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
  }
  return names;
}

void SoundServer::freeze() {
  ::kill(daemon_, SIGSTOP);
  frozen_ = true;
}

void SoundServer::kill() { stop_process(daemon_, SIGKILL); }

double dominant_frequency(const std::int16_t* samples, std::size_t count) {
  // The spectrum at one frequency, through a Hann window (Goertzel's recurrence).
  auto power = [&](double hz) {
    const double w = 2.0 * std::numbers::pi * hz / kRecordRateHz;
    const double coeff = 2.0 * std::cos(w);
    double s1 = 0;
    double s2 = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(count - 1));
      const double s0 = samples[i] * hann + coeff * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coeff * s1 * s2;
  };
  double best_hz = 0;
  double best = -1;
  for (double hz = 40; hz <= 10000; hz += 10) {
    if (const double p = power(hz); p > best) best = p, best_hz = hz;
  }
  const double coarse = best_hz;
  for (double hz = coarse - 10; hz <= coarse + 10; hz += 0.5) {
    if (const double p = power(hz); p > best) best = p, best_hz = hz;
  }
  return best_hz;
}

// Longer silences than this inside a tone are pauses the lesson asked for.
constexpr double kDropoutMs = 30;

std::vector<HeardSound> find_sounds(const std::vector<std::int16_t>& samples, int threshold, double merge_ms) {
  const double per_ms = kRecordRateHz / 1000.0;
  std::vector<HeardSound> sounds;
  std::size_t last_loud = 0;
  bool in_sound = false;
  std::size_t start = 0;
  const auto merge = static_cast<std::size_t>(merge_ms * per_ms);
  auto close_sound = [&](std::size_t end) {
    HeardSound s;
    s.start_ms = static_cast<double>(start) / per_ms;
    s.end_ms = static_cast<double>(end) / per_ms;
    s.heard_ms = s.end_ms - s.start_ms;
    // The middle, clear of the fades, for the frequency.
    const std::size_t margin = (end - start) / 10;
    if (end - start > 2 * margin + 64)
      s.frequency_hz = dominant_frequency(samples.data() + start + margin, end - start - 2 * margin);
    sounds.push_back(s);
  };
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(samples[i]) < threshold) {
      if (in_sound && i - last_loud > merge) {
        close_sound(last_loud + 1);
        in_sound = false;
      }
      continue;
    }
    if (!in_sound) {
      in_sound = true;
      start = i;
    }
    last_loud = i;
  }
  if (in_sound) close_sound(last_loud + 1);

  // A stretch that goes on at the same pitch after a dropout of a few milliseconds is
  // one tone broken where a busy machine starved the sound server: join the pieces.
  // Tones of other pitches, or after a real pause, stay apart.
  std::vector<HeardSound> joined;
  for (const HeardSound& s : sounds) {
    if (!joined.empty()) {
      HeardSound& before = joined.back();
      const bool same_pitch = std::abs(s.frequency_hz - before.frequency_hz) <= 0.02 * before.frequency_hz;
      if (same_pitch && s.start_ms - before.end_ms < kDropoutMs) {
        before.end_ms = s.end_ms;
        before.heard_ms += s.heard_ms;
        continue;
      }
    }
    joined.push_back(s);
  }
  return joined;
}

int peak_between(const std::vector<std::int16_t>& samples, double from_ms, double to_ms) {
  const double per_ms = kRecordRateHz / 1000.0;
  const auto from = static_cast<std::size_t>(std::max(0.0, from_ms * per_ms));
  const auto to = std::min(samples.size(), static_cast<std::size_t>(std::max(0.0, to_ms * per_ms)));
  int peak = 0;
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  return peak;
}

}  // namespace e2e
