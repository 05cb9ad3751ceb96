// The speaker on the headless host's clock and bell: the sound output opened at the first sound, tones queued back to back,
// the bell when there is no output or it is lost, silence, and the time every sound takes by the clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/terminal/host/memory_host.hpp"
#include "platform/system/speaker.hpp"

namespace {

using platform::SoundMode;
using platform::Speaker;
using platform::Tone;

// What a fake output was asked, and how it fails.
struct OutputLog {
  int opens = 0;
  std::vector<std::vector<std::int16_t>> queued;
  std::vector<std::int64_t> drain_timeouts_ms;
  bool refuse_open = false;
  int fail_queue_at = -1;  // the index of the queue call that fails, -1 for none
  bool fail_drain = false;
};

class FakeOutput final : public platform::SoundOutput {
 public:
  explicit FakeOutput(OutputLog& log) : log_(log) {}
  bool queue(std::vector<std::int16_t> samples) override {
    if (static_cast<int>(log_.queued.size()) == log_.fail_queue_at) return false;
    log_.queued.push_back(std::move(samples));
    return true;
  }
  bool drain(std::int64_t timeout_ms) override {
    log_.drain_timeouts_ms.push_back(timeout_ms);
    return !log_.fail_drain;
  }

 private:
  OutputLog& log_;
};

class SoundSpeakerTest : public ::testing::Test {
 protected:
  Speaker make(SoundMode mode) {
    return Speaker(mode, host.instant_clock(), [this] { host.bell(); }, [this]() -> std::unique_ptr<platform::SoundOutput> {
      ++log.opens;
      if (log.refuse_open) return nullptr;
      return std::make_unique<FakeOutput>(log);
    });
  }
  // Sounds one tone and gives the time it took by the host's clock.
  std::int64_t sound(Speaker& speaker, int hz, int ms) {
    const std::int64_t start = host.instant_clock().now_ms();
    const Tone tone{hz, ms};
    speaker.sound(std::span<const Tone>(&tone, 1));
    return host.instant_clock().now_ms() - start;
  }

  OutputLog log;
  platform::MemoryHost host;
};

std::size_t samples(std::int64_t ms) { return static_cast<std::size_t>(platform::samples_until_ms(ms)); }

TEST_F(SoundSpeakerTest, OpensTheOutputAtTheFirstSoundOnlyAndOnce) {
  Speaker speaker = make(SoundMode::kServer);
  speaker.drain();
  EXPECT_EQ(log.opens, 0);  // nothing sounded yet: no connection
  sound(speaker, 440, 100);
  sound(speaker, 660, 100);
  speaker.close();
  EXPECT_EQ(log.opens, 1);
  EXPECT_EQ(log.queued.size(), 2u);
  EXPECT_EQ(host.bells(), 0);
}

TEST_F(SoundSpeakerTest, FallsBackToTheBellWithTheSameTimingWhenTheOutputIsMissingOrLost) {
  struct Case {
    const char* name;
    bool refuse_open;
    int fail_queue_at;
    bool fail_drain;
    int bells;  // over three tones, drained after each
  };
  const Case cases[] = {
      {"no library or no server", true, -1, false, 3},
      {"the server goes away at the second tone", false, 1, false, 2},
      {"the server stops answering at a drain", false, -1, true, 2},
      {"the server stays", false, -1, false, 0},
  };
  for (const Case& c : cases) {
    log = OutputLog{};
    log.refuse_open = c.refuse_open;
    log.fail_queue_at = c.fail_queue_at;
    log.fail_drain = c.fail_drain;
    const int bells_before = host.bells();
    Speaker speaker = make(SoundMode::kServer);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(sound(speaker, 440, 250), 250) << c.name;
      speaker.drain();
    }
    EXPECT_EQ(host.bells() - bells_before, c.bells) << c.name;
    EXPECT_EQ(log.opens, 1) << c.name << ": a lost server is not asked again";
  }
}

TEST_F(SoundSpeakerTest, SilenceKeepsTheTimeAndSoundsNothing) {
  Speaker speaker = make(SoundMode::kSilent);
  EXPECT_EQ(sound(speaker, 440, 300), 300);
  const Tone chirp[] = {{500, 30}, {1000, 30}, {2000, 30}, {4000, 30}};
  const std::int64_t start = host.instant_clock().now_ms();
  speaker.sound(chirp);
  EXPECT_EQ(host.instant_clock().now_ms() - start, 120);
  EXPECT_EQ(host.bells(), 0);
  EXPECT_EQ(log.opens, 0);
}

TEST_F(SoundSpeakerTest, TheBellRingsOncePerSoundAndNotForARest) {
  Speaker speaker = make(SoundMode::kBell);
  const Tone chirp[] = {{500, 30}, {1000, 30}, {2000, 30}, {4000, 30}};
  speaker.sound(chirp);
  EXPECT_EQ(host.bells(), 1);
  EXPECT_EQ(sound(speaker, 0, 200), 200);
  EXPECT_EQ(sound(speaker, 30000, 200), 200);
  EXPECT_EQ(host.bells(), 1);
  EXPECT_EQ(log.opens, 0);
}

TEST_F(SoundSpeakerTest, ATonePlayedWhileTheOneBeforeIsHeardFollowsItWithTheSameGapAsOnTheClock) {
  // A sound from quiet starts kLeadMs ahead of the clock; the next one keeps the gap
  // that the clock shows between them, none when they come back to back.
  struct Case {
    std::int64_t gap_ms;
    std::size_t padding;
  };
  const Case cases[] = {{0, 0}, {20, samples(20)}, {platform::kLeadMs, samples(platform::kLeadMs)}, {300, samples(platform::kLeadMs)}};
  for (const Case& c : cases) {
    log = OutputLog{};
    Speaker speaker = make(SoundMode::kServer);
    sound(speaker, 440, 100);
    host.instant_clock().advance_ms(c.gap_ms);
    sound(speaker, 880, 100);
    ASSERT_EQ(log.queued.size(), 2u);
    EXPECT_EQ(log.queued[0].size(), samples(platform::kLeadMs) + samples(100)) << c.gap_ms;
    EXPECT_EQ(log.queued[1].size(), c.padding + samples(100)) << c.gap_ms;
    for (std::size_t i = 0; i < c.padding; ++i) ASSERT_EQ(log.queued[1][i], 0) << c.gap_ms;
  }
}

TEST_F(SoundSpeakerTest, DrainsOnlyWhatWasQueuedSinceTheLastDrain) {
  Speaker speaker = make(SoundMode::kServer);
  sound(speaker, 440, 100);
  speaker.drain();
  speaker.drain();
  ASSERT_EQ(log.drain_timeouts_ms.size(), 1u);
  // Time for the lead still to be heard, and some to spare.
  EXPECT_GE(log.drain_timeouts_ms[0], platform::kLeadMs + platform::kDrainSlackMs);
  sound(speaker, 440, 100);
  speaker.close();
  EXPECT_EQ(log.drain_timeouts_ms.size(), 2u);
}

}  // namespace
