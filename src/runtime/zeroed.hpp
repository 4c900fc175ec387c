// Large arrays that start as zero bytes, taken straight from the system:
// from 2 MiB on they are aligned huge pages where the system offers them,
// so that first touches and random probes cost fewer page faults and TLB
// misses.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace zerl {

namespace zeroed_memory {
// bytes of zeros; std::bad_alloc when the system has none.
void* allocate(std::size_t bytes);
void release(void* p, std::size_t bytes) noexcept;
}  // namespace zeroed_memory

// n elements of T whose all-zero bytes are a valid value, every element
// starting as that value.
template <class T>
class ZeroedArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  ZeroedArray() noexcept = default;
  explicit ZeroedArray(std::size_t n) : p_(static_cast<T*>(zeroed_memory::allocate(n * sizeof(T)))), n_(n) {}
  ZeroedArray(ZeroedArray&& o) noexcept : p_(std::exchange(o.p_, nullptr)), n_(std::exchange(o.n_, 0)) {}
  ZeroedArray& operator=(ZeroedArray&& o) noexcept {
    std::swap(p_, o.p_);
    std::swap(n_, o.n_);
    return *this;
  }
  ~ZeroedArray() {
    if (p_ != nullptr) zeroed_memory::release(p_, n_ * sizeof(T));
  }

  std::size_t size() const noexcept { return n_; }
  T& operator[](std::size_t i) noexcept { return p_[i]; }
  const T& operator[](std::size_t i) const noexcept { return p_[i]; }
  T* begin() noexcept { return p_; }
  T* end() noexcept { return p_ + n_; }
  const T* begin() const noexcept { return p_; }
  const T* end() const noexcept { return p_ + n_; }

 private:
  T* p_ = nullptr;
  std::size_t n_ = 0;
};

}  // namespace zerl
