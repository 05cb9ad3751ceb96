// The commands that take time: sounds (s) and pauses (d).
#pragma once

#include <algorithm>
#include <cstdint>

#include "player/commands/command_row.hpp"
#include "player/commands/lesson_check.hpp"
#include "player/interaction/errors.hpp"
#include "player/screen/primitives.hpp"
#include "player/script/operands.hpp"
#include "player/state/player.hpp"

namespace player {

inline void cmd_sound(Player& p, const char* operand) {
  constexpr int kMaxBeeps = 20;
  constexpr int kGapMs = 50;
  const SoundOperand read = read_sound_operand(operand);
  if (!read.ok) bad_parameters(p);
  if (read.tone) {
    play_tone(p, read.frequency_hz, read.duration_ms);
    return;
  }
  for (int i = 0; i < std::min(read.beeps, kMaxBeeps); ++i) {
    beep(p);
    p.console.sleep_ms(kGapMs);
  }
}

inline void cmd_delay(Player& p, const char* operand) {
  const DelayOperand read = read_delay_operand(operand);
  if (!read.ok) bad_parameters(p);
  // The wait is a 16-bit unsigned count: -1 stands for 65535 ms.
  p.console.sleep_ms(static_cast<std::uint16_t>(read.ms));
}

// Linear: sounds are heard as on the screen; a pause for effect takes no time.
inline void linear_delay(Player& p, const char* operand) {
  if (!read_delay_operand(operand).ok) bad_parameters(p);
}

inline void check_sound(LessonCheck& c, std::size_t i, const char* letter) {
  c.parameters(i, letter, read_sound_operand(letter + 1));
}

inline void check_delay(LessonCheck& c, std::size_t i, const char* letter) {
  c.parameters(i, letter, read_delay_operand(letter + 1));
}

inline constexpr CommandRow kSoundAndPauseCommands[] = {
    {'s', cmd_sound, check_sound, cmd_sound},
    {'d', cmd_delay, check_delay, linear_delay},
};

}  // namespace player
