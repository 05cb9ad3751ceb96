// Speaker sounds through the console's bell, timed by its clock.
#include "sound.hpp"

namespace platform {

void play_tone(Console& console, int /*frequency_hz*/, int duration_ms) {
  console.bell();
  console.sleep_ms(duration_ms);
}

void beep(Console& console) {
  console.bell();
  for (int hz = 500; hz < 8000; hz *= 2) console.sleep_ms(30);
}

}  // namespace platform
