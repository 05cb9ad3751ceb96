// Memory for the blocks whose lack a program reports (a lesson's text, a listing, a saved screen).
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace platform {

#ifdef TIZAMAR_ALLOCATION_FAULTS
// Built only with the tests: while a refusal is set, every block a BlockAllocator
// takes asks it first, and a block it refuses throws std::bad_alloc as a system
// out of memory would (testing/failing_allocations.hpp sets one).
class BlockRefusal {
 public:
  virtual ~BlockRefusal() = default;
  virtual bool refuses() = 0;
};
// Sets the refusal (null: none) and gives back the one it replaces.
BlockRefusal* set_block_refusal(BlockRefusal* refusal);
bool block_refused();
#endif

// An allocator for the blocks a program reports running out of, so that the tests
// can make them fail; otherwise the standard allocator.
template <typename T>
struct BlockAllocator {
  using value_type = T;
  BlockAllocator() = default;
  template <typename U>
  BlockAllocator(const BlockAllocator<U>&) {}

  T* allocate(std::size_t n) {
#ifdef TIZAMAR_ALLOCATION_FAULTS
    if (block_refused()) throw std::bad_alloc();
#endif
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) { std::allocator<T>().deallocate(p, n); }

  template <typename U>
  friend bool operator==(const BlockAllocator&, const BlockAllocator<U>&) {
    return true;
  }
};

}  // namespace platform
