// Square-wave tones as samples: their pitch and length, the silent frequencies, and the fades at the ends of a sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/system/tone.hpp"

namespace {

using platform::kSampleRateHz;
using platform::kToneAmplitude;
using platform::render_tones;
using platform::samples_until_ms;
using platform::Tone;

std::vector<std::int16_t> render(std::initializer_list<Tone> tones) { return render_tones(std::vector<Tone>(tones)); }

int peak(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  int p = 0;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
  return p;
}

std::size_t ms(double t) { return static_cast<std::size_t>(t * kSampleRateHz / 1000.0); }

// Rising crossings of zero per second.
double measured_frequency(const std::vector<std::int16_t>& s) {
  int rising = 0;
  for (std::size_t i = 1; i < s.size(); ++i) rising += s[i - 1] < 0 && s[i] >= 0;
  return rising * static_cast<double>(kSampleRateHz) / static_cast<double>(s.size());
}

TEST(SoundToneTest, AToneHasItsPitchAndExactlyItsLength) {
  const Tone cases[] = {{100, 200}, {440, 500}, {880, 250}, {4000, 30}, {9000, 100}};
  for (const Tone& t : cases) {
    const auto s = render({t});
    EXPECT_EQ(s.size(), static_cast<std::size_t>(samples_until_ms(t.duration_ms))) << t.frequency_hz;
    EXPECT_NEAR(measured_frequency(s), t.frequency_hz, t.frequency_hz * 0.005 + 1000.0 / t.duration_ms)
        << t.frequency_hz;
    // A square wave: at full level across the middle, never beyond it.
    EXPECT_EQ(peak(s, 0, s.size()), kToneAmplitude) << t.frequency_hz;
  }
}

TEST(SoundToneTest, FrequenciesOutsideTheSpeakersRangeAreSilenceForTheirTime) {
  for (int hz : {0, -440, kSampleRateHz / 2 + 1, 30000}) {
    const auto s = render({{hz, 100}});
    EXPECT_EQ(s.size(), ms(100)) << hz;
    EXPECT_EQ(peak(s, 0, s.size()), 0) << hz;
  }
  EXPECT_TRUE(platform::is_audible(kSampleRateHz / 2));
  EXPECT_TRUE(platform::is_audible(1));
}

TEST(SoundToneTest, ASoundFadesInAndOutSoThatItDoesNotClick) {
  const auto s = render({{440, 200}});
  // It starts and ends close to zero and rises over the first milliseconds.
  EXPECT_LT(std::abs(s.front()), kToneAmplitude / 20);
  EXPECT_LT(std::abs(s.back()), kToneAmplitude / 20);
  EXPECT_LT(peak(s, 0, ms(1)), kToneAmplitude / 2);
  EXPECT_LT(peak(s, s.size() - ms(1), s.size()), kToneAmplitude / 2);
  EXPECT_EQ(peak(s, ms(platform::kFadeMs + 1), s.size() - ms(platform::kFadeMs + 1)), kToneAmplitude);
  // No step between neighbours is larger than a square wave's own edge.
  for (std::size_t i = 1; i < s.size(); ++i) ASSERT_LE(std::abs(s[i] - s[i - 1]), 2 * kToneAmplitude);

  // Shorter than two fades: still silent at both ends, and heard in between.
  const auto short_one = render({{1000, 3}});
  EXPECT_LT(std::abs(short_one.front()), kToneAmplitude / 10);
  EXPECT_LT(std::abs(short_one.back()), kToneAmplitude / 10);
  EXPECT_GT(peak(short_one, 0, short_one.size()), kToneAmplitude / 4);
}

TEST(SoundToneTest, TonesInOneSoundRunOnWithoutFadingBetweenThem) {
  // The chirp: each step starts at full level where the one before stopped.
  const auto chirp = render({{500, 30}, {1000, 30}, {2000, 30}, {4000, 30}});
  EXPECT_EQ(chirp.size(), ms(120));
  for (int edge_ms : {30, 60, 90}) EXPECT_EQ(peak(chirp, ms(edge_ms - 1), ms(edge_ms + 1)), kToneAmplitude) << edge_ms;
  // A rest inside a sound is silence, and the tones on each side fade at it.
  const auto with_rest = render({{440, 20}, {0, 20}, {440, 20}});
  EXPECT_EQ(peak(with_rest, ms(20) + 1, ms(40) - 1), 0);
  EXPECT_LT(std::abs(with_rest[ms(20) - 1]), kToneAmplitude / 20);
  EXPECT_LT(std::abs(with_rest[ms(40) + 1]), kToneAmplitude / 20);
}

TEST(SoundToneTest, ARunOfTonesLosesNoFractionOfASample) {
  // 7 ms is 308.7 samples: three of them are 926 samples, not 3 x 308.
  EXPECT_EQ(render({{440, 7}, {660, 7}, {880, 7}}).size(), 926u);
  EXPECT_EQ(render({{440, 0}, {440, -5}}).size(), 0u);
}

}  // namespace
