#include "runtime/node.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/symbol.hpp"

namespace zerl {
namespace {

// A small tree type: nodes with up to two children and a count of the
// nodes alive.
int g_alive = 0;

struct TestTree {
  struct Node {
    Node(Node* x, Node* y) : a(x), b(y) { ++g_alive; }
    ~Node() { --g_alive; }
    std::uint32_t refs = 1;
    Node* a;
    Node* b;
  };
  static void free(Node* n) noexcept { free_nodes<TestTree>(n); }
  static void take_children(Node* n, Node*& a, Node*& b) noexcept {
    a = std::exchange(n->a, nullptr);
    b = std::exchange(n->b, nullptr);
  }
  static std::size_t destroy(Node* n) noexcept {
    n->~Node();
    return sizeof(Node);
  }
};
using Ref = NodeRef<TestTree>;

// A new node holding one count of each child given.
Ref node(const Ref& a = Ref(), const Ref& b = Ref()) {
  Ref ca = a, cb = b;
  return Ref::make<TestTree::Node>(ca.take(), cb.take());
}

TEST(NodeRef, DeepAndWideTreesAreFreedWithoutRecursion) {
  {
    Ref chain = node();
    for (int i = 0; i < 1'000'000; ++i) chain = node(chain);
    Ref wide = node();
    for (int i = 0; i < 1'000'000; ++i) wide = i % 2 ? node(wide, node()) : node(node(), wide);
    EXPECT_EQ(g_alive, 1'000'001 + 2'000'001);
  }
  EXPECT_EQ(g_alive, 0);
}

TEST(NodeRef, SharedChildrenLiveUntilTheirLastHolder) {
  Ref leaf = node();
  Ref both = node(leaf, leaf);
  Ref parent = node(both, node(leaf));
  leaf = Ref();
  EXPECT_EQ(g_alive, 4);
  Ref kept = both;
  parent = Ref();
  EXPECT_EQ(g_alive, 2);  // both and the leaf under it
  EXPECT_EQ(kept.get()->a, kept.get()->b);
  kept = Ref();
  both = Ref();
  EXPECT_EQ(g_alive, 0);
}

TEST(NodeRef, FreedMemoryIsReused) {
  void* first = node().get();  // freed at once
  EXPECT_EQ(node().get(), first);
}

TEST(Symbol, EqualTextsShareOneEntryWhileAlive) {
  const std::size_t before = Symbol::count();
  {
    Symbol a("alpha"), b(std::string("alpha")), c("beta");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    EXPECT_EQ(b.str(), "alpha");
    EXPECT_EQ(Symbol::count(), before + 2);
  }
  EXPECT_EQ(Symbol::count(), before);
}

TEST(Symbol, TableStaysConsistentThroughGrowthAndErasure) {
  const std::size_t before = Symbol::count();
  std::vector<Symbol> syms;
  for (int i = 0; i < 5000; ++i) syms.emplace_back("s" + std::to_string(i));
  // Drop every third (those at multiples of 3), from the back, then look
  // every text up again.
  for (int i = 4998; i >= 0; i -= 3) syms[static_cast<std::size_t>(i)] = Symbol("s0");
  for (int i = 0; i < 5000; ++i) {
    const Symbol again("s" + std::to_string(i));
    if (i % 3 != 0 || i == 0) {
      EXPECT_TRUE(again == syms[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(again.str(), "s" + std::to_string(i));
  }
  syms.clear();
  EXPECT_EQ(Symbol::count(), before);
}

}  // namespace
}  // namespace zerl
