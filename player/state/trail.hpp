// The trail stack: windows opened and calls made, and the prompts recorded in them.
#pragma once

#include <array>
#include <string_view>

namespace player {

struct Player;

inline constexpr int kKindOpened = -1;
inline constexpr int kKindKey = -2;
inline constexpr int kKindAnswer = -3;
inline constexpr int kMaxTrail = 1000;

// What going back looks for in the trail: any recorded prompt (b k, the Left key),
// a menu (b m, the Esc key) or a typed answer (b a).
enum class BackTarget { kAnyPrompt, kMenu, kAnswer };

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

// Records a window opened or a call made; a full trail is a script fault.
void push_trail(Player& p, const char* line, int window_id, int kind, const char* resume);
// Records the prompt `kind` and where it resumes in the innermost window entry.
void mark_window_entry(Player& p, int kind, const char* resume);

}  // namespace player
