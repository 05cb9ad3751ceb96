// FailingAllocations: the blocks a program reports running out of, made to fail on purpose while it lives.
#pragma once

#include "platform/system/memory.hpp"

namespace platform {

// While it lives, the blocks BlockAllocator takes (a lesson's text and its read
// buffer, a listing's lines, a saved screen) fail as a system out of memory would:
// `count` of them, after `after` that are given. Counts every such block the
// program takes, from the one it was made before.
class FailingAllocations final : public BlockRefusal {
 public:
  FailingAllocations(int after, int count);
  ~FailingAllocations() override;
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;

  bool refuses() override;

 private:
  int after_;
  int count_;
  BlockRefusal* before_;
};

}  // namespace platform
