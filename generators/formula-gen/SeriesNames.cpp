/*
 * Maps each accepted series name to a function that builds its formulas from one of the four
 * records in SeriesInstances, a size d and an amount a. matchSeries scans kEntries in order and
 * compares names exactly. Only the GML and PML entries read the amount; all the others ignore it.
 */
#include "formula-gen/SeriesNames.hpp"

#include <utility>

namespace zerl::FormulaGen {

namespace {

using I = SeriesInstances;
using std::int64_t;

// The index handed to every SK series that takes one; the SG, SP and SC ones get the amount, a
// percentage or a coalition instead.
const std::string a0 = "a0";
constexpr auto& FP = CoAlgFP;

// single is true here and false from many, so callers can tell one formula from a list even when
// the list holds exactly one formula.
SeriesResult one(formula f) { return {true, {std::move(f)}}; }
SeriesResult many(std::vector<formula> fs) { return {false, std::move(fs)}; }

// The percentage a/100, not reduced.
rational percent(int64_t a) { return rational{a, 100}; }

// Builds the model-checking parity-game formula for any of the records, taking the players as the
// propositions abelard and eloise of that record's own logic, abelard first.
template <class S>
formula mc(const S& s, auto index, int64_t d) {
  return s.mc_parity_game(FP, index, d, s.l.prop("abelard"), s.l.prop("eloise"));
}

// Several names share code: castles and Castles build the same list, and the mc-parity-game k, kd
// and monotone entries all run on SK with a0. The amount a is a grade for GML and a percentage for
// PML.
const std::vector<SeriesEntry> kEntries = {
    {"cardi", [](const I& s, int64_t d, int64_t) { return one(s.SG.cardi(GMLUniModal, true, d)); }},
    {"uncardi", [](const I& s, int64_t d, int64_t) { return one(s.SG.cardi(GMLUniModal, false, d)); }},
    {"tree", [](const I& s, int64_t d, int64_t) { return one(s.SG.unsatTree(GMLUniModal, FP, d)); }},
    {"castles", [](const I& s, int64_t d, int64_t) { return many(s.SC.castles(ATLSyntax, d)); }},
    {"Castles", [](const I& s, int64_t d, int64_t) { return many(s.SC.castles(ATLSyntax, d)); }},
    {"modulo", [](const I& s, int64_t d, int64_t) { return many(s.SC.modulo(ATLSyntax, d, 10)); }},
    {"moduloMu", [](const I& s, int64_t d, int64_t) { return many(s.SC.moduloMu(CLModal, FP, d, 10)); }},
    {"gamma-star",
     [](const I& s, int64_t d, int64_t) {
       // The only entry that goes through series::nesting, with d, the proposition p0 of SK's
       // logic and SK's gammaStar at a0.
       return one(series::nesting(d, s.SK.l.prop("p0"), s.SK.gammaStar(FP, a0)));
     }},
    {"neg_pg_domgame", [](const I& s, int64_t d, int64_t) { return one(s.SK.neg_pg_domgame(FP, a0, d)); }},
    {"neg_enpa_is_enba", [](const I& s, int64_t d, int64_t) { return one(s.SK.neg_enpa_is_enba(FP, a0, d)); }},
    {"unpa_is_unba", [](const I& s, int64_t d, int64_t) { return one(s.SK.unpa_is_unba_nonaconj(FP, a0, d)); }},
    {"neg_unpa_is_unba",
     [](const I& s, int64_t d, int64_t) { return one(s.SK.neg_unpa_is_unba_nonaconj(FP, a0, d)); }},
    {"parity-k", [](const I& s, int64_t d, int64_t) { return one(s.SK.enpa_to_enba(FP, a0, d)); }},
    {"parity-gml", [](const I& s, int64_t d, int64_t a) { return one(s.SG.enpa_to_enba(FP, a, d)); }},
    {"parity-neg-k", [](const I& s, int64_t d, int64_t) { return one(s.SK.neg_enpa_to_enba(FP, a0, d)); }},
    {"parity-neg-gml", [](const I& s, int64_t d, int64_t a) { return one(s.SG.neg_enpa_to_enba(FP, a, d)); }},
    {"streett-k", [](const I& s, int64_t d, int64_t) { return one(s.SK.unsatStreett(FP, a0, d)); }},
    {"streett-gml", [](const I& s, int64_t d, int64_t a) { return one(s.SG.unsatStreett(FP, a, d)); }},
    {"rabin-cobuechi-k", [](const I& s, int64_t d, int64_t) { return one(s.SK.unsatRabinCoBuechi(FP, a0, d)); }},
    {"rabin-cobuechi-gml",
     [](const I& s, int64_t d, int64_t a) { return one(s.SG.unsatRabinCoBuechi(FP, a, d)); }},
    {"rabin-reactive-k",
     [](const I& s, int64_t d, int64_t) { return one(s.SK.unsatRabinReactive(KModal.K, FP, a0, d)); }},
    {"rabin-reactive-gml",
     [](const I& s, int64_t d, int64_t a) { return one(s.SG.unsatRabinReactive(GMLModal.K, FP, a, d)); }},
    {"rabin-game-cobuechi-k",
     [](const I& s, int64_t d, int64_t) {
       return one(s.SK.unsatRabinGameCoBuechiGame(CTLSyntax, FP, a0, a0, d));
     }},
    {"rabin-game-cobuechi-gml",
     [](const I& s, int64_t d, int64_t a) {
       // The second index is fixed at 0 while the first is the amount; int64_t{0} gives the
       // literal the same type as a.
       return one(s.SG.unsatRabinGameCoBuechiGame(GTLUniSyntax.CTL, FP, a, int64_t{0}, d));
     }},
    {"streett-game-k",
     [](const I& s, int64_t d, int64_t) { return one(s.SK.streettGame(CTLSyntax, FP, a0, a0, d)); }},
    {"streett-game-gml",
     [](const I& s, int64_t d, int64_t a) { return one(s.SG.streettGame(GTLUniSyntax, FP, a, a, d)); }},
    {"streett-game-pml",
     [](const I& s, int64_t d, int64_t a) {
       // Both indices are the same unreduced fraction: an amount of 30 gives 30/100 twice.
       return one(s.SP.streettGame(PTLUniSyntax, FP, percent(a), percent(a), d));
     }},
    {"streett-game-all-pairs",
     [](const I& s, int64_t d, int64_t) { return one(s.SK.streettGameAllPairs(CTLSyntax, FP, a0, a0, d)); }},
    {"streett-game-insufficient",
     [](const I& s, int64_t d, int64_t) {
       return one(s.SK.streettGameInsufficient(CTLSyntax, FP, a0, a0, d));
     }},
    {"streett-game-no-grants",
     [](const I& s, int64_t d, int64_t) { return one(s.SK.streettGameNoGrants(CTLSyntax, FP, a0, a0, d)); }},
    {"streett-game-always-r1",
     [](const I& s, int64_t d, int64_t) { return one(s.SK.streettGameAlwaysR1(CTLSyntax, FP, a0, a0, d)); }},
    {"neg-streett-game-always-r1",
     [](const I& s, int64_t d, int64_t) {
       return one(s.SK.negStreettGameAlwaysR1(CTLSyntax, FP, a0, a0, d));
     }},
    {"early-k",
     [](const I& s, int64_t d, int64_t) { return one(s.SK.early_ac(KModal.K, CTLSyntax.CTL, FP, a0, d, d, d)); }},
    {"early-gml",
     [](const I& s, int64_t d, int64_t a) {
       return one(s.SG.early_ac(GMLModal.K, GTLUniSyntax.CTL, FP, a, d, d, d));
     }},
    {"mc-parity-game-k", [](const I& s, int64_t d, int64_t) { return one(mc(s.SK, a0, d)); }},
    {"mc-parity-game-kd", [](const I& s, int64_t d, int64_t) { return one(mc(s.SK, a0, d)); }},
    {"mc-parity-game-monotone", [](const I& s, int64_t d, int64_t) { return one(mc(s.SK, a0, d)); }},
    {"mc-parity-game-gml", [](const I& s, int64_t d, int64_t a) { return one(mc(s.SG, a, d)); }},
    {"mc-parity-game-pml", [](const I& s, int64_t d, int64_t a) { return one(mc(s.SP, percent(a), d)); }},
    {"mc-parity-game-cl", [](const I& s, int64_t d, int64_t) { return one(mc(s.SC, Coalition{1, 3}, d)); }},
};

}  // namespace

// The table is a namespace-scope object, so the returned reference stays valid after the call.
const std::vector<SeriesEntry>& series_entries() { return kEntries; }

const SeriesEntry& matchSeries(const std::string& name) {
  for (const SeriesEntry& e : kEntries)
    if (name == e.name) return e;
  // No partial or case-insensitive match is tried, so any name not spelled exactly as an entry
  // ends here.
  throw Exc("unsupported series");
}

}  // namespace zerl::FormulaGen
