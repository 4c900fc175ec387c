// Immutable shared trees: nodes with an intrusive count, taken from
// size-class pools, and the handle that owns one count of a node.
//
// The programs are single-threaded: counts are plain integers and the
// pools have no locks. A node's memory goes back to its pool, never to the
// system, and is reused by the next node of its size. Under
// AddressSanitizer every node is a plain allocation instead, so that a use
// after free stays visible.
//
// A tree type T supplies:
//   using Node = ...;          // starts with `std::uint32_t refs = 1;`
//   static void free(Node*) noexcept;   // defined with free_nodes<T>
//   static void take_children(Node*, Node*& a, Node*& b) noexcept;
//                              // moves up to two children out (null if none)
//   static std::size_t destroy(Node*) noexcept;
//                              // runs the node's destructor, returns its size
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define ZERL_PLAIN_NODES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZERL_PLAIN_NODES 1
#endif
#endif

namespace zerl {

namespace node_pool {

// Sizes are rounded up to 8 bytes; nodes are at most kMaxBytes.
inline constexpr std::size_t kGrain = 8;
inline constexpr std::size_t kMaxBytes = 128;

constexpr std::size_t rounded(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain * kGrain; }

struct FreeCell {
  FreeCell* next;
};

// Free lists per size class and the unused rest of the newest block.
struct State {
  FreeCell* free[kMaxBytes / kGrain + 1];
  char* next;
  char* end;
};
// Constant-initialised and never destroyed: nodes alive at exit stay valid.
inline State state{};

// Starts a new block and takes `bytes` from it (out of line).
void* from_new_block(std::size_t bytes);

// Statistics for benchmarks: bytes of node memory taken from the system.
std::size_t reserved_bytes();

inline void* allocate(std::size_t bytes) {
  const std::size_t r = rounded(bytes);
#ifdef ZERL_PLAIN_NODES
  return ::operator new(r);
#else
  FreeCell*& head = state.free[r / kGrain];
  if (head != nullptr) {
    FreeCell* c = head;
    head = c->next;
    return c;
  }
  if (static_cast<std::size_t>(state.end - state.next) >= r) {
    void* p = state.next;
    state.next += r;
    return p;
  }
  return from_new_block(r);
#endif
}

inline void deallocate(void* p, std::size_t bytes) noexcept {
#ifdef ZERL_PLAIN_NODES
  (void)bytes;
  ::operator delete(p);
#else
  FreeCell*& head = state.free[rounded(bytes) / kGrain];
  auto* c = static_cast<FreeCell*>(p);
  c->next = head;
  head = c;
#endif
}

}  // namespace node_pool

// One count of a node of tree type T, or none. Copying shares the node;
// the last count frees it with T::free.
template <class T>
class NodeRef {
 public:
  using Node = typename T::Node;

  NodeRef() noexcept = default;
  // Takes over the count the caller holds.
  static NodeRef adopt(Node* n) noexcept { return NodeRef(n); }
  // A new node N built from args, with a count of one.
  template <class N, class... A>
  static NodeRef make(A&&... args) {
    static_assert(sizeof(N) <= node_pool::kMaxBytes);
    void* p = node_pool::allocate(sizeof(N));
    try {
      return NodeRef(::new (p) N(std::forward<A>(args)...));
    } catch (...) {
      node_pool::deallocate(p, sizeof(N));
      throw;
    }
  }

  NodeRef(const NodeRef& o) noexcept : n_(o.n_) {
    if (n_ != nullptr) ++n_->refs;
  }
  NodeRef(NodeRef&& o) noexcept : n_(o.n_) { o.n_ = nullptr; }
  NodeRef& operator=(NodeRef o) noexcept {
    std::swap(n_, o.n_);
    return *this;
  }
  ~NodeRef() { drop(n_); }

  Node* get() const noexcept { return n_; }
  // Hands the count to the caller; the handle is left empty.
  Node* take() noexcept { return std::exchange(n_, nullptr); }

  // Gives up one count of n.
  static void drop(Node* n) noexcept {
    if (n != nullptr && --n->refs == 0) T::free(n);
  }

 private:
  explicit NodeRef(Node* n) noexcept : n_(n) {}
  Node* n_ = nullptr;
};

// Frees a node whose count reached zero and every child it held the last
// count of, without recursion and without allocating: the memory of a
// freed node with two dying children keeps the second until the first is
// done. A node with two children is at least three words.
template <class T>
void free_nodes(typename T::Node* n) noexcept {
  using Node = typename T::Node;
  struct Pending {
    Pending* next;
    Node* node;
    std::size_t bytes;
  };
  auto dying = [](Node* c) { return c != nullptr && --c->refs == 0 ? c : nullptr; };
  Pending* pending = nullptr;
  for (;;) {
    while (n != nullptr) {
      Node* a = nullptr;
      Node* b = nullptr;
      T::take_children(n, a, b);
      a = dying(a);
      b = dying(b);
      const std::size_t bytes = T::destroy(n);
      if (a != nullptr && b != nullptr) {
        pending = ::new (static_cast<void*>(n)) Pending{pending, b, bytes};
      } else {
        node_pool::deallocate(n, bytes);
        if (a == nullptr) a = b;
      }
      n = a;
    }
    if (pending == nullptr) return;
    Pending* p = pending;
    pending = p->next;
    n = p->node;
    node_pool::deallocate(p, p->bytes);
  }
}

}  // namespace zerl
