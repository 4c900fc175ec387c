/*
 * GenCommon_init builds the shared generators of atom, role and fixpoint-variable names and of
 * role lists, once, and stores them in g_state; every accessor throws Failure until then. Each
 * name generator maps an index drawn by NonUniformNat through a PrefixNamer. NonUniformNat takes
 * one draw below the total weight n(n + 1) and finds its value among cumulative weights. Only the
 * rel cell is replaced later, by set_unimodal.
 */
#include "GenCommon.hpp"

#include <algorithm>
#include <optional>

#include "CoAlgFormula.hpp"
#include "runtime/error.hpp"
#include "runtime/random.hpp"
#include "runtime/symbol.hpp"

namespace zerl {
namespace {

struct State {
  GenCommon::NonUniformNat prop_index;
  Gen<std::string> prop;
  Gen<std::string> rel;  // the only cell that changes after start-up
  Gen<std::vector<std::string>> rels;
  Gen<std::string> fp_var;
};

std::optional<State> g_state;  // set by GenCommon_init

State& state() {
  if (!g_state) throw Failure("GenCommon_init not called");
  return *g_state;
}

Gen<std::string> named(const GenCommon::PrefixNamer& name, const GenCommon::NonUniformNat& index) {
  return gen::map(Gen<std::int64_t>(index), name);
}

// The same draws with the n names made once. Their symbols stay alive, so
// that the formulas made of them find their names interned.
Gen<std::string> named(const GenCommon::PrefixNamer& name, std::int64_t n) {
  // All n names are made up front; each draw then only copies one of them out of the vector by
  // index.
  std::vector<std::string> names;
  std::vector<Symbol> symbols;
  for (std::int64_t i = 0; i < n; ++i) {
    names.push_back(name(i));
    symbols.emplace_back(names.back());
  }
  return gen::map(Gen<std::int64_t>(GenCommon::NonUniformNat(n)),
                  [names = std::move(names), symbols = std::move(symbols)](std::int64_t i) {
                    return names[static_cast<std::size_t>(i)];
                  });
}

}  // namespace

void GenCommon_init() {
  using namespace GenCommon;
  NonUniformNat index(10);
  Gen<std::string> p = named(prop_name, index);
  Gen<std::string> r = named(relation_name, 10);
  // k is drawn in 0 .. 8 and gives k + 1 labels, so a draw of 2 yields a0, a1, a2.
  Gen<std::vector<std::string>> rs = gen::map(non_uniform_nat(9), [](std::int64_t k) {
    std::vector<std::string> labels;
    for (std::int64_t i = 0; i <= k; ++i) labels.push_back(relation_name(i));
    return labels;
  });
  Gen<std::string> fp = named(fp_var_name, 10);
  g_state.emplace(State{std::move(index), std::move(p), std::move(r), std::move(rs), std::move(fp)});
}

namespace GenCommon {

std::string prefix_num(const std::string& p, std::int64_t i) { return p + std::to_string(i); }

NonUniformNat::NonUniformNat(std::int64_t n) {
  if (n < 0) throw InvalidArgument("List.init");
  // The total weight n(n + 1) must be representable.
  if (n > 0 && n > INT64_MAX / n - 1) throw InvalidArgument("Random.frequency");
  ends_.reserve(static_cast<std::size_t>(n));
  std::uint64_t total = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    // The weights run from 2n down to 2: for n = 3, ends_ becomes 6, 10, 12, a total of 12 = 3 ·
    // 4.
    total += static_cast<std::uint64_t>(2 * (n - i));
    ends_.push_back(total);
  }
  // The table holds one byte for each possible draw, so values up to 255 must fit in uint8; for n
  // = 10 it has 110 entries.
  if (total <= 4096 && n <= 256) {
    value_of_.reserve(total);
    for (std::uint64_t r = 0; r < total; ++r)
      value_of_.push_back(static_cast<std::uint8_t>(std::upper_bound(ends_.begin(), ends_.end(), r) - ends_.begin()));
  }
}

std::int64_t NonUniformNat::operator()(RandomState& rs) const {
  const std::uint64_t r = rs.below(ends_.empty() ? 0 : ends_.back());
  // When the table exists it covers every draw below the total, so the binary search runs only
  // when no table was built.
  if (r < value_of_.size()) return value_of_[r];
  return std::upper_bound(ends_.begin(), ends_.end(), r) - ends_.begin();
}

Gen<std::int64_t> non_uniform_nat(std::int64_t n) { return Gen<std::int64_t>(NonUniformNat(n)); }

const Gen<std::string>& prop() { return state().prop; }

const NonUniformNat& prop_index() { return state().prop_index; }

Gen<std::string> rel() { return state().rel; }

void set_unimodal() { state().rel = gen::pure(std::string(kDefaultRole)); }

const Gen<std::vector<std::string>>& rels() { return state().rels; }

const Gen<std::string>& fp_var() { return state().fp_var; }

}  // namespace GenCommon
}  // namespace zerl
