// Preprocessing of one reasoning problem: the per-sort closure of its
// formulas with the sort checks, the numbering of the closure, and the rows
// of the per-sort tables (CoAlgMiscTables.hpp).
//
// The walks here run on explicit stacks, but ppFormulae also calls the
// formula library's nnf, simplify, verifyFormula and fragment checks, which
// recurse as deep as the formula nests (an ordinary 8 MB stack ends at some
// 10^4 levels). Like the programs, run it inside the job runner
// (runtime/job.hpp), or on its big stack.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CoAlgFormula.hpp"
#include "CoAlgFormulaHc.hpp"
#include "CoAlgMiscTables.hpp"
#include "runtime/hashtbl.hpp"

namespace zerl::CoAlgMisc {

// The sort a problem declares for a nominal, if any.
using nominal_lookup = std::function<std::optional<std::int64_t>(const std::string&)>;
// Per sort: the closure, formula to deferral name (several bindings, the
// latest visible), formula to lf, closed formula to alternation level.
using closure_sets = std::vector<HcFHt<unit>>;
using deferral_tables = std::vector<HcFHt<std::string>>;
using lf_tables = std::vector<HcFHt<std::int64_t>>;
using level_tables = std::vector<HcFHt<std::int64_t>>;
// Nominal to the sort it was last met in.
using nominal_sorts = Hashtbl<std::string, std::int64_t>;
// Roles and constant names to their numbers, 0, 1, ... as met.
using name_table = Hashtbl<std::string, std::int64_t>;

// The deferral name of a formula in the scope of no least fixpoint.
extern const std::string kNoDeferral;

// Adds f and what it decomposes into to the closure of sort s, checking
// every operator against the logic kind of its sort; vars are the
// least-fixpoint variables in scope, outermost first; sets holds the
// variables of hcF's formulas. CoAlgException on a misplaced operator, an
// unknown or misplaced nominal or a sort out of range.
void detClosure(const std::vector<std::string>& vars, const nominal_lookup& lookup,
                HcFormula::table& hcF, HcVarSets& sets, closure_sets& closures, deferral_tables& deferrals,
                HcFHt<unit>& atSet, nominal_sorts& nomSorts, std::int64_t s, hcFormula f);
// Adds the at-formula of the nominal and f, unless f is true, false, an
// at-formula, a disjunction or a conjunction.
void detClosureAt(HcFormula::table& hcF, HcFHt<unit>& atSet, const std::string& nominal, hcFormula f);

// Fills row [s][lf] of the per-sort tables for the formula f.
void initTables(const nominal_lookup& lookup, HcFormula::table& hcF, HcVarSets& sets, const lf_tables& lfs,
                name_table& names, const deferral_tables& deferrals, const level_tables& levels,
                std::int64_t s, hcFormula f, std::int64_t lf);
// Links every formula of sort s to its at-formula with the nominal.
void initTablesAt(HcFormula::table& hcF, const lf_tables& lfs, const std::string& nominal, std::int64_t s);

// Lists of the fixpoints a formula is inside, innermost first, sharing
// their tails: an index into the entries of one bound_lists, or none.
class bound_lists {
 public:
  using list = std::int64_t;
  static constexpr list none = -1;

  // Lists over the formulas whose variables sets holds.
  explicit bound_lists(HcVarSets& sets) : sets_(&sets) {}
  list cons(bool greatest, const std::string& var, hcFormula fix, list outer);
  bool greatest(list b) const { return at(b).greatest; }
  const std::string& var(list b) const { return sets_->name(at(b).var); }
  hcFormula fix(list b) const { return at(b).fix; }
  list outer(list b) const { return at(b).outer; }
  // Changes of fixpoint kind from the outermost in, starting from a
  // greatest one; none gives 0.
  std::int64_t level(list b) const { return b == none ? 0 : at(b).level; }
  // hc_freeIn2 and hc_replace of the entry's variable (and fixpoint).
  bool occurs(list b, hcFormula f);
  hcFormula substitute(list b, HcFormula::table& hcF, hcFormula f);
  // Whether f has no free variable; no variable at all.
  bool closed(hcFormula f) { return sets_->closed(f); }
  bool variable_free(hcFormula f) { return sets_->variable_free(f); }

 private:
  struct entry {
    bool greatest;
    HcVarSets::var var;
    hcFormula fix;
    list outer;
    std::int64_t level;
  };
  const entry& at(list b) const { return entries_[static_cast<std::size_t>(b)]; }
  HcVarSets* sets_;
  std::vector<entry> entries_;
};

// The bounds without the innermost ones whose variable does not occur in f.
bound_lists::list trim_bound(bound_lists& lists, hcFormula f, bound_lists::list b);
std::int64_t alternationLevel(const bound_lists& lists, bound_lists::list b);
// f with each variable of the bounds replaced by its fixpoint, innermost
// first: the closed form of f unless a binder inside the fixpoints reuses
// the name of an outer variable, which it then captures.
hcFormula replace_bound(bound_lists& lists, bound_lists::list b, HcFormula::table& hcF, hcFormula f);
// The variable of the innermost least fixpoint.
std::optional<std::string> outerMU(const bound_lists& lists, bound_lists::list b);

// Records the alternation level of every closed formula below f in levels
// and returns the highest (0 when none is higher).
std::int64_t formulaAlternationLevel(const nominal_lookup& lookup, HcFormula::table& hcF, HcVarSets& sets,
                                     level_tables& levels, std::int64_t s, hcFormula f);

formula nnfAndSimplify(const formula& f);

struct preprocessed {
  std::vector<sortedFormula> tbox;
  sortedFormula goal;
  bitset start;  // true and the goal
};

// Preprocesses the goal and the TBox over the sorts of sortTable and
// replaces the problem's tables. CoAlgException when there are no sorts or
// the goal is not in the fragment (0 alternation-free, 1 aconjunctive, 2
// any), besides the errors of the steps.
preprocessed ppFormulae(std::int64_t fragment, const nominal_lookup& lookup,
                        const std::vector<sortedFormula>& tbox, const sortedFormula& goal);

namespace detail {
// Line s of sortTable; Invalid_argument("index out of bounds") outside.
const std::pair<functor, std::vector<int>>& sort_line(std::int64_t s);
// The i-th argument sort of line s; Failure("nth") when it has none.
std::int64_t argument_sort(std::int64_t s, std::size_t i);
// The unfolding of the fixpoint f: its body with its variable replaced by f.
hcFormula unfold(HcFormula::table& hcF, HcVarSets& sets, hcFormula f);
// Whether f pairs with nominals in at-formulas: all but true, false,
// at-formulas, disjunctions and conjunctions.
bool pairs_with_nominals(hcFormula f);
}  // namespace detail

}  // namespace zerl::CoAlgMisc
