// Typed answers: the field at mark 0, its editing, the check and the error notes.
#pragma once

#include <string_view>

namespace player {

struct Player;
struct AnswerOperand;

enum class AnswerCase { kFoldLetters, kExact };

// Asks for the answer the operand expects; `expected_in_lesson` is that answer in the
// lesson's block, shown as the lesson holds it when the learner gives up with Right.
void typed_answer(Player& p, const AnswerOperand& read, std::string_view expected_in_lesson, AnswerCase match);

// The same in a linear session: the question's line ends in the prompt and the learner
// types the answer as a line; the verdict is said as a line.
void linear_typed_answer(Player& p, const AnswerOperand& read, std::string_view expected_in_lesson, AnswerCase match);

}  // namespace player
