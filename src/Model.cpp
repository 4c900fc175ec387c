// Model values: the weak table of values, the constructors, equality and
// hash of nodes.
#include "Model.hpp"

#include <algorithm>
#include <bit>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>

#include "ZerlUtils.hpp"
#include "runtime/conv.hpp"
#include "runtime/zeroed.hpp"

namespace zerl {

namespace detail {

struct FeId : FeNode {
  std::string s;
};
struct FeInt : FeNode {
  std::int64_t n;
};
struct FeFloat : FeNode {
  double f;
};
struct FeRat : FeNode {
  std::int64_t num;
  std::int64_t den;
};
// Tuple and Set: the elements follow the node.
struct FeSeq : FeNode {
  std::size_t count;
  functor_element* elems() { return reinterpret_cast<functor_element*>(this + 1); }
  const functor_element* elems() const { return reinterpret_cast<const functor_element*>(this + 1); }
  fe_elements view() const { return fe_elements(elems(), count); }
};
static_assert(sizeof(FeSeq) % alignof(functor_element) == 0);
struct FeFunc : FeNode {
  fe_table table;
};

struct FeAccess {
  static functor_element adopt(FeNode* n) noexcept { return functor_element(NodeRef<FeTree>::adopt(n)); }
  static const FeNode* node(const functor_element& v) noexcept { return v.node(); }
};

namespace {

std::uint64_t bucket_of(const FeNode* n);

// The table of values, open addressing with linear probing: a slot holds
// a node that is alive and its bucket hash, which spares a look at the node
// on most probes. A node is in the table while its count is positive.
struct Slot {
  std::uint64_t hash;
  FeNode* node;  // null: empty
};

struct Consed {
  ZeroedArray<Slot> slots;  // a power of two, at most 70% full
  std::size_t mask;
  std::size_t count = 0;
  std::int64_t counter = 0;  // the last tag given
  // Nodes waiting to be freed while a free is in progress, linked through
  // next_dying.
  FeNode* dying = nullptr;
  bool freeing = false;

  // Room for n values (at least 7) before the table grows.
  explicit Consed(std::size_t n) {
    std::size_t cap = 16;
    while (10 * (n < 7 ? 7 : n) > 7 * cap) cap *= 2;
    slots = ZeroedArray<Slot>(cap);
    mask = cap - 1;
  }

  // The empty slot for a new node of bucket hash h, given the one where
  // the search for it ended; grows the table first when it is full.
  std::size_t slot_for_new(std::size_t i, std::uint64_t h) {
    if (10 * (count + 1) > 7 * slots.size()) {
      grow();
      i = h & mask;
      while (slots[i].node != nullptr) i = (i + 1) & mask;
    }
    return i;
  }

  void place(std::size_t i, std::uint64_t h, FeNode* n) {
    slots[i] = Slot{h, n};
    ++count;
  }

  void remove(const FeNode* n) {
    std::size_t i = bucket_of(n) & mask;
    while (slots[i].node != n) i = (i + 1) & mask;
    // Shift back the entries of the run after i that may not stay behind
    // the hole.
    for (std::size_t j = (i + 1) & mask; slots[j].node != nullptr; j = (j + 1) & mask) {
      const std::size_t home = slots[j].hash & mask;
      const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
      if (stays) continue;
      slots[i] = slots[j];
      i = j;
    }
    slots[i] = Slot{0, nullptr};
    --count;
  }

  void grow() {
    ZeroedArray<Slot> old(2 * slots.size());
    std::swap(old, slots);
    mask = slots.size() - 1;
    for (const Slot& s : old) {
      if (s.node == nullptr) continue;
      std::size_t i = s.hash & mask;
      while (slots[i].node != nullptr) i = (i + 1) & mask;
      slots[i] = s;
    }
  }
};

// Made by Model_init and never destroyed: values that outlive main still
// find it when they go.
Consed* consed = nullptr;

Consed& table() {
  if (consed == nullptr) throw Failure("Model_init has not run");
  return *consed;
}

void* allocate(std::size_t bytes) {
  return bytes <= node_pool::kMaxBytes ? node_pool::allocate(bytes) : ::operator new(bytes);
}
void deallocate(void* p, std::size_t bytes) noexcept {
  if (bytes <= node_pool::kMaxBytes) {
    node_pool::deallocate(p, bytes);
  } else {
    ::operator delete(p);
  }
}

std::size_t seq_bytes(std::size_t count) { return sizeof(FeSeq) + count * sizeof(functor_element); }

// Runs the payload's destructors (children released here only join the
// dying list) and returns the memory to its pool.
void destroy(FeNode* n) noexcept {
  switch (n->kind) {
    case FeKind::Id: {
      auto* x = static_cast<FeId*>(n);
      x->~FeId();
      deallocate(x, sizeof(FeId));
      break;
    }
    case FeKind::Int: deallocate(n, sizeof(FeInt)); break;
    case FeKind::Float: deallocate(n, sizeof(FeFloat)); break;
    case FeKind::Rat: deallocate(n, sizeof(FeRat)); break;
    case FeKind::Tuple:
    case FeKind::Set: {
      auto* x = static_cast<FeSeq*>(n);
      const std::size_t count = x->count;
      for (std::size_t i = 0; i < count; ++i) x->elems()[i].~functor_element();
      deallocate(x, seq_bytes(count));
      break;
    }
    case FeKind::Func: {
      auto* x = static_cast<FeFunc*>(n);
      x->~FeFunc();
      deallocate(x, sizeof(FeFunc));
      break;
    }
  }
}

}  // namespace

// Children released while a node is destroyed only join the dying list, so
// the loop below frees any depth of nesting on a flat stack.
void FeTree::free(FeNode* n) noexcept {
  Consed& c = *consed;
  c.remove(n);
  n->next_dying = c.dying;
  c.dying = n;
  if (c.freeing) return;
  c.freeing = true;
  while (c.dying != nullptr) {
    FeNode* m = c.dying;
    c.dying = m->next_dying;
    destroy(m);
  }
  c.freeing = false;
}

}  // namespace detail

using detail::Consed;
using detail::FeAccess;
using detail::FeNode;

void Model_init() {
  if (detail::consed == nullptr) detail::consed = new Consed(1000);
}

namespace {

using Elems = fe_elements;

// Lists up to this length use the list helpers; longer ones a hash set of
// nodes, with the same results.
constexpr std::size_t kShortList = 32;

[[noreturn]] void wrong_payload(const char* what) {
  throw InvalidArgument(std::string("functor_element has no ") + what);
}

// ---------------------------------------------------------------------------
// Plain hashes.

std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

std::int64_t h_string(std::string_view s) {
  return static_cast<std::int64_t>(std::hash<std::string_view>{}(s));
}
std::int64_t h_int(std::int64_t n) { return static_cast<std::int64_t>(mix(static_cast<std::uint64_t>(n))); }
std::int64_t h_float(double f) {
  if (f == 0.0) f = 0.0;  // -0.0 hashes as 0.0
  return static_cast<std::int64_t>(mix(std::bit_cast<std::uint64_t>(f)));
}
std::int64_t h_pair(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(mix(mix(static_cast<std::uint64_t>(a)) + static_cast<std::uint64_t>(b)));
}

// 8 * h + c, wrapping at 63 bits.
std::int64_t leaf_hash(std::int64_t h, std::int64_t c) { return wrap_add(wrap_mul(8, h), c); }

std::int64_t seq_hash(Elems es, std::int64_t c) {
  std::int64_t h = c;
  for (const functor_element& e : es) h = wrap_add(h, wrap_mul(8, e.hkey()));
  return h;
}

std::int64_t func_hash(const fe_table& t) {
  return t.fold(
      [](const functor_element& k, const functor_element& v, std::int64_t h) {
        return wrap_add(h, wrap_add(wrap_mul(64, k.hkey()), wrap_mul(8, v.hkey())));
      },
      std::int64_t{7});
}

// ---------------------------------------------------------------------------
// Equality of payloads.

bool rat_equal(std::int64_t na, std::int64_t da, std::int64_t nb, std::int64_t db) {
  // A zero denominator denotes no number: such a pair equals only itself.
  if (da == 0 || db == 0) return na == nb && da == db;
  const std::int64_t l = kgV(da, db);
  return wrap_mul(na, l / da) == wrap_mul(nb, l / db);
}

bool tuple_equal(Elems a, Elems b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!a[i].same(b[i])) return false;
  }
  return true;
}

bool contains(Elems l, const functor_element& x) {
  for (const functor_element& e : l) {
    if (e.same(x)) return true;
  }
  return false;
}

// Sets hold no repetitions, so mutual inclusion needs equal sizes.
bool set_equal(Elems a, Elems b) {
  if (a.size() != b.size()) return false;
  if (a.size() <= kShortList) {
    for (const functor_element& e : a) {
      if (!contains(b, e)) return false;
    }
    return true;
  }
  std::unordered_set<const FeNode*> in_b;
  in_b.reserve(b.size());
  for (const functor_element& e : b) in_b.insert(FeAccess::node(e));
  for (const functor_element& e : a) {
    if (in_b.find(FeAccess::node(e)) == in_b.end()) return false;
  }
  return true;
}

// Every binding of a is one of b: b binds its key to the identical value.
bool bindings_in(const fe_table& a, const fe_table& b) {
  bool all = true;
  a.iter([&](const functor_element& k, const functor_element& v) {
    if (all && !(b.mem(k) && b.find(k).same(v))) all = false;
  });
  return all;
}

bool func_equal(const fe_table& a, const fe_table& b) {
  if (&a == &b) return true;
  return bindings_in(a, b) && bindings_in(b, a);
}

template <class T>
const T& as(const functor_element& v) {
  return *static_cast<const T*>(FeAccess::node(v));
}

// Brings the first occurrences to the front of l, in reverse order of their
// first occurrence, and returns their number; the repetitions go behind.
std::size_t nub(std::span<functor_element> l) {
  std::size_t kept = 0;
  if (l.size() <= kShortList) {
    for (functor_element& e : l) {
      if (!contains(Elems(l.data(), kept), e)) std::swap(l[kept++], e);
    }
  } else {
    std::unordered_set<const FeNode*> seen;
    seen.reserve(l.size());
    for (functor_element& e : l) {
      if (seen.insert(FeAccess::node(e)).second) std::swap(l[kept++], e);
    }
  }
  std::reverse(l.begin(), l.begin() + static_cast<std::ptrdiff_t>(kept));
  return kept;
}

}  // namespace

// Bucket hashes: equal nodes get equal ones.
namespace detail {

namespace {

// Children are hashed by address: hashing a node never looks into its
// children's nodes.
std::uint64_t address_of(const functor_element& e) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(FeAccess::node(e)));
}

std::uint64_t leaf_bucket(std::int64_t hkey) { return mix(static_cast<std::uint64_t>(hkey)); }

std::uint64_t tuple_bucket(Elems es) {
  std::uint64_t h = es.size();
  for (const functor_element& e : es) h = mix(h + address_of(e));
  return h;
}

std::uint64_t set_bucket(Elems es) {  // independent of the order
  std::uint64_t h = 0;
  for (const functor_element& e : es) h += mix(address_of(e));
  return mix(h);
}

std::uint64_t func_bucket(const fe_table& t) {
  std::uint64_t h = 0;
  t.iter([&h](const functor_element& k, const functor_element& v) { h += mix(mix(address_of(k)) + address_of(v)); });
  return mix(h + 7);
}

std::uint64_t bucket_of(const FeNode* n) {
  switch (n->kind) {
    case FeKind::Tuple: return tuple_bucket(static_cast<const FeSeq*>(n)->view());
    case FeKind::Set: return set_bucket(static_cast<const FeSeq*>(n)->view());
    case FeKind::Func: return func_bucket(static_cast<const FeFunc*>(n)->table);
    default: return leaf_bucket(n->hkey);
  }
}

}  // namespace
}  // namespace detail

namespace {

using detail::FeFunc;
using detail::FeSeq;

// The living value of the alternative with hash `hash` for which
// same(stored node) holds, or a new node from make(). The hkeys are
// compared first: equal nodes have equal hkeys, but for rationals that
// denote one number with different pairs, which thus stay apart.
template <class Same, class Make>
functor_element hashcons(FeKind kind, std::int64_t hash, std::uint64_t bucket_hash, Same&& same, Make&& make) {
  Consed& c = detail::table();
  const std::int64_t hkey = hash & kMaxInt;
  std::size_t i = bucket_hash & c.mask;
  for (; c.slots[i].node != nullptr; i = (i + 1) & c.mask) {
    FeNode* n = c.slots[i].node;
    if (c.slots[i].hash == bucket_hash && n->hkey == hkey && n->kind == kind && same(n)) {
      ++n->refs;
      return FeAccess::adopt(n);
    }
  }
  i = c.slot_for_new(i, bucket_hash);
  FeNode* n = make();
  n->kind = kind;
  n->hkey = hkey;
  n->tag = ++c.counter;
  c.place(i, bucket_hash, n);
  return FeAccess::adopt(n);
}

// A new node of type T from the pools, made with args.
template <class T, class... A>
T* new_node(A&&... args) {
  return ::new (detail::allocate(sizeof(T))) T{{}, std::forward<A>(args)...};
}

// A new tuple or set node holding the elements of es, moved.
FeSeq* new_seq(std::span<functor_element> es) {
  auto* n = ::new (detail::allocate(detail::seq_bytes(es.size()))) FeSeq{{}, es.size()};
  for (std::size_t i = 0; i < es.size(); ++i) ::new (n->elems() + i) functor_element(std::move(es[i]));
  return n;
}

}  // namespace

// ---------------------------------------------------------------------------
// Payloads.

const functor_element& fe_elements::at(std::size_t i) const {
  if (i >= size()) throw InvalidArgument("index out of bounds");
  return (*this)[i];
}

bool operator==(fe_elements a, fe_elements b) { return tuple_equal(a, b); }

const std::string& functor_element::id() const {
  if (kind() != FeKind::Id) wrong_payload("identifier");
  return as<detail::FeId>(*this).s;
}
std::int64_t functor_element::int_value() const {
  if (kind() != FeKind::Int) wrong_payload("integer");
  return as<detail::FeInt>(*this).n;
}
double functor_element::float_value() const {
  if (kind() != FeKind::Float) wrong_payload("float");
  return as<detail::FeFloat>(*this).f;
}
std::int64_t functor_element::num() const {
  if (kind() != FeKind::Rat) wrong_payload("rational");
  return as<detail::FeRat>(*this).num;
}
std::int64_t functor_element::den() const {
  if (kind() != FeKind::Rat) wrong_payload("rational");
  return as<detail::FeRat>(*this).den;
}
fe_elements functor_element::elements() const {
  if (kind() != FeKind::Tuple && kind() != FeKind::Set) wrong_payload("elements");
  return as<FeSeq>(*this).view();
}
const fe_table& functor_element::table() const {
  if (kind() != FeKind::Func) wrong_payload("table");
  return as<FeFunc>(*this).table;
}

// ---------------------------------------------------------------------------
// Node operations.

bool Fe_node::equal(const functor_element& a, const functor_element& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case FeKind::Id: return a.id() == b.id();
    case FeKind::Int: return a.int_value() == b.int_value();
    case FeKind::Float: return a.float_value() == b.float_value();
    case FeKind::Rat: return rat_equal(a.num(), a.den(), b.num(), b.den());
    case FeKind::Tuple: return tuple_equal(a.elements(), b.elements());
    case FeKind::Set: return set_equal(a.elements(), b.elements());
    case FeKind::Func: return func_equal(a.table(), b.table());
  }
  return false;
}

std::int64_t Fe_node::hash(const functor_element& v) {
  switch (v.kind()) {
    case FeKind::Id: return leaf_hash(h_string(v.id()), 1);
    case FeKind::Int: return leaf_hash(h_int(v.int_value()), 2);
    case FeKind::Float: return leaf_hash(h_float(v.float_value()), 3);
    case FeKind::Rat: return leaf_hash(h_pair(v.num(), v.den()), 4);
    case FeKind::Tuple: return seq_hash(v.elements(), 5);
    case FeKind::Set: return seq_hash(v.elements(), 6);
    case FeKind::Func: return func_hash(v.table());
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Constructors.

namespace Model {

using detail::leaf_bucket;

functor_element id(std::string_view s) {
  const std::int64_t h = leaf_hash(h_string(s), 1);
  return hashcons(
      FeKind::Id, h, leaf_bucket(h & kMaxInt),
      [&](const FeNode* n) { return static_cast<const detail::FeId*>(n)->s == s; },
      [&] { return new_node<detail::FeId>(std::string(s)); });
}

functor_element int_(std::int64_t v) {
  const std::int64_t h = leaf_hash(h_int(v), 2);
  return hashcons(
      FeKind::Int, h, leaf_bucket(h & kMaxInt),
      [&](const FeNode* n) { return static_cast<const detail::FeInt*>(n)->n == v; },
      [&] { return new_node<detail::FeInt>(v); });
}

functor_element rat(std::int64_t num, std::int64_t den) {
  const std::int64_t h = leaf_hash(h_pair(num, den), 4);
  return hashcons(
      FeKind::Rat, h, leaf_bucket(h & kMaxInt),
      [&](const FeNode* n) {
        auto* r = static_cast<const detail::FeRat*>(n);
        return rat_equal(r->num, r->den, num, den);
      },
      [&] { return new_node<detail::FeRat>(num, den); });
}

functor_element float_(double f) {
  const std::int64_t h = leaf_hash(h_float(f), 3);
  return hashcons(
      FeKind::Float, h, leaf_bucket(h & kMaxInt),
      [&](const FeNode* n) { return static_cast<const detail::FeFloat*>(n)->f == f; },
      [&] { return new_node<detail::FeFloat>(f); });
}

functor_element tuple(std::vector<functor_element> elems) { return tuple_from(elems); }

functor_element tuple_from(std::span<functor_element> elems) {
  const Elems es(elems.data(), elems.size());
  return hashcons(
      FeKind::Tuple, seq_hash(es, 5), detail::tuple_bucket(es),
      [&](const FeNode* n) { return tuple_equal(static_cast<const FeSeq*>(n)->view(), es); },
      [&] { return new_seq(elems); });
}

functor_element set(std::vector<functor_element> elems) { return set_from(elems); }

functor_element set_from(std::span<functor_element> elems) {
  const std::span<functor_element> kept = elems.first(nub(elems));
  const Elems es(kept.data(), kept.size());
  return hashcons(
      FeKind::Set, seq_hash(es, 6), detail::set_bucket(es),
      [&](const FeNode* n) { return set_equal(static_cast<const FeSeq*>(n)->view(), es); },
      [&] { return new_seq(kept); });
}

functor_element func(fe_table t) {
  return hashcons(
      FeKind::Func, func_hash(t), detail::func_bucket(t),
      [&](const FeNode* n) { return func_equal(static_cast<const FeFunc*>(n)->table, t); },
      [&] { return new_node<FeFunc>(std::move(t)); });
}

std::size_t consed_length() { return detail::table().count; }

}  // namespace Model

}  // namespace zerl
