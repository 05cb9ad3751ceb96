// The player's tones in a real terminal, heard by a private sound server: pitches, lengths and
// silences in its recording, the time a melody takes with and without a server, the lazy
// connection, and a server that goes away or stops answering in the middle of a lesson.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "e2e/bin_dir.hpp"
#include "e2e/sound_server.hpp"
#include "e2e/tmux_session.hpp"
#include "platform/system/speaker.hpp"

namespace {

using e2e::HeardSound;
using e2e::SessionOptions;
using e2e::SoundServer;
using e2e::TmuxSession;

const std::string kTonePlayer = e2e::bin_dir() + "/tizamar";

// Below this a recording counts as silence: far under the tones' level of 8000.
constexpr int kQuiet = 100;

std::int64_t wall_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Plays `lesson` with the player in an 80 x 25 pane, PULSE_SERVER set to `server`.
// The shell notes the wall-clock time at which the player ended in the file "ended".
std::unique_ptr<TmuxSession> play(const std::string& lesson, const std::string& server) {
  SessionOptions options = SessionOptions::sized(80, 25);
  options.env.push_back({"PULSE_SERVER", server});
  options.env.push_back({"TIZAMAR_SILENT", ""});
  auto session = std::make_unique<TmuxSession>(
      "cat > lesson.lec <<'EOF'\n" + lesson + "EOF\n" + e2e::shell_quote(kTonePlayer) +
          " n lesson.lec; echo $? > code; date +%s%N > ended",
      options);
  return session;
}

// The player's exit code and the wall-clock time it ended at, once it has ended.
struct Ending {
  int code = -1;
  std::int64_t at_ns = 0;
};

Ending wait_end(TmuxSession& s) {
  Ending e;
  s.wait_for([&] {
    std::ifstream ended(s.path("ended"));
    return static_cast<bool>(ended >> e.at_ns);
  });
  std::ifstream(s.path("code")) >> e.code;
  return e;
}

bool within(double measured, double expected, double fraction) {
  return std::abs(measured - expected) <= expected * fraction;
}

// Something was heard, and the last `quiet_ms` of the recording are quiet.
bool heard_out(const std::vector<std::int16_t>& recording, double quiet_ms) {
  const double recorded_ms = static_cast<double>(recording.size()) * 1000.0 / e2e::kRecordRateHz;
  return recorded_ms > quiet_ms && e2e::peak_between(recording, 0, recorded_ms - quiet_ms) >= kQuiet * 10 &&
         e2e::peak_between(recording, recorded_ms - quiet_ms, recorded_ms) < kQuiet;
}

// The server names a client after its program.
long players_connected(SoundServer& server) {
  const std::vector<std::string> names = server.clients();
  return std::count(names.begin(), names.end(), "tizamar");
}

#define SKIP_WITHOUT_SERVER(server)                                  \
  if (!(server).started()) GTEST_SKIP() << (server).error()

TEST(SoundE2eTest, RecordingHoldsEachToneAtItsPitchAndLengthWithSilenceBetweenAndAfter) {
  SoundServer server;
  SKIP_WITHOUT_SERVER(server);
  server.start_recording();
  auto s = play("s f 440 d 500\nd 200\ns f 880 d 250\n", server.address());
  ASSERT_TRUE(s->started()) << s->error();
  const Ending end = wait_end(*s);
  ASSERT_EQ(end.code, 0);
  // The player drains its sound before it ends: everything it played is with the
  // server, and goes on to be recorded.
  ASSERT_TRUE(server.record_for(400));
  const std::vector<std::int16_t> recording = server.stop_recording();

  const std::vector<HeardSound> sounds = e2e::find_sounds(recording);
  ASSERT_EQ(sounds.size(), 2u);
  const struct {
    double hz;
    double ms;
  } expected[] = {{440, 500}, {880, 250}};
  for (std::size_t i = 0; i < 2; ++i) {
    std::cout << "tone " << i + 1 << ": " << sounds[i].frequency_hz << " Hz, " << sounds[i].heard_ms << " ms\n";
    EXPECT_TRUE(within(sounds[i].frequency_hz, expected[i].hz, 0.02)) << sounds[i].frequency_hz << " Hz";
    EXPECT_TRUE(within(sounds[i].heard_ms, expected[i].ms, 0.10)) << sounds[i].heard_ms << " ms";
  }
  const double gap_ms = sounds[1].start_ms - sounds[0].end_ms;
  std::cout << "gap: " << gap_ms << " ms\n";
  // The pause is the player's sleep, which a busy machine can only lengthen. The second
  // tone starts a new stretch of sound, whose way through the server can be a few
  // milliseconds shorter than the first one's (which also opened the stream).
  EXPECT_GE(gap_ms, 200 * 0.8);
  EXPECT_LT(e2e::peak_between(recording, sounds[0].end_ms + 1, sounds[1].start_ms - 1), kQuiet);
  // After the last tone: silence, over more than the player's drain at the end.
  const double recorded_ms = static_cast<double>(recording.size()) * 1000.0 / e2e::kRecordRateHz;
  EXPECT_GT(recorded_ms - sounds[1].end_ms, 200);
  EXPECT_LT(e2e::peak_between(recording, sounds[1].end_ms + 1, recorded_ms), kQuiet);
}

// Three tones after a key prompt: from the key that starts them to the end of the player.
const char* const kMelody =
    "w 1 h3 v2 t1\n"
    "\"Melodía\n"
    "k\n"
    "s f 600 d 600\n"
    "s f 500 d 500\n"
    "s f 700 d 700\n";
constexpr double kMelodyMs = 1800;

// The wall time from the key to the end of the player: never less than the tones take,
// and more on a busy machine, whose sleeps end late.
double time_the_melody(TmuxSession& s) {
  EXPECT_TRUE(s.wait_for_text("Melodía"));
  const std::int64_t started_ns = wall_ns();
  s.send_keys({"Enter"});
  const Ending end = wait_end(s);
  EXPECT_EQ(end.code, 0);
  return static_cast<double>(end.at_ns - started_ns) / 1e6;
}

// With a server the sum is in the recording: the tones one after another, each of its
// length in samples, nothing between them.
TEST(SoundE2eTest, BackToBackTonesTakeTheSumOfTheirDurationsWithAServer) {
  SoundServer server;
  SKIP_WITHOUT_SERVER(server);
  server.start_recording();
  auto s = play(kMelody, server.address());
  ASSERT_TRUE(s->started()) << s->error();
  const double elapsed_ms = time_the_melody(*s);
  std::cout << "melody with a server: " << elapsed_ms << " ms\n";
  EXPECT_GE(elapsed_ms, kMelodyMs);

  ASSERT_TRUE(server.record_for(300));
  const std::vector<HeardSound> sounds = e2e::find_sounds(server.stop_recording());
  ASSERT_EQ(sounds.size(), 3u);
  const double hz[] = {600, 500, 700};
  const double ms[] = {600, 500, 700};
  for (std::size_t i = 0; i < 3; ++i) {
    std::cout << "melody tone " << i + 1 << ": " << sounds[i].frequency_hz << " Hz, " << sounds[i].heard_ms << " ms\n";
    EXPECT_TRUE(within(sounds[i].frequency_hz, hz[i], 0.02)) << sounds[i].frequency_hz << " Hz";
    EXPECT_TRUE(within(sounds[i].heard_ms, ms[i], 0.10)) << sounds[i].heard_ms << " ms";
  }
  // Only the fades part one tone from the next: no gap is added between them.
  for (std::size_t i = 0; i + 1 < 3; ++i) EXPECT_LT(sounds[i + 1].start_ms - sounds[i].end_ms, 5) << "after tone " << i + 1;
}

// Without one each tone is the terminal's bell, and the player still sleeps out its length.
TEST(SoundE2eTest, BackToBackTonesTakeTheSumOfTheirDurationsWithoutAServer) {
  testing_support::ScratchDir nowhere;
  auto s = play(kMelody, "unix:" + (nowhere / "no-server-here"));
  ASSERT_TRUE(s->started()) << s->error();
  const double elapsed_ms = time_the_melody(*s);
  std::cout << "melody without a server: " << elapsed_ms << " ms\n";
  EXPECT_GE(elapsed_ms, kMelodyMs);
}

TEST(SoundE2eTest, ConnectsAtTheFirstSoundAndNotBefore) {
  SoundServer server;
  SKIP_WITHOUT_SERVER(server);
  auto s = play("w 1 h3 v2 t1\n\"Antes\nk\ns f 440 d 100\nw 1 h3 v4 t1\n\"Después\nk\n", server.address());
  ASSERT_TRUE(s->started()) << s->error();
  ASSERT_TRUE(s->wait_for_text("Antes"));
  EXPECT_EQ(players_connected(server), 0);
  s->send_keys({"Enter"});
  ASSERT_TRUE(s->wait_for_text("Después"));
  EXPECT_EQ(players_connected(server), 1);
  s->send_keys({"Enter"});
  EXPECT_EQ(wait_end(*s).code, 0);
}

// What happens to the server after the first tone has connected the player to it.
enum class Trouble { kGoesAway, kStopsAnswering };

const char* name_of(Trouble t) { return t == Trouble::kGoesAway ? "GoesAway" : "StopsAnswering"; }
void PrintTo(Trouble t, std::ostream* out) { *out << name_of(t); }

class SoundTroubleTest : public ::testing::TestWithParam<Trouble> {};

TEST_P(SoundTroubleTest, TonesKeepTheirTimeAndNothingIsPrintedOverTheScreen) {
  SoundServer server;
  SKIP_WITHOUT_SERVER(server);
  server.start_recording();
  auto s = play(
      "w 1 h3 v2 t1\n\"Uno\ns f 440 d 200\nk\ns f 440 d 400\ns f 660 d 400\nw 1 h3 v4 t1\n\"Dos\nk\n", server.address());
  ASSERT_TRUE(s->started()) << s->error();
  ASSERT_TRUE(s->wait_for_text("Uno"));
  ASSERT_TRUE(s->wait_for([&] { return players_connected(server) == 1; }));
  // The first tone heard out, and a tenth of a second of quiet after it: the server
  // has played it all, and answered the player's drain before the key wait.
  ASSERT_TRUE(s->wait_for([&] { return heard_out(server.recording(), 100); }));
  server.stop_recording();
  if (GetParam() == Trouble::kGoesAway) server.kill();
  else server.freeze();
  const std::int64_t started_ns = wall_ns();
  s->send_keys({"Enter"});
  ASSERT_TRUE(s->wait_for_text("Dos"));
  const double elapsed_ms = static_cast<double>(wall_ns() - started_ns) / 1e6;
  std::cout << "two tones after the trouble: " << elapsed_ms << " ms\n";
  // The tones take their time. A server that stopped answering costs at most one
  // time-out, at the wait for the key after them, and one that went away none: before
  // "Dos" the player spends less than a time-out (a second) over the tones' time. The
  // bound is the time-out's, however long the tones took on this machine.
  EXPECT_GE(elapsed_ms, 800);
  EXPECT_LT(elapsed_ms, 800 + std::min(platform::kOpenTimeoutMs, platform::kDrainSlackMs));
  for (const std::string& row : s->text()) {
    std::string lower = row;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(lower.find("pulse"), std::string::npos) << row;
    EXPECT_EQ(lower.find("connection"), std::string::npos) << row;
  }
  s->send_keys({"Enter"});
  EXPECT_EQ(wait_end(*s).code, 0);
}

INSTANTIATE_TEST_SUITE_P(Server, SoundTroubleTest, ::testing::Values(Trouble::kGoesAway, Trouble::kStopsAnswering),
                         [](const auto& param_info) { return std::string(name_of(param_info.param)); });

}  // namespace
