// The trail stack: windows opened and calls made, the prompts recorded in them, and going back.
#pragma once

#include <array>
#include <string_view>

namespace player {

struct Player;

inline constexpr int kKindOpened = -1;
inline constexpr int kKindKey = -2;
inline constexpr int kKindAnswer = -3;
inline constexpr int kMaxTrail = 1000;

struct TrailEntry {
  const char* line = nullptr;  // the command letter of the w or x line that pushed it
  int window_id = -1;          // serial of the window a w line opened; -1 for a call
  int kind = kKindOpened;
  const char* resume = nullptr;  // the prompt recorded with the kind

  bool is_window() const { return line != nullptr && *line == 'w'; }
  bool is_call() const { return line != nullptr && *line == 'x'; }
};

struct Trail {
  std::array<TrailEntry, kMaxTrail> entries{};
  int count = 0;
};

enum class IncludeCurrent { kNo, kYes };

void PushTrail(Player& p, const char* line, int window_id, int kind, const char* resume);
void PopTrail(Player& p);
void MarkWindowEntry(Player& p, int kind, const char* resume);
// target: 'k' any recorded prompt, 'm' a menu, 'a' a typed answer.
void NavigateBack(Player& p, char target, IncludeCurrent include);

// Script commands x, r, i, e, b.
void cmd_call(Player& p, const char* operand);
void cmd_return(Player& p, const char* operand);
void cmd_if(Player& p, const char* operand);
void cmd_else(Player& p, const char* operand);
void cmd_back(Player& p, const char* operand);

// Texts match when equal, the letters a-z taken as A-Z; trailing blanks count.
bool texts_match(std::string_view a, std::string_view b);

}  // namespace player
