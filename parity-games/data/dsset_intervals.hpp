// Sets of a discrete ordered domain kept as balanced trees of maximal runs
// of consecutive values: {1, 2, 3, 4, 10, 11} is the intervals 1..4 and
// 10..11.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "data/dsbasedata.hpp"
#include "data/dsset.hpp"
#include "runtime/error.hpp"

namespace zerl::Dsset {

// A discrete ordered domain: dist(a, b) for a <= b is the number of steps
// from a up to b.
template <class T>
struct interval_domain {
  CompareFn<T> compare;
  std::function<T(const T&)> pred;
  std::function<T(const T&)> succ;
  std::function<std::int64_t(const T&, const T&)> dist;
};

namespace IntervalSetFuncs {
// Machine integers, without overflow checks.
std::shared_ptr<const interval_domain<std::int64_t>> int_intervalset();
}  // namespace IntervalSetFuncs

// Immutable interval sets carrying their domain. Operations on two sets use
// and return the first one's domain.
template <class T>
class IntervalSet {
 public:
  using interval = std::pair<T, T>;
  using domain = std::shared_ptr<const interval_domain<T>>;
  using tree_type = AvlTree::Tree<interval>;

  IntervalSet(domain d, tree_type t) : dom_(std::move(d)), tree_(std::move(t)) {}
  static IntervalSet empty(domain d) { return IntervalSet(std::move(d), tree_type()); }
  static IntervalSet singleton(domain d, const T& x) { return IntervalSet(std::move(d), AvlTree::singleton(interval(x, x))); }

  const tree_type& tree() const { return tree_; }
  std::int32_t height() const { return AvlTree::height(tree_); }
  bool is_empty() const { return AvlTree::is_empty(tree_); }

  bool mem(const T& x) const {
    for (const Node* n = tree_.root(); n;) {
      if (lt(x, lo(n))) {
        n = n->left;
      } else if (lt(hi(n), x)) {
        n = n->right;
      } else {
        return true;
      }
    }
    return false;
  }
  const T& min_elt() const { return AvlTree::min_elt(tree_).first; }
  const T& max_elt() const { return AvlTree::max_elt(tree_).second; }
  // The low end of the root's interval.
  const T& choose() const { return AvlTree::root(tree_).first; }

  IntervalSet add(const T& x) const { return with(add_t(x, tree_.root())); }
  // Every value from p to q, for p <= q.
  IntervalSet insert(const interval& pq) const { return with(insert_t(pq.first, pq.second, tree_.root())); }
  IntervalSet remove(const T& x) const { return with(remove_t(x, tree_.root())); }

  // (values below x, whether x is in the set, values above x).
  std::tuple<IntervalSet, bool, IntervalSet> split(const T& x) const {
    auto [l, present, r] = split_t(x, tree_.root());
    return {with(std::move(l)), present, with(std::move(r))};
  }

  IntervalSet union_(const IntervalSet& s2) const;
  IntervalSet inter(const IntervalSet& s2) const;
  IntervalSet diff(const IntervalSet& s2) const;

  // f on every value, ascending.
  template <class F>
  void iter(F f) const {
    AvlTree::Cursor<interval> c(tree_);
    while (const interval* i = c.next()) walk_up(*i, f);
  }
  template <class F, class A>
  A fold(F f, A acc) const {
    iter([&](const T& x) { acc = f(x, std::move(acc)); });
    return acc;
  }
  // acc := f(x, acc) descending.
  template <class F, class A>
  A fold_right(F f, A acc) const {
    AvlTree::Cursor<interval, true> c(tree_);
    while (const interval* i = c.next()) {
      for (T v = i->second;; v = dom_->pred(v)) {
        acc = f(v, std::move(acc));
        if (!lt(i->first, v)) break;
      }
    }
    return acc;
  }
  std::vector<T> elements() const {
    std::vector<T> r;
    iter([&r](const T& x) { r.push_back(x); });
    return r;
  }
  // p runs on every value, ascending, with no early stop.
  template <class P>
  bool for_all(P p) const {
    bool all = true;
    iter([&](const T& x) { all = p(x) && all; });
    return all;
  }
  template <class P>
  bool exists(P p) const {
    bool any = false;
    iter([&](const T& x) { any = p(x) || any; });
    return any;
  }
  template <class P>
  std::int64_t count(P p) const {
    std::int64_t n = 0;
    iter([&](const T& x) { n += p(x) ? 1 : 0; });
    return n;
  }
  // From the interval ends, without visiting the values; the sum wraps
  // around as the domain's dist does.
  std::int64_t cardinal() const {
    std::uint64_t n = 0;
    std::vector<const Node*> stack;
    if (tree_.root()) stack.push_back(tree_.root());
    while (!stack.empty()) {
      const Node* t = stack.back();
      stack.pop_back();
      n += static_cast<std::uint64_t>(dom_->dist(lo(t), hi(t))) + 1;
      if (t->left) stack.push_back(t->left);
      if (t->right) stack.push_back(t->right);
    }
    return static_cast<std::int64_t>(n);
  }

  // p runs once on every value, each node's from its high end down.
  template <class P>
  IntervalSet filter(P p) const {
    return with(filter_t(tree_.root(), p));
  }
  template <class P>
  std::pair<IntervalSet, IntervalSet> partition(P p) const {
    auto [yes, no] = partition_t(tree_.root(), p);
    return {with(std::move(yes)), with(std::move(no))};
  }

  // The set whose interval starts lower, or else reaches higher, is the
  // greater; a set that runs out first is smaller.
  int compare(const IntervalSet& s2) const {
    return AvlTree::compare_walk(tree_, s2.tree_, [this](const interval& i, const interval& j) {
      const int c = dom_->compare(i.first, j.first);
      return c != 0 ? -c : dom_->compare(i.second, j.second);
    });
  }
  bool equal(const IntervalSet& s2) const { return compare(s2) == 0; }

  bool subset(const IntervalSet& s2) const {
    if (is_empty() || s2.is_empty()) return is_empty();
    AvlTree::Cursor<interval> c1(tree_), c2(s2.tree_);
    const interval* i1 = c1.next();
    const interval* i2 = c2.next();
    for (;;) {
      if (lt(i1->first, i2->first)) return false;
      if (lt(i2->second, i1->first)) {
        if (!(i2 = c2.next())) return false;
      } else if (lt(i1->second, i2->second)) {
        if (!(i1 = c1.next())) return true;
      } else if (!lt(i2->second, i1->second)) {
        i1 = c1.next();
        i2 = c2.next();
        if (!i1 || !i2) return !i1;
      } else {
        return false;
      }
    }
  }

 private:
  using Node = AvlTree::Node<interval>;
  // The head and the untaken rest of the intervals of one set, ascending.
  struct Stream {
    std::optional<interval> head;
    tree_type rest;
    void next() { std::tie(head, rest) = AvlTree::take_min_iter2(rest); }
  };

  static tree_type share(const Node* n) { return tree_type::share(n); }
  static const T& lo(const Node* n) { return n->value().first; }
  static const T& hi(const Node* n) { return n->value().second; }
  static tree_type node(const T& a, const T& b, const Node* like, tree_type l, tree_type r) {
    return tree_type::node(interval(a, b), like->height, std::move(l), std::move(r));
  }
  static tree_type join(const T& a, const T& b, tree_type l, tree_type r) {
    return AvlTree::join(interval(a, b), std::move(l), std::move(r));
  }
  static bool same(const T& a, const T& b) { return Dsbasedata::Comparators::structural(a, b) == 0; }

  IntervalSet with(tree_type t) const { return IntervalSet(dom_, std::move(t)); }
  bool lt(const T& a, const T& b) const { return dom_->compare(a, b) < 0; }
  bool eq(const T& a, const T& b) const { return dom_->compare(a, b) == 0; }
  // Whether x lies below a, or above b, with a gap between them. A domain
  // whose pred and succ wrap at its ends still merges nothing across them:
  // pred or succ is asked only where the value below a or above b exists.
  bool apart_below(const T& x, const T& a) const { return lt(x, a) && lt(x, dom_->pred(a)); }
  bool apart_above(const T& b, const T& x) const { return lt(b, x) && lt(dom_->succ(b), x); }
  const T& min(const T& a, const T& b) const { return lt(b, a) ? b : a; }
  const T& max(const T& a, const T& b) const { return lt(a, b) ? b : a; }

  template <class F>
  void walk_up(const interval& i, F& f) const {
    for (T v = i.first;; v = dom_->succ(v)) {
      f(v);
      if (!lt(v, i.second)) break;
    }
  }

  tree_type add_t(const T& x, const Node* n) const {
    if (!n) return AvlTree::singleton(interval(x, x));
    const T &a = lo(n), &b = hi(n);
    if (!lt(x, a) && !lt(b, x)) return share(n);
    if (lt(b, x)) {
      if (lt(dom_->succ(b), x)) return join(a, b, share(n->left), add_t(x, n->right));
      if (!n->right) return node(a, x, n, share(n->left), tree_type());
      auto [m, rest] = AvlTree::take_min(share(n->right));
      if (same(dom_->pred(m.first), x)) return join(a, m.second, share(n->left), std::move(rest));
      return node(a, x, n, share(n->left), share(n->right));
    }
    if (lt(x, dom_->pred(a))) return join(a, b, add_t(x, n->left), share(n->right));
    if (!n->left) return node(x, b, n, tree_type(), share(n->right));
    auto [m, rest] = AvlTree::take_max(share(n->left));
    if (same(dom_->succ(m.second), x)) return join(m.first, b, std::move(rest), share(n->right));
    return node(x, b, n, share(n->left), share(n->right));
  }

  tree_type insert_t(const T& p, const T& q, const Node* n) const {
    if (!n) return AvlTree::singleton(interval(p, q));
    const T &a = lo(n), &b = hi(n);
    if (apart_below(q, a)) return join(a, b, insert_t(p, q, n->left), share(n->right));
    if (apart_above(b, p)) return join(a, b, share(n->left), insert_t(p, q, n->right));
    auto [new_lo, l] = lt(p, a) ? find_del_left(p, n->left) : std::pair<T, tree_type>(a, share(n->left));
    auto [new_hi, r] = lt(b, q) ? find_del_right(q, n->right) : std::pair<T, tree_type>(b, share(n->right));
    return join(new_lo, new_hi, std::move(l), std::move(r));
  }
  // The low end of the interval merged from p down, and the part of the
  // tree wholly below it with a gap.
  std::pair<T, tree_type> find_del_left(const T& p, const Node* n) const {
    for (; n; n = n->left) {
      if (lt(dom_->succ(hi(n)), p)) {
        auto [p2, r] = find_del_left(p, n->right);
        return {std::move(p2), join(lo(n), hi(n), share(n->left), std::move(r))};
      }
      if (!lt(p, lo(n))) return {lo(n), share(n->left)};
    }
    return {p, tree_type()};
  }
  std::pair<T, tree_type> find_del_right(const T& q, const Node* n) const {
    for (; n; n = n->right) {
      if (lt(q, dom_->pred(lo(n)))) {
        auto [q2, l] = find_del_right(q, n->left);
        return {std::move(q2), join(lo(n), hi(n), std::move(l), share(n->right))};
      }
      if (!lt(hi(n), q)) return {hi(n), share(n->right)};
    }
    return {q, tree_type()};
  }

  tree_type remove_t(const T& x, const Node* n) const {
    if (!n) return tree_type();
    const T &a = lo(n), &b = hi(n);
    if (lt(x, a)) return join(a, b, remove_t(x, n->left), share(n->right));
    if (lt(b, x)) return join(a, b, share(n->left), remove_t(x, n->right));
    if (eq(x, b)) {
      if (eq(x, a)) return AvlTree::reroot(share(n->left), share(n->right));
      return node(a, dom_->pred(b), n, share(n->left), share(n->right));
    }
    if (eq(x, a)) return node(dom_->succ(a), b, n, share(n->left), share(n->right));
    tree_type t = node(a, dom_->pred(x), n, share(n->left), share(n->right));
    return insert_t(dom_->succ(x), b, t.root());
  }

  std::tuple<tree_type, bool, tree_type> split_t(const T& x, const Node* n) const {
    if (!n) return {tree_type(), false, tree_type()};
    const T &a = lo(n), &b = hi(n);
    if (lt(x, a)) {
      auto [ll, present, lr] = split_t(x, n->left);
      return {std::move(ll), present, join(a, b, std::move(lr), share(n->right))};
    }
    if (lt(b, x)) {
      auto [rl, present, rr] = split_t(x, n->right);
      return {join(a, b, share(n->left), std::move(rl)), present, std::move(rr)};
    }
    tree_type r = eq(x, b) ? share(n->right) : insert_t(dom_->succ(x), b, n->right);
    tree_type l = eq(x, a) ? share(n->left) : insert_t(a, dom_->pred(x), n->left);
    return {std::move(l), true, std::move(r)};
  }

  // The maximal runs of a node's values that satisfy p and of those that do
  // not, lowest first; p sees the values from the high end down.
  template <class P>
  void runs_of(const Node* n, P& p, std::vector<interval>& yes, std::vector<interval>& no) const {
    bool started = false, last = false;
    for (T v = hi(n);; v = dom_->pred(v)) {
      const bool ok = p(v);
      if (!started || ok != last) {
        started = true;
        last = ok;
        (ok ? yes : no).emplace_back(v, v);
      }
      (ok ? yes : no).back().first = v;
      if (!lt(lo(n), v)) break;
    }
    std::reverse(yes.begin(), yes.end());
    std::reverse(no.begin(), no.end());
  }
  // The runs joined with the filtered subtrees: the lowest run as the root,
  // the others inserted lowest first.
  tree_type assemble(const std::vector<interval>& runs, tree_type l, tree_type r) const {
    if (runs.empty()) return AvlTree::reroot(std::move(l), std::move(r));
    tree_type t = AvlTree::join(runs.front(), std::move(l), std::move(r));
    for (std::size_t i = 1; i < runs.size(); ++i) t = insert_t(runs[i].first, runs[i].second, t.root());
    return t;
  }
  template <class P>
  tree_type filter_t(const Node* n, P& p) const {
    if (!n) return tree_type();
    std::vector<interval> yes, no;
    runs_of(n, p, yes, no);
    tree_type r = filter_t(n->right, p);
    tree_type l = filter_t(n->left, p);
    return assemble(yes, std::move(l), std::move(r));
  }
  template <class P>
  std::pair<tree_type, tree_type> partition_t(const Node* n, P& p) const {
    if (!n) return {};
    std::vector<interval> yes, no;
    runs_of(n, p, yes, no);
    auto [ly, ln] = partition_t(n->left, p);
    auto [ry, rn] = partition_t(n->right, p);
    return {assemble(yes, std::move(ly), std::move(ry)), assemble(no, std::move(ln), std::move(rn))};
  }

  // The intervals of the tree starting above x, balanced.
  tree_type above(const T& x, const Node* n) const;
  tree_type union_tree(const Node* t, const std::optional<T>& limit, Stream& s) const;
  tree_type union_node(tree_type left, T x, const T& y, const Node* r, const std::optional<T>& limit, Stream& s) const;
  tree_type inter_tree(const Node* t, Stream& s) const;
  tree_type inter_node(T x, const T& y, const Node* r, tree_type acc, Stream& s) const;
  tree_type diff_tree(const Node* t, Stream& s) const;
  tree_type diff_node(T x, const T& y, const Node* r, tree_type left, Stream& s) const;

  domain dom_;
  tree_type tree_;
};

// union, inter and diff walk one tree in order while they consume the
// other set's intervals as an ascending stream; subtrees the stream cannot
// touch are reused or dropped unvisited. union and inter walk the taller
// tree (this one's on equal heights), diff always this one.

// A head left over lies above the walked tree. The rest of the stream is
// not balanced; the streamed tree's intervals above the head, which are
// the same, are joined instead: the head's high end is that of one of them.
template <class T>
IntervalSet<T> IntervalSet<T>::union_(const IntervalSet& s2) const {
  const bool mine = height() >= s2.height();
  const tree_type& streamed = mine ? s2.tree_ : tree_;
  Stream s{std::nullopt, streamed};
  s.next();
  tree_type t = union_tree((mine ? tree_ : s2.tree_).root(), std::nullopt, s);
  if (s.head) t = AvlTree::join(*s.head, std::move(t), above(s.head->second, streamed.root()));
  return with(std::move(t));
}

template <class T>
typename IntervalSet<T>::tree_type IntervalSet<T>::above(const T& x, const Node* n) const {
  if (!n) return tree_type();
  if (lt(x, lo(n))) return join(lo(n), hi(n), above(x, n->left), share(n->right));
  return above(x, n->right);
}

template <class T>
typename IntervalSet<T>::tree_type IntervalSet<T>::union_tree(const Node* t, const std::optional<T>& limit,
                                                              Stream& s) const {
  if (!s.head) {
    s.rest = tree_type();
    return share(t);
  }
  if (!t) return tree_type();
  tree_type left = share(t->left);
  if (lt(s.head->first, lo(t))) left = union_tree(t->left, dom_->pred(lo(t)), s);
  return union_node(std::move(left), lo(t), hi(t), t->right, limit, s);
}

template <class T>
typename IntervalSet<T>::tree_type IntervalSet<T>::union_node(tree_type left, T x, const T& y, const Node* r,
                                                              const std::optional<T>& limit, Stream& s) const {
  for (;;) {
    if (!s.head) {
      s.rest = tree_type();
      return join(x, y, std::move(left), share(r));
    }
    const T a = s.head->first, b = s.head->second;
    if (apart_below(b, x)) {
      left = insert_t(a, b, left.root());
      s.next();
    } else if (apart_above(y, a)) {
      tree_type r2 = union_tree(r, limit, s);
      return join(x, y, std::move(left), std::move(r2));
    } else if (!lt(y, b)) {
      x = min(x, a);
      s.next();
    } else if (!limit || lt(b, *limit)) {
      s.head = interval(min(x, a), b);
      tree_type r2 = union_tree(r, limit, s);
      return AvlTree::reroot(std::move(left), std::move(r2));
    } else {
      s.head = interval(min(x, a), b);
      return left;
    }
  }
}

template <class T>
IntervalSet<T> IntervalSet<T>::inter(const IntervalSet& s2) const {
  const bool mine = height() >= s2.height();
  Stream s{std::nullopt, mine ? s2.tree_ : tree_};
  if (AvlTree::is_empty(s.rest)) return with(tree_type());
  s.next();
  return with(inter_tree((mine ? tree_ : s2.tree_).root(), s));
}

template <class T>
typename IntervalSet<T>::tree_type IntervalSet<T>::inter_tree(const Node* t, Stream& s) const {
  if (!s.head) {
    s.rest = tree_type();
    return tree_type();
  }
  if (!t) return tree_type();
  tree_type acc;
  if (lt(s.head->first, lo(t))) acc = inter_tree(t->left, s);
  return inter_node(lo(t), hi(t), t->right, std::move(acc), s);
}

template <class T>
typename IntervalSet<T>::tree_type IntervalSet<T>::inter_node(T x, const T& y, const Node* r, tree_type acc,
                                                              Stream& s) const {
  for (;;) {
    if (!s.head) {
      s.rest = tree_type();
      return acc;
    }
    const T a = s.head->first, b = s.head->second;
    if (lt(b, x)) {
      if (AvlTree::is_empty(s.rest)) {
        s.head.reset();
        return acc;
      }
      s.next();
    } else if (lt(y, a)) {
      tree_type r2 = inter_tree(r, s);
      return AvlTree::reroot(std::move(acc), std::move(r2));
    } else {
      // The step down from y only when b lies below it: b = pred y leaves
      // nothing of the node for the next head.
      const T v = lt(b, y) ? dom_->pred(y) : y;
      if (!lt(b, v)) {
        const T from = max(a, x), to = min(b, y);
        tree_type r2 = inter_tree(r, s);
        return join(from, to, std::move(acc), std::move(r2));
      }
      acc = insert_t(max(a, x), b, acc.root());
      x = dom_->succ(b);
    }
  }
}

template <class T>
IntervalSet<T> IntervalSet<T>::diff(const IntervalSet& s2) const {
  if (s2.is_empty()) return *this;
  Stream s{std::nullopt, s2.tree_};
  s.next();
  return with(diff_tree(tree_.root(), s));
}

template <class T>
typename IntervalSet<T>::tree_type IntervalSet<T>::diff_tree(const Node* t, Stream& s) const {
  if (!s.head) {
    s.rest = tree_type();
    return share(t);
  }
  if (!t) return tree_type();
  tree_type left = share(t->left);
  if (lt(s.head->first, lo(t))) left = diff_tree(t->left, s);
  return diff_node(lo(t), hi(t), t->right, std::move(left), s);
}

template <class T>
typename IntervalSet<T>::tree_type IntervalSet<T>::diff_node(T x, const T& y, const Node* r, tree_type left,
                                                             Stream& s) const {
  for (;;) {
    if (!s.head) {
      s.rest = tree_type();
      return join(x, y, std::move(left), share(r));
    }
    const T a = s.head->first, b = s.head->second;
    if (lt(b, x)) {
      s.next();
    } else if (lt(y, a)) {
      tree_type r2 = diff_tree(r, s);
      return join(x, y, std::move(left), std::move(r2));
    } else if (lt(x, a)) {
      left = insert_t(x, dom_->pred(a), left.root());
      x = a;
    } else if (lt(b, y)) {
      s.next();
      x = dom_->succ(b);
    } else {
      tree_type r2 = diff_tree(r, s);
      return AvlTree::reroot(std::move(left), std::move(r2));
    }
  }
}

}  // namespace zerl::Dsset
