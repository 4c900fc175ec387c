/*
 * Keeps the process-wide intern table behind Symbol. intern hashes the text and returns the
 * existing node with its count raised, or else it makes a node and inserts it. When the last
 * handle goes, SymbolTree::free takes the node out of the table before deallocating it. The table
 * is a power-of-two array of node pointers kept at most half full.
 */
#include "runtime/symbol.hpp"

#include <cstring>
#include <memory>

namespace zerl {

namespace {

using Node = SymbolTree::Node;

std::uint32_t hash_of(std::string_view s) {
  // FNV-1a over 8-byte words, then a final mix.
  std::uint64_t h = 0xcbf29ce484222325ULL ^ s.size();
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t w;
    // memcpy reads a word with no alignment requirement. A 13-byte text takes one word, then five
    // single bytes.
    std::memcpy(&w, s.data() + i, 8);
    h = (h ^ w) * 0x100000001b3ULL;
  }
  for (; i < s.size(); ++i) h = (h ^ static_cast<unsigned char>(s[i])) * 0x100000001b3ULL;
  h ^= h >> 29;
  h *= 0xbf58476d1ce4e5b9ULL;
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// Open addressing with linear probing; erasing shifts the run back, so no
// tombstones. Never destroyed: symbols may die during exit.
class Table {
 public:
  Node* find(std::string_view text, std::uint32_t h) const {
    if (slots_ == nullptr) return nullptr;
    // The probe always ends: reserve_one keeps the table at most half full, so an empty slot
    // always exists.
    for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
      Node* n = slots_[i];
      if (n == nullptr) return nullptr;
      if (n->hash == h && n->text == text) return n;
    }
  }
  // Room for one more entry, so that insert cannot fail.
  void reserve_one() {
    // Example: capacity 64 holds up to 32 entries. Reserving for the 33rd gives 33 * 2 > 64, so
    // the table doubles to 128.
    if ((count_ + 1) * 2 > capacity()) grow();
  }
  void insert(Node* n) noexcept {
    place(n);
    ++count_;
  }
  void erase(const Node* n) noexcept {
    std::size_t i = n->hash & mask_;
    while (slots_[i] != n) i = (i + 1) & mask_;
    for (std::size_t j = (i + 1) & mask_; slots_[j] != nullptr; j = (j + 1) & mask_) {
      const std::size_t home = slots_[j]->hash & mask_;
      // Move j back to the hole at i unless its home lies in (i, j].
      if (((j - home) & mask_) >= ((j - i) & mask_)) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = nullptr;
    --count_;
  }
  std::size_t size() const { return count_; }

 private:
  std::size_t capacity() const { return slots_ == nullptr ? 0 : mask_ + 1; }
  void place(Node* n) noexcept {
    std::size_t i = n->hash & mask_;
    while (slots_[i] != nullptr) i = (i + 1) & mask_;
    slots_[i] = n;
  }
  void grow() {
    const std::size_t old = capacity();
    Node** old_slots = slots_;
    // Capacities stay powers of two, so that mask_ = cap - 1 can replace a modulo.
    const std::size_t cap = old == 0 ? 64 : old * 2;
    slots_ = new Node*[cap]();
    mask_ = cap - 1;
    for (std::size_t i = 0; i < old; ++i)
      if (old_slots[i] != nullptr) place(old_slots[i]);
    delete[] old_slots;
  }

  Node** slots_ = nullptr;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

Table& table() {
  static Table* t = new Table();
  return *t;
}

template <class Text>
NodeRef<SymbolTree> intern(Text&& text) {
  const std::uint32_t h = hash_of(text);
  Table& t = table();
  if (Node* n = t.find(text, h)) {
    // The count is raised here, and the handle adopts that reference.
    ++n->refs;
    return NodeRef<SymbolTree>::adopt(n);
  }
  // Growing first means a throw from grow happens before any node exists, and the noexcept insert
  // that follows cannot fail.
  t.reserve_one();
  // Forwarding lets the std::string&& overload move its text into the node.
  NodeRef<SymbolTree> r = NodeRef<SymbolTree>::make<Node>(std::string(std::forward<Text>(text)), h);
  t.insert(r.get());
  return r;
}

}  // namespace

void SymbolTree::free(Node* n) noexcept {
  // Erasing before deallocating keeps find from ever reaching a freed node.
  table().erase(n);
  node_pool::deallocate(n, destroy(n));
}

std::size_t SymbolTree::destroy(Node* n) noexcept {
  n->~Node();
  return sizeof(Node);
}

Symbol::Symbol(std::string_view text) : ref_(intern(text)) {}

Symbol::Symbol(std::string&& text) : ref_(intern(std::move(text))) {}

std::size_t Symbol::count() { return table().size(); }

}  // namespace zerl
