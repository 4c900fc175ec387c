// Model values: identifiers, integers, floats, rationals, tuples, sets and
// finite maps, nested freely, and their printed text form.
//
// Values are hash-consed. They are made only through the constructors of
// namespace Model; while a value lives, a constructor call with an equal
// payload returns that very value (with its own payload: a set keeps its
// element order, a map its table). Equality of values is identity.
//
// A `functor_element` is a handle to a reference-counted node from the
// runtime's node pools: a 24-byte header, then the payload, with the
// elements of a tuple or set inline. The table of values holds its nodes
// weakly: a node leaves the table the moment its last handle goes, and is
// freed then, without recursion, so values nested millions deep are
// released safely.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Debug.hpp"
#include "runtime/error.hpp"
#include "runtime/format.hpp"
#include "runtime/hashtbl.hpp"
#include "runtime/node.hpp"

namespace zerl {

// Creates the table of values (1000 buckets). Part of the program start-up
// sequence; calls after the first do nothing. The constructors of Model fail
// with Failure before it has run.
void Model_init();

struct ModelError : MessageError {
  explicit ModelError(std::string m) : MessageError("Zerl.Model.ModelError", std::move(m)) {}
};

struct NotImplemented : Exception {
  NotImplemented() : Exception("Zerl.Model.NotImplemented") {}
};

// The alternatives, in their order.
enum class FeKind : std::uint8_t { Id, Int, Float, Rat, Tuple, Set, Func };

class functor_element;

namespace detail {
struct FeNode {
  std::uint32_t refs = 1;
  FeKind kind;
  std::int64_t hkey;
  union {
    std::int64_t tag;
    FeNode* next_dying;  // once out of the table, on the way to be freed
  };
};
struct FeTree {
  using Node = FeNode;
  static void free(FeNode* n) noexcept;
};
struct FeAccess;
}  // namespace detail

// Keys of the tables inside maps: looked up by identity.
struct FeIdentityHash {
  std::size_t operator()(const functor_element& v) const noexcept;
};
struct FeIdentityEq {
  bool operator()(const functor_element& a, const functor_element& b) const noexcept;
};

// The table of a map value.
using fe_table = Hashtbl<functor_element, functor_element, FeIdentityHash, FeIdentityEq>;

class fe_elements;

class functor_element {
 public:
  using Kind = FeKind;

  FeKind kind() const noexcept { return node()->kind; }
  // The node's hash with the sign bit cleared.
  std::int64_t hkey() const noexcept { return node()->hkey; }
  // The value's unique number, 1 for the first value of the process.
  std::int64_t tag() const noexcept { return node()->tag; }

  // Payloads; InvalidArgument for another alternative.
  const std::string& id() const;    // Id
  std::int64_t int_value() const;   // Int
  double float_value() const;       // Float
  std::int64_t num() const;         // Rat
  std::int64_t den() const;         // Rat
  fe_elements elements() const;     // Tuple, Set (stored order)
  const fe_table& table() const;    // Func

  bool same(const functor_element& o) const noexcept { return node() == o.node(); }
  friend bool operator==(const functor_element& a, const functor_element& b) noexcept {
    return a.same(b);
  }

 private:
  friend struct detail::FeAccess;
  friend struct FeIdentityHash;
  explicit functor_element(NodeRef<detail::FeTree> n) noexcept : ref_(std::move(n)) {}
  const detail::FeNode* node() const noexcept { return ref_.get(); }

  NodeRef<detail::FeTree> ref_;
};

// The elements of a tuple or set, in their stored order: a view of the
// node's own array, valid while the value lives.
class fe_elements : public std::span<const functor_element> {
 public:
  using std::span<const functor_element>::span;
  // InvalidArgument "index out of bounds" past the end.
  const functor_element& at(std::size_t i) const;
  friend bool operator==(fe_elements a, fe_elements b);
  friend bool operator==(fe_elements a, const std::vector<functor_element>& b) {
    return a == fe_elements(b.data(), b.size());
  }
};

// By the node's address: a lookup does not touch the key's node.
inline std::size_t FeIdentityHash::operator()(const functor_element& v) const noexcept {
  std::uint64_t x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(v.node()));
  x ^= x >> 31;
  x *= 0x9e3779b97f4a7c15ULL;
  return static_cast<std::size_t>(x ^ (x >> 29));
}
inline bool FeIdentityEq::operator()(const functor_element& a, const functor_element& b) const noexcept {
  return a.same(b);
}

// The node operations of the table of values.
namespace Fe_node {
// Whether the nodes of stored and fresh are equal: same alternative, and
// equal strings / integers / floats (0.0 equals -0.0, NaN nothing) /
// rationals denoting one number / identical elements at every position /
// the same elements by identity in any order / the same bindings.
bool equal(const functor_element& stored, const functor_element& fresh);
// The node's hash, computed afresh from its payload (before clearing the
// sign bit).
std::int64_t hash(const functor_element& v);
}  // namespace Fe_node

namespace Model {
functor_element id(std::string_view s);
functor_element int_(std::int64_t n);
// The pair is stored as given, never reduced; a zero denominator is accepted.
functor_element rat(std::int64_t num, std::int64_t den);
functor_element float_(double f);
functor_element tuple(std::vector<functor_element> elems);
// Drops repetitions first, keeping first occurrences in reverse order of
// their occurrence: a, b, a, c gives the set c, b, a.
functor_element set(std::vector<functor_element> elems);
// The same over elements that the call may move from: a new value takes
// them, and the caller still destroys what is left.
functor_element tuple_from(std::span<functor_element> elems);
functor_element set_from(std::span<functor_element> elems);
// Holds the table itself (moved in, not copied).
functor_element func(fe_table table);

// The number of values in the table: those alive.
std::size_t consed_length();
}  // namespace Model

// The printed form on f; the caller flushes.
void pp_print_functor_element(Formatter& f, const functor_element& v);
// The printed form as text, through the shared string formatter.
std::string string_of_functor_element(const functor_element& v);
// Appends the printed form to buffer.
void add_functor_element(std::string& buffer, const functor_element& v);
// Prints on standard output and flushes; no newline.
void print_functor_element(const functor_element& v);
inline std::string string_of_fe(const functor_element& v) { return string_of_functor_element(v); }

// Values ordered by tag.
struct FeOrder {
  using t = functor_element;
  static int compare(const functor_element& a, const functor_element& b) {
    return a.tag() < b.tag() ? -1 : a.tag() > b.tag() ? 1 : 0;
  }
  static bool equal(const functor_element& a, const functor_element& b) { return a.tag() == b.tag(); }
  static std::int64_t hash(const functor_element& v) { return v.hkey(); }
  static std::string to_string(const functor_element& v) { return string_of_fe(v); }
};

using FeSet = SetWithString::Make<FeOrder>;

struct FeHkeyHash {
  std::size_t operator()(const functor_element& v) const noexcept {
    return static_cast<std::size_t>(FeOrder::hash(v));
  }
};
struct FeTagEq {
  bool operator()(const functor_element& a, const functor_element& b) const noexcept {
    return FeOrder::equal(a, b);
  }
};
// Hash tables keyed by values, with FeOrder's equality and hash.
template <class V>
using FeHash = Hashtbl<functor_element, V, FeHkeyHash, FeTagEq>;

}  // namespace zerl
