// Families of finite sets, each member stored with a datum under an
// integer id, answering which members are supersets of, subsets of or
// disjoint from a query set.
#pragma once

#include <cstdint>
#include <utility>

#include "data/dsbasedata.hpp"
#include "data/dsset.hpp"

namespace zerl::Dsset {

template <class E, class D, class Cmp = CompareFn<E>>
class SubsetSet {
 public:
  using element_set = TreeSet<E, Cmp>;
  using id_set = TreeSet<std::int64_t>;
  using member = std::pair<element_set, D>;

  // Every element of some member, bound to the ids of the members holding it.
  TreeMap<E, id_set, Cmp> element_sets;
  element_set universe;
  id_set set_ids;
  TreeMap<std::int64_t, member> sets_by_id;

  static SubsetSet empty(Cmp cmp) {
    return SubsetSet{TreeMap<E, id_set, Cmp>::empty(cmp), element_set::empty(cmp), id_set(), {}};
  }
  static SubsetSet singleton(Cmp cmp, const member& m) { return empty(std::move(cmp)).internal_add(m); }

  bool is_empty() const { return set_ids.is_empty(); }
  const id_set& get_sets() const { return set_ids; }

  // The ids of the members containing x.
  id_set support(const E& x) const {
    auto ids = element_sets.find_opt(x);
    return ids ? *ids : id_set();
  }
  // Members containing every element of s.
  id_set supersets(const element_set& s) const {
    return s.fold([this](const E& x, id_set acc) { return acc.inter(support(x)); }, set_ids);
  }
  // Members all of whose elements are in s.
  id_set subsets(const element_set& s) const {
    const id_set outside = universe.diff(s).fold(
        [this](const E& x, id_set acc) { return acc.union_(support(x)); }, id_set());
    return set_ids.diff(outside);
  }
  // Members sharing no element with s.
  id_set disjointsets(const element_set& s) const {
    return universe.inter(s).fold([this](const E& x, id_set acc) { return acc.diff(support(x)); }, set_ids);
  }

  // Not_found for an id that is not a member.
  const member& lookup(std::int64_t id) const { return sets_by_id.find(id); }

  SubsetSet remove_set(std::int64_t id) const {
    const member& m = sets_by_id.find(id);
    auto es = element_sets;
    auto u = universe;
    m.first.iter([&](const E& x) {
      const id_set rest = es.find(x).remove(id);
      if (rest.is_empty()) {
        es = es.remove(x);
        u = u.remove(x);
      } else {
        es = es.add(x, rest);
      }
    });
    return SubsetSet{std::move(es), std::move(u), set_ids.remove(id), sets_by_id.remove(id)};
  }
  // Removes the members in ascending id order; the first id that is not a
  // member fails with Not_found.
  SubsetSet remove_sets(const id_set& ids) const {
    return ids.fold([](std::int64_t id, SubsetSet ss) { return ss.remove_set(id); }, *this);
  }

  // Removes the members that are supersets of s (members equal to s among
  // them), then adds s.
  SubsetSet add_subsume_supersets(const member& m) const { return remove_sets(supersets(m.first)).internal_add(m); }
  // Removes the members that are subsets of s, then adds s.
  SubsetSet add_subsume_subsets(const member& m) const { return remove_sets(subsets(m.first)).internal_add(m); }

 private:
  // The new member gets the greatest id plus 1, or 0.
  SubsetSet internal_add(const member& m) const {
    const std::int64_t id = set_ids.is_empty() ? 0 : set_ids.max_elt() + 1;
    auto es = m.first.fold([&](const E& x, TreeMap<E, id_set, Cmp> acc) { return acc.add(x, support(x).add(id)); },
                           element_sets);
    return SubsetSet{std::move(es), universe.union_(m.first), set_ids.add(id), sets_by_id.add(id, m)};
  }
};

}  // namespace zerl::Dsset
