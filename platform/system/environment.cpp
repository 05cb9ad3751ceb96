// The environment's variables.
#include "environment.hpp"

#include <cstdlib>

namespace platform {

// Wraps the process environment, copying values out so that a later set_env() cannot change a
// string already returned.
std::optional<std::string> get_env(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr) return std::nullopt;
  return std::string(v);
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
