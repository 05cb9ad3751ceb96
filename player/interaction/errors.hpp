// Fatal reports (the status line or the error window), and the exit that follows them.
#pragma once

#include <string_view>

#include "player/state/fault.hpp"

namespace player {

struct Player;

[[noreturn]] void status_error(Player& p, std::string_view message, std::string_view detail = {});
[[noreturn]] void script_error(Player& p, std::string_view message);
// The same with a file name (CP437) where the script line goes: a report made
// before the lesson is read.
[[noreturn]] void script_error(Player& p, std::string_view message, std::string_view file_name);
[[noreturn]] void bad_parameters(Player& p);
// Shows a fault thrown by the layers below as its fatal report.
[[noreturn]] void report_fault(Player& p, const LessonFault& fault);

// Critical errors of the disk and the printer, and the break key.
enum class CriticalDevice { kDisk, kPrinter };
enum class CriticalAnswer { kRetry, kAbort, kFail };
// error_code 9 is the printer out of paper.
CriticalAnswer critical_error_handler(Player& p, int error_code, CriticalDevice device);
void break_handler(Player& p);

// After a failed read of a lesson or listing file: shows the disk box. True when
// the learner asks to read again; Esc there ends the player (exit code 1).
bool retry_disk_read(Player& p);

}  // namespace player
