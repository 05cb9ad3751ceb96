// A player on the headless console, for scenario tests: keys in, screen and answer out.
#pragma once

#include <string>
#include <string_view>

#include "platform/console/console.hpp"
#include "platform/console/headless.hpp"
#include "player/core/player.hpp"

namespace testing_support {

struct HeadlessPlayer {
  platform::HeadlessHost host;
  platform::Console console{host};
  player::Player player{console};

  platform::Screen& screen() { return console.screen(); }
  const platform::Cell& cell(int col, int row) { return console.screen().at(col, row); }
  // The characters of a row from `col`, `length` cells, as UTF-8.
  std::string text(int col, int row, int length);
};

}  // namespace testing_support
