// Memory for the blocks whose lack a program reports (a lesson's text, a listing, a saved screen): left
// unfilled, and in large pages where the system has them.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace platform {

// From this size a block gets its own mapping, which the system may back with
// large pages: a 10 MB lesson then costs a few page faults instead of thousands.
inline constexpr std::size_t kLargeBlockBytes = std::size_t{2} << 20;

// A mapping of at least `bytes` (zero-filled by the system), or null when there is no memory.
void* map_large_block(std::size_t bytes);
void unmap_large_block(void* block, std::size_t bytes);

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

// An allocator for the blocks a program reports running out of: a new element is
// left as it was (the vector's own value filling is skipped), and a large block
// comes from map_large_block.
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
    if (n * sizeof(T) < kLargeBlockBytes) return std::allocator<T>().allocate(n);
    void* block = map_large_block(n * sizeof(T));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* p, std::size_t n) {
    if (n * sizeof(T) < kLargeBlockBytes) std::allocator<T>().deallocate(p, n);
    else unmap_large_block(p, n * sizeof(T));
  }
  // Default insertion leaves the element unwritten; any other construction is the usual one.
  template <typename U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <typename U>
  friend bool operator==(const BlockAllocator&, const BlockAllocator<U>&) {
    return true;
  }
};

}  // namespace platform
