// Helpers of the headless player fixture.
#include "support/headless_player.hpp"

#include "platform/text/cp437.hpp"

namespace testing_support {

std::string HeadlessPlayer::text(int col, int row, int length) {
  std::string bytes;
  for (int c = col; c < col + length && c <= platform::Screen::kCols; ++c)
    bytes += static_cast<char>(console.screen().at(c, row).ch);
  return cp437::to_utf8(bytes);
}

}  // namespace testing_support
