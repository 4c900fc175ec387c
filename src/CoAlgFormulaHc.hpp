// Hash-consed formulas in negation normal form: every subformula exists once
// in its table and knows the record of its negation.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "CoAlgFormula.hpp"
#include "HashConsing.hpp"
#include "runtime/hashtbl.hpp"

namespace zerl {

// The kinds of hash-consed nodes, in tag order.
enum class HcKind : std::uint8_t {
  HCTRUE, HCFALSE, HCAP, HCNOT, HCAT, HCOR, HCAND, HCEX, HCAX, HCENFORCES, HCALLOWS,
  HCNENFORCES, HCNALLOWS, HCMORETHAN, HCMAXEXCEPT, HCATLEASTPROB, HCLESSPROBFAIL, HCCONST,
  HCCONSTN, HCID, HCNORM, HCNORMN, HCCHC, HCFUS, HCMU, HCNU, HCVAR,
};

struct hcFormula_node;
// A hash-consed formula: records of one table are equal exactly when they
// are the same record.
using hcFormula = const HashConsing::hash_consed<hcFormula_node, formula>*;

struct hcFormula_node {
  HcKind kind;
  // Supplies the fields that are not formulas: a formula with the same
  // name, role, agents, groups, grade, probability or projection (for HCAP
  // and HCNOT also NOT (AP name)). Often the node's own plain formula.
  formula payload;
  hcFormula a = nullptr;  // the operand, or the first of two
  hcFormula b = nullptr;  // the second operand

  // HCAP, HCNOT, HCCONST, HCCONSTN, HCVAR: the name; HCAT: the nominal;
  // HCMU, HCNU: the variable.
  const std::string& name() const;
  // HCEX, HCAX, HCMORETHAN, HCMAXEXCEPT, HCATLEASTPROB, HCLESSPROBFAIL.
  const std::string& role() const { return payload.role(); }
  // HCENFORCES, HCALLOWS, HCNENFORCES, HCNALLOWS.
  const Coalition& agents() const { return payload.coalition(); }
  // HCNENFORCES, HCNALLOWS.
  const Groups& groups() const { return payload.groups(); }
  // HCMORETHAN, HCMAXEXCEPT.
  std::int64_t grade() const { return payload.grade(); }
  // HCATLEASTPROB, HCLESSPROBFAIL.
  const rational& prob() const { return payload.prob(); }
  // HCFUS.
  bool first() const { return payload.projection(); }
};

// A deterministic hash of a text's content, in 63 bits.
std::int64_t hash_string(const std::string& s);

// The node operations of the formula table.
bool equal_hcFormula_node(const hcFormula_node& looked_up, const hcFormula_node& stored);
std::int64_t hash_hcFormula_node(const hcFormula_node& n);
formula toFml_hcFormula_node(const hcFormula_node& n);
hcFormula_node negNde_hcFormula_node(const hcFormula_node& n);

struct hcFormula_ops {
  using node = hcFormula_node;
  using fml = formula;
  static bool equal(const node& a, const node& b) { return equal_hcFormula_node(a, b); }
  static std::int64_t hash(const node& n) { return hash_hcFormula_node(n); }
  static fml toFml(const node& n) { return toFml_hcFormula_node(n); }
  static node negNde(const node& n) { return negNde_hcFormula_node(n); }
};

using HcFormula = HashConsing::Make<hcFormula_ops>;

// Hash tables keyed by the formulas of one table: equal tags, hashed by tag.
struct hcFormula_tag_hash {
  std::size_t operator()(hcFormula f) const { return static_cast<std::size_t>(f->tag); }
};
struct hcFormula_tag_equal {
  bool operator()(hcFormula a, hcFormula b) const { return a->tag == b->tag; }
};
template <class V>
using HcFHt = Hashtbl<hcFormula, V, hcFormula_tag_hash, hcFormula_tag_equal>;
// The value of a table used as a set.
struct unit {};

// The record of f, which must be in negation normal form without temporal
// operators; children are made before their parents, first operand first.
// CoAlgException "Formula is not in negation normal form." or "nnf: CTL
// should have been removed at this point".
hcFormula hc_formula(HcFormula::table& hcF, const formula& f);

// f with its free occurrences of the variable x replaced by g; f itself
// where nothing changes. Binders inside g keep their names.
hcFormula hc_replace(HcFormula::table& hcF, const std::string& x, hcFormula g, hcFormula f);

// Whether x occurs in f as a variable node, bound or not.
bool hc_freeIn(const std::string& x, hcFormula f);
// hc_freeIn, but false when f itself binds x.
bool hc_freeIn2(const std::string& x, hcFormula f);

// The variable names that occur in the formulas of one table (as variable
// nodes, bound or not), found once per formula and kept as sets that
// formulas share with their negations and with operands that add no name.
// Walks that ask the same formulas about many variables share one.
class HcVarSets {
 public:
  using var = std::uint32_t;
  // A set of variables: 0 is the empty set, any other number a node of
  // tries_, a binary trie over the bits of the variables, highest first.
  // Formulas with the same number have the same variables.
  using set = std::uint32_t;

  // The number of a name, given on first sight.
  var id(const std::string& name);
  const std::string& name(var x) const { return names_[x]; }

  // hc_freeIn of x.
  bool occurs(var x, hcFormula f);
  // hc_freeIn2 of x: occurs, but false when f itself binds x.
  bool occurs_unless_bound(var x, hcFormula f);
  // The variables that occur in f, bound or not.
  set variable_set(hcFormula f) { return set_of(f); }
  // Whether no variable occurs in f, bound or not.
  bool variable_free(hcFormula f) { return set_of(f) == 0; }
  // Whether no variable of f is free (unbound) in it.
  bool closed(hcFormula f) { return set_of(f, true) == 0; }
  // hc_replace of x by g in f; looks only into subformulas where x is free.
  hcFormula replace(HcFormula::table& hcF, var x, hcFormula g, hcFormula f);

 private:
  struct trie {
    var prefix;          // a leaf's variable, or the bits above `bit`
    std::uint32_t bit;   // 0 for a leaf; else the bit that tells the halves apart
    set zero, one;       // the halves without and with that bit
  };
  // The variables of f, or with free_only those not bound in it.
  set set_of(hcFormula f, bool free_only = false);
  bool member(var x, set s) const;
  // s with x added; leaf, when not 0, is a leaf of x to use.
  set insert(var x, set s, set leaf = 0);
  set remove(var x, set s);
  set unite(set s, set t);
  set node(var prefix, std::uint32_t bit, set zero, set one);
  set join(var p, set s, var q, set t);

  std::unordered_map<std::string, var> ids_;
  std::deque<std::string> names_;  // stays where it is as names are added
  std::vector<trie> tries_{trie{}};
  static constexpr set kUnknown = ~set{0};
  // The sets of each formula by tag, once known: all its variables, and
  // its free ones.
  std::vector<set> of_tag_[2];
  std::vector<hcFormula> walk_;       // set_of's stack
  std::vector<hcFormula> rewrite_;    // replace's stack
  // Results of replace by tag, each for the pair of variable and
  // replacement whose number is its stamp; kept across calls, as a table
  // only grows. Pairs are numbered from 1.
  struct pair {
    std::int64_t g;  // the replacement's tag
    var x;
    bool operator==(const pair&) const = default;
  };
  struct pair_hash {
    std::size_t operator()(const pair& p) const { return static_cast<std::size_t>(p.g) * 31 + p.x; }
  };
  Hashtbl<pair, std::uint32_t, pair_hash> pairs_;
  std::vector<std::uint32_t> stamp_;
  std::vector<hcFormula> replaced_;
};

}  // namespace zerl
