// The environment, the reported memory size and the allocation-failure test hook.
#include "environment.hpp"

#include <cstdlib>

namespace platform {

namespace {
int memory_kb_override = 0;
int allocations_before_failure = -1;
int failures_left = 0;
}  // namespace

std::optional<std::string> get_env(const char* name) {
  const char* v = std::getenv(name);
  if (v == nullptr) return std::nullopt;
  return std::string(v);
}

int conventional_memory_kb() { return memory_kb_override > 0 ? memory_kb_override : 640; }

void set_conventional_memory_kb_for_test(int kb) { memory_kb_override = kb; }

void fail_allocations_for_test(int after, int count) {
  allocations_before_failure = after;
  failures_left = count;
}

bool allocation_should_fail() {
  if (failures_left <= 0) return false;
  if (allocations_before_failure > 0) {
    --allocations_before_failure;
    return false;
  }
  --failures_left;
  return true;
}

}  // namespace platform
