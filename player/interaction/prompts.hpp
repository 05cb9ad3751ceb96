// Key prompts and menus: waiting for the learner, and leaving a mark in the trail.
#pragma once

#include "platform/terminal/keycode.hpp"

namespace player {

struct Player;
struct MenuOperand;

enum class KeyMatch { kFoldLetters, kExact };

// The key a prompt waits for: Return unless the lesson names one.
struct ExpectedKey {
  int value = platform::key::kReturn;
  bool named = false;
};

// Waits for the expected key (kFoldLetters: a letter in either case), or for Left,
// Right or Esc, which leave the prompt; F1 shows the help, other keys beep.
void key_prompt(Player& p, ExpectedKey expected, KeyMatch match);
// The menu bar over the items at mark 0, moved by Up and Down; Return or Right chooses.
void menu(Player& p, const MenuOperand& read);

}  // namespace player
