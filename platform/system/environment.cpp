// The environment's variables.
#include "environment.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace platform {

// Wraps the process environment, copying values out so that a later set_env() cannot change a
// string already returned.
std::optional<std::string> get_env(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr) return std::nullopt;
  return std::string(v);
}

std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string_view entry = *e;
    const std::string_view name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const std::string& c : changes)
      if (std::string_view(c).substr(0, c.find('=')) == name) replaced = true;
    if (!replaced) env.emplace_back(entry);
  }
  env.insert(env.end(), changes.begin(), changes.end());
  return env;
}

bool env_flag(const char* name) {
  const std::optional<std::string> value = get_env(name);
  // Only these exact values are off; "00" or "no" counts as on.
  return value && !value->empty() && *value != "0";
}

}  // namespace platform

namespace platform {

void set_env(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

}  // namespace platform
