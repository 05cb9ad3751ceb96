// Key prompts (k, K), menus (m) and typed answers (a, A).
#pragma once

namespace player {

struct Player;

void cmd_key_prompt(Player& p, const char* operand);
void cmd_key_prompt_exact(Player& p, const char* operand);
void cmd_menu(Player& p, const char* operand);
void cmd_answer(Player& p, const char* operand);
void cmd_answer_exact(Player& p, const char* operand);

}  // namespace player
