// Hash-consed formulas in negation normal form: every subformula exists once
// in its table and knows the record of its negation.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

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

// hc_replace of one variable and replacement over many formulas, each
// subformula rewritten once.
class HcSubstitution {
 public:
  HcSubstitution(HcFormula::table& hcF, std::string x, hcFormula g)
      : hcF_(&hcF), x_(std::move(x)), g_(g) {}
  hcFormula apply(hcFormula f);

 private:
  HcFormula::table* hcF_;
  std::string x_;
  hcFormula g_;
  std::unordered_map<hcFormula, hcFormula> done_;
};

// hc_freeIn of one variable over many formulas, each subformula searched
// once.
class HcOccurrence {
 public:
  explicit HcOccurrence(std::string x) : x_(std::move(x)) {}
  bool in(hcFormula f);
  const std::string& var() const { return x_; }

 private:
  std::string x_;
  std::unordered_map<hcFormula, bool> known_;
};

}  // namespace zerl
