// The refusal that makes the blocks a program reports running out of fail, a given number of them.
#include "testing/failing_allocations.hpp"

namespace platform {

FailingAllocations::FailingAllocations(int after, int count)
    : after_(after), count_(count), before_(set_block_refusal(this)) {}

FailingAllocations::~FailingAllocations() { set_block_refusal(before_); }

bool FailingAllocations::refuses() {
  if (count_ <= 0) return false;
  if (after_ > 0) {
    --after_;
    return false;
  }
  --count_;
  return true;
}

}  // namespace platform
