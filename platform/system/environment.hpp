// Facts about the machine and the process: environment variables and memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// An environment variable, or nullopt when it is not set.
std::optional<std::string> get_env(const char* name);

// Conventional memory in kilobytes, as the BIOS reports it: 640 on this machine.
int conventional_memory_kb();
void set_conventional_memory_kb_for_test(int kb);  // 0 restores the real figure

// Tests make the next allocations fail: `count` failures, after `after` successes.
void fail_allocations_for_test(int after, int count);
// True when the allocation asked for now is to fail (consumes one failure).
bool allocation_should_fail();

}  // namespace platform
