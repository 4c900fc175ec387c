#include "runtime/node.hpp"

#include <cstdlib>

namespace zerl::node_pool {

namespace {

// Blocks grow from 64 KiB to 2 MiB, so that small runs stay small.
std::size_t g_block_bytes = std::size_t{64} << 10;
constexpr std::size_t kLargestBlock = std::size_t{2} << 20;
std::size_t g_reserved = 0;

}  // namespace

void* from_new_block(std::size_t bytes) {
  // What is left of the old block is smaller than any request that
  // reaches here: it goes to the free list of its size, if it has one.
  const std::size_t rest = static_cast<std::size_t>(state.end - state.next);
  if (rest >= kGrain) deallocate(state.next, rest);
  char* block = static_cast<char*>(std::malloc(g_block_bytes));
  if (block == nullptr) throw std::bad_alloc();
  g_reserved += g_block_bytes;
  state.next = block + bytes;
  state.end = block + g_block_bytes;
  if (g_block_bytes < kLargestBlock) g_block_bytes *= 2;
  return block;
}

std::size_t reserved_bytes() { return g_reserved; }

}  // namespace zerl::node_pool
