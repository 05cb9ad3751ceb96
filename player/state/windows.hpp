// The window record and the stack of windows beneath the current one.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/console.hpp"

namespace player {

inline constexpr int kMaxWindows = 30;
inline constexpr std::size_t kAnswerCapacity = 60;

struct WindowRecord {
  int number = 0;
  int serial = -1;
  // The text area: the cells inside the frame. Text starts in column left + 1.
  int left = 1;
  int top = 1;
  int right = 80;
  int bottom = 25;
  int title_fg = 7;
  int title_bg = 0;
  int normal_fg = 7;
  int normal_bg = 0;
  int current_fg = 7;
  int current_bg = 0;
  int highlight_fg = 0;
  int highlight_bg = 15;
  std::array<int, 10> mark_x{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  std::array<int, 10> mark_y{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  int resume_x = 1;
  int resume_y = 1;
  int return_x = 1;
  int return_y = 1;
  int menu_choice = 0;
  std::string answer;  // at most kAnswerCapacity characters
  std::optional<platform::CellBlock> saved_screen;

  void set_answer(std::string_view text) { answer.assign(text.substr(0, kAnswerCapacity)); }
};

struct WindowStack {
  WindowRecord current;             // the window all writing and prompting uses
  std::vector<WindowRecord> saved;  // the records beneath it; saved[0] is the base record
  int serial_counter = 0;

  int count() const { return static_cast<int>(saved.size()); }
};

}  // namespace player
