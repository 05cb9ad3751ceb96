// Facts about the machine and the process: environment variables and memory.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// An environment variable, or nullopt when it is not set.
std::optional<std::string> get_env(const char* name);
// Sets an environment variable for this process and the programs it starts.
void set_env(const char* name, const std::string& value);

// This process's environment as "NAME=value" entries, with `changes` (entries of the
// same form) in place of those of their names, or added: what a child is given.
std::vector<std::string> environment_with(const std::vector<std::string>& changes);

// A switch in the environment (TIZAMAR_SILENT=1): set to anything but "" or "0".
bool env_flag(const char* name);

// Conventional memory in kilobytes, as the BIOS reports it: 640 on this machine.
inline constexpr int kConventionalMemoryKb = 640;

}  // namespace platform
