// Persistent height-balanced trees and the ordered sets and maps built on
// them. A set or map carries its own comparison as a function object: a
// stateless one (the default structural order, a node comparison) costs no
// space and its calls inline; CompareFn<T> holds any comparison chosen at
// run time.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/dsbasedata.hpp"
#include "data/dslist.hpp"
#include "runtime/error.hpp"
#include "runtime/node.hpp"

namespace zerl::Dsset {

namespace AvlTree {

namespace detail {

// Values too large for a pooled node are kept in a shared box.
template <class T>
inline constexpr bool kBoxed = sizeof(T) + 24 > node_pool::kMaxBytes;
template <class T>
using Stored = std::conditional_t<kBoxed<T>, std::shared_ptr<const T>, T>;

// One node, shared by every tree that contains it, from the runtime's node
// pools. The count is intrusive and not atomic: trees belong to one thread.
template <class T>
struct Node {
  Node(const T& v, std::int32_t h) : height(h), stored(store(v)) {}
  const T& value() const {
    if constexpr (kBoxed<T>) {
      return *stored;
    } else {
      return stored;
    }
  }

  std::uint32_t refs = 1;
  std::int32_t height;
  Node* left = nullptr;
  Node* right = nullptr;
  Stored<T> stored;

 private:
  static Stored<T> store(const T& v) {
    if constexpr (kBoxed<T>) {
      return std::make_shared<const T>(v);
    } else {
      return v;
    }
  }
};

template <class T>
struct Kind {
  using Node = detail::Node<T>;
  static void free(Node* n) noexcept { free_nodes<Kind>(n); }
  static void take_children(Node* n, Node*& a, Node*& b) noexcept {
    a = n->left;
    b = n->right;
  }
  static std::size_t destroy(Node* n) noexcept {
    n->~Node();
    return sizeof(Node);
  }
};

}  // namespace detail

// A handle on a tree: empty, or a shared root node.
template <class T>
class Tree {
 public:
  using node_type = detail::Node<T>;

  Tree() noexcept = default;

  // A new handle on a node that some tree holds.
  static Tree share(const node_type* n) noexcept {
    if (n) ++const_cast<node_type*>(n)->refs;
    return Tree(Ref::adopt(const_cast<node_type*>(n)));
  }
  // A tree of a new node (x, h, l, r); takes over l and r.
  static Tree node(const T& x, std::int32_t h, Tree l, Tree r) {
    Ref n = Ref::template make<node_type>(x, h);
    n.get()->left = l.ref_.take();
    n.get()->right = r.ref_.take();
    return Tree(std::move(n));
  }

  const node_type* root() const noexcept { return ref_.get(); }
  bool is(const node_type* n) const noexcept { return root() == n; }

 private:
  using Ref = NodeRef<detail::Kind<T>>;
  explicit Tree(Ref r) noexcept : ref_(std::move(r)) {}
  Ref ref_;
};

template <class T>
using Node = detail::Node<T>;

template <class T>
Tree<T> share(const Node<T>* n) { return Tree<T>::share(n); }

template <class T>
std::int32_t height_of(const Node<T>* n) { return n ? n->height : 0; }

template <class T>
Tree<T> empty() { return Tree<T>(); }
template <class T>
bool is_empty(const Tree<T>& t) { return t.root() == nullptr; }
template <class T>
Tree<T> singleton(const T& x) { return Tree<T>::node(x, 1, {}, {}); }

template <class T>
const Node<T>& node_of(const Tree<T>& t) {
  if (!t.root()) throw NotFound();
  return *t.root();
}
template <class T>
Tree<T> left(const Tree<T>& t) { return share(node_of(t).left); }
template <class T>
Tree<T> right(const Tree<T>& t) { return share(node_of(t).right); }
template <class T>
const T& root(const Tree<T>& t) { return node_of(t).value(); }
template <class T>
const T& choose(const Tree<T>& t) { return root(t); }

template <class T>
const T& min_elt(const Tree<T>& t) {
  const Node<T>* n = &node_of(t);
  while (n->left) n = n->left;
  return n->value();
}
template <class T>
const T& max_elt(const Tree<T>& t) {
  const Node<T>* n = &node_of(t);
  while (n->right) n = n->right;
  return n->value();
}

template <class T>
std::int32_t height(const Tree<T>& t) { return height_of(t.root()); }
template <class T>
std::int32_t height_join(const Tree<T>& l, const Tree<T>& r) {
  const std::int32_t hl = height(l), hr = height(r);
  return 1 + (hl > hr ? hl : hr);
}

// The node (x, l, r) without a balance check.
template <class T>
Tree<T> create(const T& x, Tree<T> l, Tree<T> r) {
  const std::int32_t h = height_join(l, r);
  return Tree<T>::node(x, h, std::move(l), std::move(r));
}

namespace detail {
[[noreturn]] void balance_failed();
}

// A balanced tree l, x, r for l and r whose heights differ by at most 3.
template <class T>
Tree<T> balance(const T& x, Tree<T> l, Tree<T> r) {
  const std::int32_t hl = height(l), hr = height(r);
  if (hl > hr + 2) {
    const Node<T>* ln = l.root();
    if (!ln) detail::balance_failed();
    if (height_of(ln->left) >= height_of(ln->right))
      return create(ln->value(), share(ln->left), create(x, share(ln->right), std::move(r)));
    const Node<T>* lrn = ln->right;
    if (!lrn) detail::balance_failed();
    return create(lrn->value(), create(ln->value(), share(ln->left), share(lrn->left)),
                  create(x, share(lrn->right), std::move(r)));
  }
  if (hr > hl + 2) {
    const Node<T>* rn = r.root();
    if (!rn) detail::balance_failed();
    if (height_of(rn->right) >= height_of(rn->left))
      return create(rn->value(), create(x, std::move(l), share(rn->left)), share(rn->right));
    const Node<T>* rln = rn->left;
    if (!rln) detail::balance_failed();
    return create(rln->value(), create(x, std::move(l), share(rln->left)),
                  create(rn->value(), share(rln->right), share(rn->right)));
  }
  return create(x, std::move(l), std::move(r));
}

namespace detail {
template <class T>
Tree<T> add_min(const T& x, const Node<T>* n) {
  if (!n) return singleton(x);
  return balance(n->value(), add_min(x, n->left), share(n->right));
}
template <class T>
Tree<T> add_max(const T& x, const Node<T>* n) {
  if (!n) return singleton(x);
  return balance(n->value(), share(n->left), add_max(x, n->right));
}
}  // namespace detail

// A balanced tree l, x, r for l and r of any heights.
template <class T>
Tree<T> join(const T& x, Tree<T> l, Tree<T> r) {
  const Node<T>* ln = l.root();
  const Node<T>* rn = r.root();
  if (!ln) return detail::add_min(x, rn);
  if (!rn) return detail::add_max(x, ln);
  const std::int32_t hl = height_of(ln), hr = height_of(rn);
  if (hl > hr + 2) return balance(ln->value(), share(ln->left), join(x, share(ln->right), std::move(r)));
  if (hr > hl + 2) return balance(rn->value(), join(x, std::move(l), share(rn->left)), share(rn->right));
  return create(x, std::move(l), std::move(r));
}

template <class T>
std::pair<T, Tree<T>> take_min(const Tree<T>& t) {
  const Node<T>& n = node_of(t);
  if (!n.left) return {n.value(), share(n.right)};
  auto [m, l] = take_min(share(n.left));
  return {std::move(m), join(n.value(), std::move(l), share(n.right))};
}
template <class T>
std::pair<T, Tree<T>> take_max(const Tree<T>& t) {
  const Node<T>& n = node_of(t);
  if (!n.right) return {n.value(), share(n.left)};
  auto [m, r] = take_max(share(n.right));
  return {std::move(m), join(n.value(), share(n.left), std::move(r))};
}

// l followed by r, the new middle value taken from the strictly taller
// side, else from the right.
template <class T>
Tree<T> reroot(Tree<T> l, Tree<T> r) {
  if (height(l) > height(r)) {
    auto [m, l2] = take_max(l);
    return join(m, std::move(l2), std::move(r));
  }
  if (is_empty(r)) return Tree<T>();
  auto [m, r2] = take_min(r);
  return join(m, std::move(l), std::move(r2));
}

// The leftmost value and the rest, rotated but not rebalanced: for
// streaming only.
template <class T>
std::pair<T, Tree<T>> take_min_iter(Tree<T> t) {
  node_of(t);
  for (;;) {
    const Node<T>* n = t.root();
    const Node<T>* ln = n->left;
    if (!ln) return {n->value(), share(n->right)};
    Tree<T> r = create(n->value(), share(ln->right), share(n->right));
    t = create(ln->value(), share(ln->left), std::move(r));
  }
}
template <class T>
std::pair<T, Tree<T>> take_max_iter(Tree<T> t) {
  node_of(t);
  for (;;) {
    const Node<T>* n = t.root();
    const Node<T>* rn = n->right;
    if (!rn) return {n->value(), share(n->left)};
    Tree<T> l = create(n->value(), share(n->left), share(rn->left));
    t = create(rn->value(), std::move(l), share(rn->right));
  }
}
template <class T>
std::pair<std::optional<T>, Tree<T>> take_min_iter2(const Tree<T>& t) {
  if (is_empty(t)) return {std::nullopt, Tree<T>()};
  auto [v, rest] = take_min_iter(t);
  return {std::move(v), std::move(rest)};
}
template <class T>
std::pair<std::optional<T>, Tree<T>> take_max_iter2(const Tree<T>& t) {
  if (is_empty(t)) return {std::nullopt, Tree<T>()};
  auto [v, rest] = take_max_iter(t);
  return {std::move(v), std::move(rest)};
}

// Walks the values in order (descending when Down) with a stack of at
// most the tree's height.
template <class T, bool Down = false>
class Cursor {
 public:
  explicit Cursor(const Tree<T>& t) : keep_(t) {
    stack_.reserve(static_cast<std::size_t>(height(t)));
    descend(t.root());
  }
  // The next value, or null at the end.
  const T* next() {
    if (stack_.empty()) return nullptr;
    const Node<T>* n = stack_.back();
    stack_.pop_back();
    descend(Down ? n->left : n->right);
    return &n->value();
  }

 private:
  void descend(const Node<T>* n) {
    for (; n; n = Down ? n->right : n->left) stack_.push_back(n);
  }
  Tree<T> keep_;
  std::vector<const Node<T>*> stack_;
};

// Walks two trees ascending in parallel: the first step(x, y) that is not 0
// is the answer; a tree that runs out first is smaller.
template <class T, class Step>
int compare_walk(const Tree<T>& t1, const Tree<T>& t2, Step step) {
  Cursor<T> a(t1), b(t2);
  for (;;) {
    const T* x = a.next();
    const T* y = b.next();
    if (!x) return y ? -1 : 0;
    if (!y) return 1;
    const int c = step(*x, *y);
    if (c != 0) return c;
  }
}

template <class F, class T>
void iter(F&& f, const Tree<T>& t) {
  Cursor<T> c(t);
  while (const T* x = c.next()) f(*x);
}
// acc := f(value, acc) ascending.
template <class F, class T, class A>
A fold(F&& f, const Tree<T>& t, A acc) {
  Cursor<T> c(t);
  while (const T* x = c.next()) acc = f(*x, std::move(acc));
  return acc;
}
// acc := f(value, acc) descending.
template <class F, class T, class A>
A fold_right(F&& f, const Tree<T>& t, A acc) {
  Cursor<T, true> c(t);
  while (const T* x = c.next()) acc = f(*x, std::move(acc));
  return acc;
}
template <class T>
std::vector<T> elements(const Tree<T>& t) {
  std::vector<T> r;
  iter([&r](const T& x) { r.push_back(x); }, t);
  return r;
}
// p runs on every value, ascending, with no early stop.
template <class P, class T>
bool for_all(P&& p, const Tree<T>& t) {
  bool all = true;
  iter([&](const T& x) { all = p(x) && all; }, t);
  return all;
}
template <class P, class T>
bool exists(P&& p, const Tree<T>& t) {
  bool any = false;
  iter([&](const T& x) { any = p(x) || any; }, t);
  return any;
}
template <class T>
std::int64_t cardinal(const Tree<T>& t) {
  std::int64_t n = 0;
  iter([&n](const T&) { ++n; }, t);
  return n;
}

}  // namespace AvlTree

namespace detail {
// The number of nodes, counted recursively (depth is the tree's height).
template <class T>
std::int64_t count_nodes(const AvlTree::Node<T>* n) {
  return n ? 1 + count_nodes(n->left) + count_nodes(n->right) : 0;
}
template <class T, class F>
void in_order(const AvlTree::Node<T>* n, F& f) {
  for (; n; n = n->right) {
    in_order(n->left, f);
    f(n->value());
  }
}
// In order until f answers false; answers whether it ran to the end.
template <class T, class F>
bool in_order_while(const AvlTree::Node<T>* n, F& f) {
  for (; n; n = n->right) {
    if (!in_order_while(n->left, f) || !f(n->value())) return false;
  }
  return true;
}
}  // namespace detail

// Immutable ordered sets carrying their comparison.
template <class T, class Cmp = Dsbasedata::Comparators::Default>
class TreeSet {
 public:
  using value_type = T;
  using compare_type = Cmp;
  using tree_type = AvlTree::Tree<T>;

  TreeSet()
    requires(std::is_empty_v<Cmp> && std::default_initializable<Cmp>)
  = default;
  TreeSet(Cmp cmp, tree_type tree) : cmp_(std::move(cmp)), tree_(std::move(tree)) {}

  static TreeSet empty(Cmp cmp) { return TreeSet(std::move(cmp), tree_type()); }
  static TreeSet empty_def() { return empty(Cmp(Dsbasedata::Comparators::default_)); }
  static TreeSet singleton(Cmp cmp, const T& x) { return TreeSet(std::move(cmp), AvlTree::singleton(x)); }
  static TreeSet singleton_def(const T& x) { return empty_def().add(x); }

  template <class List>
  static TreeSet of_list(Cmp cmp, const List& xs) {
    TreeSet s = empty(std::move(cmp));
    for (const auto& x : xs) s.tree_ = s.add_t(x, s.tree_.root());
    return s;
  }
  template <class List>
  static TreeSet of_list_def(const List& xs) { return of_list(Cmp(Dsbasedata::Comparators::default_), xs); }
  template <class List>
  static TreeSet of_array(Cmp cmp, const List& xs) { return of_list(std::move(cmp), xs); }
  template <class List>
  static TreeSet of_array_def(const List& xs) { return of_list_def(xs); }

  const Cmp& get_compare() const { return cmp_; }
  const tree_type& tree() const { return tree_; }

  bool is_empty() const { return !tree_.root(); }
  std::int64_t cardinal() const { return detail::count_nodes(tree_.root()); }

  bool mem(const T& x) const {
    for (const Node* n = tree_.root(); n;) {
      const int c = cmp_(x, n->value());
      if (c == 0) return true;
      n = c < 0 ? n->left : n->right;
    }
    return false;
  }

  // Of equal elements the one already present stays.
  TreeSet add(const T& x) const { return with(add_t(x, tree_.root())); }
  TreeSet remove(const T& x) const { return with(remove_t(x, tree_.root())); }

  const T& min_elt() const { return AvlTree::min_elt(tree_); }
  const T& max_elt() const { return AvlTree::max_elt(tree_); }
  const T& choose() const { return min_elt(); }

  // (elements below x, whether x is present, elements above x).
  std::tuple<TreeSet, bool, TreeSet> split(const T& x) const {
    auto [l, present, r] = split_t(x, tree_.root());
    return {with(std::move(l)), present, with(std::move(r))};
  }

  // The binary operations compare with this set's comparison only. Of two
  // equal elements union keeps the copy of the taller tree (this one's on
  // equal heights), inter this set's.
  TreeSet union_(const TreeSet& s2) const { return with(union_t(tree_.root(), s2.tree_.root())); }
  TreeSet inter(const TreeSet& s2) const { return with(inter_t(tree_.root(), s2.tree_.root())); }
  TreeSet diff(const TreeSet& s2) const { return with(diff_t(tree_.root(), s2.tree_.root())); }
  TreeSet sym_diff(const TreeSet& s2) const { return diff(s2).union_(s2.diff(*this)); }

  // The first comparison result that is not 0 along both ascending walks;
  // a set that runs out first is smaller.
  int compare(const TreeSet& s2) const { return AvlTree::compare_walk(tree_, s2.tree_, cmp_); }
  bool equal(const TreeSet& s2) const { return compare(s2) == 0; }
  bool subset(const TreeSet& s2) const { return subset_t(tree_.root(), s2.tree_.root()); }

  template <class F>
  void iter(F f) const {
    detail::in_order(tree_.root(), f);
  }
  // acc := f(x, acc) ascending.
  template <class F, class A>
  A fold(F f, A acc) const {
    auto step = [&](const T& x) { acc = f(x, std::move(acc)); };
    detail::in_order(tree_.root(), step);
    return acc;
  }
  // Pre-order (node, left, right), stopping when the answer is known.
  template <class P>
  bool for_all(P p) const { return for_all_t(tree_.root(), p); }
  template <class P>
  bool exists(P p) const { return exists_t(tree_.root(), p); }

  // p runs once on every element in pre-order.
  template <class P>
  TreeSet filter(P p) const {
    tree_type acc;
    pre_order(tree_.root(), [&](const T& x) {
      if (p(x)) acc = add_t(x, acc.root());
    });
    return with(std::move(acc));
  }
  template <class P>
  std::pair<TreeSet, TreeSet> partition(P p) const {
    tree_type yes, no;
    pre_order(tree_.root(), [&](const T& x) {
      if (p(x)) {
        yes = add_t(x, yes.root());
      } else {
        no = add_t(x, no.root());
      }
    });
    return {with(std::move(yes)), with(std::move(no))};
  }

  std::vector<T> elements() const {
    std::vector<T> r;
    iter([&r](const T& x) { r.push_back(x); });
    return r;
  }

  TreeSet append_iterator(const Iterator<T>& it) const {
    tree_type t = tree_;
    it([&](const T& x) {
      t = add_t(x, t.root());
      return true;
    });
    return with(std::move(t));
  }
  Iterator<T> to_iterator() const {
    return [s = *this](const std::function<bool(const T&)>& g) {
      auto step = [&g](const T& x) { return g(x); };
      detail::in_order_while(s.tree_.root(), step);
    };
  }

  // Every subset: for {1, 2} the callback sees {}, {2}, {1}, {1, 2}.
  template <class F>
  void iterate_subsets(F callback) const {
    subsets_step(with(tree_type()), *this, callback);
  }
  template <class F, class A>
  A fold_subsets(F f, A acc) const {
    iterate_subsets([&](const TreeSet& sub) { acc = f(sub, std::move(acc)); });
    return acc;
  }
  // Every subset of the iterator's elements.
  static FullIterator<TreeSet> power_iterator(Cmp cmp, const Iterator<T>& it) {
    TreeSet all = empty(std::move(cmp)).append_iterator(it);
    return [all](const std::function<void(const TreeSet&)>& callback) { all.iterate_subsets(callback); };
  }

  // "{" texts joined by ", " "}".
  template <class F>
  std::string format(const F& f) const {
    return Dslist::ListUtils::custom_format(f, "{", "}", ", ", elements());
  }

  // The list without duplicates: the last occurrence of equal values
  // survives, in list order (1, 2, 1 gives 2, 1).
  template <class List>
  static std::vector<T> remove_list_dups(const List& xs) {
    TreeSet<T> seen;
    std::vector<T> kept;
    for (std::size_t i = xs.size(); i-- > 0;) {
      if (seen.mem(xs[i])) continue;
      seen = seen.add(xs[i]);
      kept.push_back(xs[i]);
    }
    return std::vector<T>(kept.rbegin(), kept.rend());
  }

  // Images added ascending: of equal images the first one stays.
  template <class F>
  TreeSet map(F f) const { return map2(cmp_, std::move(f)); }
  template <class F>
  TreeSet map_filter(F f) const { return map2_filter(cmp_, std::move(f)); }
  template <class C2, class F>
  auto map2(C2 cmp, F f) const -> TreeSet<std::decay_t<std::invoke_result_t<F&, const T&>>, C2> {
    using S = TreeSet<std::decay_t<std::invoke_result_t<F&, const T&>>, C2>;
    S r = S::empty(std::move(cmp));
    iter([&](const T& x) { r = r.add(f(x)); });
    return r;
  }
  template <class F>
  auto map2_def(F f) const {
    return map2(Dsbasedata::Comparators::Default{}, std::move(f));
  }
  template <class C2, class F>
  auto map2_filter(C2 cmp, F f) const
      -> TreeSet<typename std::decay_t<std::invoke_result_t<F&, const T&>>::value_type, C2> {
    using S = TreeSet<typename std::decay_t<std::invoke_result_t<F&, const T&>>::value_type, C2>;
    S r = S::empty(std::move(cmp));
    iter([&](const T& x) {
      auto y = f(x);
      if (y) r = r.add(*y);
    });
    return r;
  }

 private:
  using Node = AvlTree::Node<T>;
  using Split = std::tuple<tree_type, bool, tree_type>;
  static tree_type share(const Node* n) { return tree_type::share(n); }

  TreeSet with(tree_type t) const { return TreeSet(cmp_, std::move(t)); }

  tree_type add_t(const T& x, const Node* n) const {
    if (!n) return AvlTree::singleton(x);
    const int c = cmp_(x, n->value());
    if (c == 0) return share(n);
    if (c < 0) {
      tree_type l = add_t(x, n->left);
      if (l.is(n->left)) return share(n);
      return AvlTree::balance(n->value(), std::move(l), share(n->right));
    }
    tree_type r = add_t(x, n->right);
    if (r.is(n->right)) return share(n);
    return AvlTree::balance(n->value(), share(n->left), std::move(r));
  }

  tree_type remove_t(const T& x, const Node* n) const {
    if (!n) return tree_type();
    const int c = cmp_(x, n->value());
    if (c == 0) return AvlTree::reroot(share(n->left), share(n->right));
    if (c < 0) {
      tree_type l = remove_t(x, n->left);
      if (l.is(n->left)) return share(n);
      return AvlTree::balance(n->value(), std::move(l), share(n->right));
    }
    tree_type r = remove_t(x, n->right);
    if (r.is(n->right)) return share(n);
    return AvlTree::balance(n->value(), share(n->left), std::move(r));
  }

  Split split_t(const T& x, const Node* n) const {
    if (!n) return {tree_type(), false, tree_type()};
    const int c = cmp_(x, n->value());
    if (c == 0) return {share(n->left), true, share(n->right)};
    if (c < 0) {
      auto [ll, present, lr] = split_t(x, n->left);
      return {std::move(ll), present, AvlTree::join(n->value(), std::move(lr), share(n->right))};
    }
    auto [rl, present, rr] = split_t(x, n->right);
    return {AvlTree::join(n->value(), share(n->left), std::move(rl)), present, std::move(rr)};
  }

  tree_type union_t(const Node* t1, const Node* t2) const {
    if (!t1) return share(t2);
    if (!t2) return share(t1);
    const std::int32_t h1 = AvlTree::height_of(t1), h2 = AvlTree::height_of(t2);
    if (h1 >= h2) {
      if (h2 == 1) return add_t(t2->value(), t1);
      auto [l2, present, r2] = split_t(t1->value(), t2);
      tree_type r = union_t(t1->right, r2.root());
      tree_type l = union_t(t1->left, l2.root());
      return AvlTree::join(t1->value(), std::move(l), std::move(r));
    }
    if (h1 == 1) return add_t(t1->value(), t2);
    auto [l1, present, r1] = split_t(t2->value(), t1);
    tree_type r = union_t(r1.root(), t2->right);
    tree_type l = union_t(l1.root(), t2->left);
    return AvlTree::join(t2->value(), std::move(l), std::move(r));
  }

  tree_type inter_t(const Node* t1, const Node* t2) const {
    if (!t1 || !t2) return tree_type();
    auto [l2, present, r2] = split_t(t1->value(), t2);
    tree_type l = inter_t(t1->left, l2.root());
    tree_type r = inter_t(t1->right, r2.root());
    if (present) return AvlTree::join(t1->value(), std::move(l), std::move(r));
    return AvlTree::reroot(std::move(l), std::move(r));
  }

  tree_type diff_t(const Node* t1, const Node* t2) const {
    if (!t1) return tree_type();
    if (!t2) return share(t1);
    auto [l2, present, r2] = split_t(t1->value(), t2);
    tree_type l = diff_t(t1->left, l2.root());
    tree_type r = diff_t(t1->right, r2.root());
    if (present) return AvlTree::reroot(std::move(l), std::move(r));
    return AvlTree::join(t1->value(), std::move(l), std::move(r));
  }

  bool subset_t(const Node* t1, const Node* t2) const {
    if (!t1) return true;
    return subset3(t1->left, &t1->value(), t1->right, t2);
  }
  // Whether the values of l, *a, r (in this order) all lie in t2.
  bool subset3(const Node* l, const T* a, const Node* r, const Node* t2) const {
    if (!t2) return false;
    const int c = cmp_(*a, t2->value());
    if (c == 0) return subset_t(l, t2->left) && subset_t(r, t2->right);
    if (c < 0) return subset3(l, a, nullptr, t2->left) && subset_t(r, t2);
    return subset3(nullptr, a, r, t2->right) && subset_t(l, t2);
  }

  template <class P>
  static bool for_all_t(const Node* n, P& p) {
    return !n || (p(n->value()) && for_all_t(n->left, p) && for_all_t(n->right, p));
  }
  template <class P>
  static bool exists_t(const Node* n, P& p) {
    return n && (p(n->value()) || exists_t(n->left, p) || exists_t(n->right, p));
  }
  template <class F>
  static void pre_order(const Node* n, F&& f) {
    for (; n; n = n->right) {
      f(n->value());
      pre_order(n->left, f);
    }
  }

  template <class F>
  static void subsets_step(const TreeSet& sub, const TreeSet& rest, F& callback) {
    if (rest.is_empty()) {
      callback(sub);
      return;
    }
    const T x = rest.min_elt();
    const TreeSet smaller = rest.remove(x);
    subsets_step(sub, smaller, callback);
    subsets_step(sub.add(x), smaller, callback);
  }

  [[no_unique_address]] Cmp cmp_;
  tree_type tree_;
};

// Immutable finite maps ordered by a key comparison they carry.
template <class K, class V, class Cmp = Dsbasedata::Comparators::Default>
class TreeMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using binding = std::pair<K, V>;
  using compare_type = Cmp;
  using tree_type = AvlTree::Tree<binding>;

  TreeMap()
    requires(std::is_empty_v<Cmp> && std::default_initializable<Cmp>)
  = default;
  TreeMap(Cmp cmp, tree_type tree) : cmp_(std::move(cmp)), tree_(std::move(tree)) {}

  static TreeMap empty(Cmp cmp) { return TreeMap(std::move(cmp), tree_type()); }
  static TreeMap empty_def() { return empty(Cmp(Dsbasedata::Comparators::default_)); }
  static TreeMap singleton(Cmp cmp, const K& k, const V& v) {
    return TreeMap(std::move(cmp), AvlTree::singleton(binding(k, v)));
  }
  static TreeMap singleton_def(const K& k, const V& v) { return empty_def().add(k, v); }

  const Cmp& get_compare() const { return cmp_; }
  const tree_type& tree() const { return tree_; }

  std::int64_t cardinal() const { return detail::count_nodes(tree_.root()); }
  bool is_empty() const { return !tree_.root(); }

  // A binding of an equal key is replaced, key and value.
  TreeMap add(const K& k, const V& v) const { return with(add_t(k, v, tree_.root())); }
  TreeMap remove(const K& k) const { return with(remove_t(k, tree_.root())); }

  // The value bound to k; Not_found if none. The reference lives as long
  // as the map.
  const V& find(const K& k) const {
    const Node* n = lookup(k);
    if (!n) throw NotFound();
    return n->value().second;
  }
  std::optional<V> find_opt(const K& k) const {
    const Node* n = lookup(k);
    if (!n) return std::nullopt;
    return n->value().second;
  }
  bool mem(const K& k) const { return lookup(k) != nullptr; }

  // k bound to f(v) when k is bound to v, else to f(d).
  template <class F>
  TreeMap update(const K& k, const V& d, F f) const {
    const Node* n = lookup(k);
    return add(k, f(n ? n->value().second : d));
  }

  // f(k, v) ascending.
  template <class F>
  void iter(F f) const {
    auto step = [&f](const binding& b) { f(b.first, b.second); };
    detail::in_order(tree_.root(), step);
  }
  // acc := f(k, v, acc) ascending.
  template <class F, class A>
  A fold(F f, A acc) const {
    auto step = [&](const binding& b) { acc = f(b.first, b.second, std::move(acc)); };
    detail::in_order(tree_.root(), step);
    return acc;
  }
  // In order, stopping at the first false.
  template <class P>
  bool for_all(P p) const {
    auto step = [&p](const binding& b) { return static_cast<bool>(p(b.first, b.second)); };
    return detail::in_order_while(tree_.root(), step);
  }
  // The bindings for which p(k, v) holds, added ascending.
  template <class P>
  TreeMap filter(P p) const {
    TreeMap r = empty(cmp_);
    iter([&](const K& k, const V& v) {
      if (p(k, v)) r = r.add(k, v);
    });
    return r;
  }

  Iterator<K> to_key_iterator() const {
    return [m = *this](const std::function<bool(const K&)>& g) {
      auto step = [&g](const binding& b) { return g(b.first); };
      detail::in_order_while(m.tree_.root(), step);
    };
  }
  Iterator<V> to_value_iterator() const {
    return [m = *this](const std::function<bool(const V&)>& g) {
      auto step = [&g](const binding& b) { return g(b.second); };
      detail::in_order_while(m.tree_.root(), step);
    };
  }

  // Same keys and tree shape; f runs on the right subtree, then the left
  // one, then the node.
  template <class F>
  auto map(F f) const {
    return mapi([&f](const K&, const V& v) { return f(v); });
  }
  template <class F>
  auto mapi(F f) const -> TreeMap<K, std::decay_t<std::invoke_result_t<F&, const K&, const V&>>, Cmp> {
    using W = std::decay_t<std::invoke_result_t<F&, const K&, const V&>>;
    return TreeMap<K, W, Cmp>(cmp_, map_t<W>(tree_.root(), f));
  }

  // Keys with this map's comparison, then values with cmpv; a map that
  // runs out first is smaller.
  template <class CV>
  int compare(const CV& cmpv, const TreeMap& m2) const {
    return AvlTree::compare_walk(tree_, m2.tree_, [&](const binding& x, const binding& y) {
      const int c = cmp_(x.first, y.first);
      return c != 0 ? c : cmpv(x.second, y.second);
    });
  }
  template <class EV>
  bool equal(const EV& eqv, const TreeMap& m2) const {
    return AvlTree::compare_walk(tree_, m2.tree_, [&](const binding& x, const binding& y) {
             return cmp_(x.first, y.first) != 0 || !eqv(x.second, y.second) ? 1 : 0;
           }) == 0;
  }

  // Every element bound to its index; of equal elements the last index wins.
  template <class List>
  static TreeMap array_to_reverse_map(const List& a, Cmp cmp) {
    TreeMap r = empty(std::move(cmp));
    for (std::size_t i = 0; i < a.size(); ++i) r = r.add(a[i], static_cast<V>(i));
    return r;
  }

  // "[" f(binding) texts joined by ", " "]".
  template <class F>
  std::string format(const F& f) const {
    return Dslist::ListUtils::custom_format(f, "[", "]", ", ", AvlTree::elements(tree_));
  }

  // The bindings in descending key order.
  std::vector<binding> pairs() const {
    std::vector<binding> r;
    AvlTree::Cursor<binding, true> c(tree_);
    while (const binding* b = c.next()) r.push_back(*b);
    return r;
  }

  // Every element x of s bound to f(x), with s's comparison.
  template <class F>
  static TreeMap by_set(const TreeSet<K, Cmp>& s, F f) {
    TreeMap r = empty(s.get_compare());
    s.iter([&](const K& x) { r = r.add(x, f(x)); });
    return r;
  }

 private:
  using Node = AvlTree::Node<binding>;
  static tree_type share(const Node* n) { return tree_type::share(n); }
  TreeMap with(tree_type t) const { return TreeMap(cmp_, std::move(t)); }

  const Node* lookup(const K& k) const {
    for (const Node* n = tree_.root(); n;) {
      const int c = cmp_(k, n->value().first);
      if (c == 0) return n;
      n = c < 0 ? n->left : n->right;
    }
    return nullptr;
  }

  tree_type add_t(const K& k, const V& v, const Node* n) const {
    if (!n) return AvlTree::singleton(binding(k, v));
    const int c = cmp_(k, n->value().first);
    if (c == 0) return tree_type::node(binding(k, v), n->height, share(n->left), share(n->right));
    if (c < 0) return AvlTree::balance(n->value(), add_t(k, v, n->left), share(n->right));
    return AvlTree::balance(n->value(), share(n->left), add_t(k, v, n->right));
  }

  tree_type remove_t(const K& k, const Node* n) const {
    if (!n) return tree_type();
    const int c = cmp_(k, n->value().first);
    if (c == 0) return AvlTree::reroot(share(n->left), share(n->right));
    if (c < 0) {
      tree_type l = remove_t(k, n->left);
      if (l.is(n->left)) return share(n);
      return AvlTree::balance(n->value(), std::move(l), share(n->right));
    }
    tree_type r = remove_t(k, n->right);
    if (r.is(n->right)) return share(n);
    return AvlTree::balance(n->value(), share(n->left), std::move(r));
  }

  template <class W, class F>
  static AvlTree::Tree<std::pair<K, W>> map_t(const Node* n, F& f) {
    if (!n) return {};
    auto r = map_t<W>(n->right, f);
    auto l = map_t<W>(n->left, f);
    W w = f(n->value().first, n->value().second);
    return AvlTree::Tree<std::pair<K, W>>::node(std::pair<K, W>(n->value().first, std::move(w)), n->height,
                                                std::move(l), std::move(r));
  }

  [[no_unique_address]] Cmp cmp_;
  tree_type tree_;
};

}  // namespace zerl::Dsset
