// Parts of generated models: lists of named values, and concurrent game
// forms ( m1, ..., mk, [ profile: outcome ] ), mi the number of moves of
// agent i, moves numbered from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "GenCommon.hpp"
#include "Model.hpp"
#include "runtime/error.hpp"

namespace zerl {

// name(0) .. name(n-1) as identifiers; InvalidArgument("List.init") for a
// negative n.
inline std::vector<functor_element> named_values(const GenCommon::PrefixNamer& name, std::int64_t n) {
  if (n < 0) throw InvalidArgument("List.init");
  std::vector<functor_element> v;
  if (static_cast<std::uint64_t>(n) > v.max_size()) throw std::bad_alloc();
  v.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) v.push_back(Model::id(name(i)));
  return v;
}

// f(profile) for every profile (a1, ..., ak) with 1 <= ai <= moves[i], the
// first agent's move varying slowest: once with the empty profile when
// there are no agents, never when an agent has no move.
template <class F>
void for_each_profile(const std::vector<std::int64_t>& moves, F&& f) {
  for (std::int64_t m : moves)
    if (m < 1) return;
  std::vector<std::int64_t> a(moves.size(), 1);
  for (;;) {
    f(static_cast<const std::vector<std::int64_t>&>(a));
    std::size_t i = a.size();
    while (i > 0 && a[i - 1] == moves[i - 1]) a[--i] = 1;
    if (i == 0) return;
    ++a[i - 1];
  }
}

// The number of profiles, or cap when there are more: a size hint.
inline std::size_t profile_count_hint(const std::vector<std::int64_t>& moves, std::size_t cap = 1 << 16) {
  std::size_t n = 1;
  for (std::int64_t m : moves) {
    if (m < 1) return 0;
    if (static_cast<std::uint64_t>(m) > cap / n) return cap;
    n *= static_cast<std::size_t>(m);
  }
  return n;
}

// Model.int 0 .. n.
inline std::vector<functor_element> ints_to(std::int64_t n) {
  std::vector<functor_element> v;
  v.reserve(static_cast<std::size_t>(n) + 1);
  for (std::int64_t i = 0; i <= n; ++i) v.push_back(Model::int_(i));
  return v;
}

// The game form of the move counts, outcome(profile) for every profile in
// for_each_profile's order; ints[j] is Model.int j for every move j.
template <class Outcome>
functor_element game_form(const std::vector<std::int64_t>& moves, const std::vector<functor_element>& ints,
                          Outcome&& outcome) {
  std::vector<functor_element> form;
  form.reserve(moves.size() + 1);
  for (std::int64_t m : moves) form.push_back(Model::int_(m));
  fe_table t(profile_count_hint(moves));
  std::vector<functor_element> profile;
  for_each_profile(moves, [&](const std::vector<std::int64_t>& p) {
    profile.clear();
    for (std::int64_t a : p) profile.push_back(ints[static_cast<std::size_t>(a)]);
    t.add(Model::tuple(profile), outcome(p));
  });
  form.push_back(Model::func(std::move(t)));
  return Model::tuple(std::move(form));
}

}  // namespace zerl
