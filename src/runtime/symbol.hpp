// Interned texts: a Symbol is a one-pointer handle to an immutable string
// that every Symbol of equal text shares. The process-wide table holds its
// entries weakly: an entry leaves it with its last Symbol.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/node.hpp"

namespace zerl {

struct SymbolTree {
  struct Node {
    Node(std::string t, std::uint32_t h) : hash(h), text(std::move(t)) {}
    std::uint32_t refs = 1;
    std::uint32_t hash;
    std::string text;
  };
  static void free(Node* n) noexcept;
  static void take_children(Node*, Node*&, Node*&) noexcept {}
  static std::size_t destroy(Node* n) noexcept;
};

class Symbol {
 public:
  explicit Symbol(std::string_view text);
  explicit Symbol(std::string&& text);
  explicit Symbol(const std::string& text) : Symbol(std::string_view(text)) {}
  explicit Symbol(const char* text) : Symbol(std::string_view(text)) {}

  const std::string& str() const noexcept { return ref_.get()->text; }
  // Equal texts are one node.
  bool operator==(const Symbol& o) const noexcept { return ref_.get() == o.ref_.get(); }

  // The number of distinct texts alive.
  static std::size_t count();

 private:
  NodeRef<SymbolTree> ref_;
};

}  // namespace zerl
