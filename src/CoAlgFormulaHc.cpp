/*
 * Hash-conses formulas in negation normal form into shared nodes and maps them back to formulas.
 * hc_formula walks a formula bottom-up, classifies each node with hc_kind and interns it through
 * the table using hash_hcFormula_node and equal_hcFormula_node, which read the same per-kind
 * fields. negNde_hcFormula_node swaps each kind for its dual from kInfo, and toFml_hcFormula_node
 * reuses the payload or rebuilds it. HcVarSets keeps variable sets as persistent binary tries in
 * one growing vector, cached per node tag. replace builds on those caches to substitute a formula
 * for the free occurrences of a variable.
 */
#include "CoAlgFormulaHc.hpp"

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>
#include <vector>

#include "runtime/conv.hpp"

namespace zerl {

namespace {

// The plain kind, the kind of the negation and the number of operands of
// each node kind, in HcKind order.
struct kind_info {
  Kind plain;
  HcKind dual;
  int operands;
};
// Indexed by the integer value of HcKind, so the row order must follow that enum. A NOT in
// negation normal form wraps an AP and counts as a leaf with no operands. AT, ID, CHC, FUS and VAR
// are their own duals.
constexpr kind_info kInfo[] = {
    {Kind::TRUE, HcKind::HCFALSE, 0},
    {Kind::FALSE, HcKind::HCTRUE, 0},
    {Kind::AP, HcKind::HCNOT, 0},
    {Kind::NOT, HcKind::HCAP, 0},
    {Kind::AT, HcKind::HCAT, 1},
    {Kind::OR, HcKind::HCAND, 2},
    {Kind::AND, HcKind::HCOR, 2},
    {Kind::EX, HcKind::HCAX, 1},
    {Kind::AX, HcKind::HCEX, 1},
    {Kind::ENFORCES, HcKind::HCALLOWS, 1},
    {Kind::ALLOWS, HcKind::HCENFORCES, 1},
    {Kind::NENFORCES, HcKind::HCNALLOWS, 1},
    {Kind::NALLOWS, HcKind::HCNENFORCES, 1},
    {Kind::MORETHAN, HcKind::HCMAXEXCEPT, 1},
    {Kind::MAXEXCEPT, HcKind::HCMORETHAN, 1},
    {Kind::ATLEASTPROB, HcKind::HCLESSPROBFAIL, 1},
    {Kind::LESSPROBFAIL, HcKind::HCATLEASTPROB, 1},
    {Kind::CONST, HcKind::HCCONSTN, 0},
    {Kind::CONSTN, HcKind::HCCONST, 0},
    {Kind::ID, HcKind::HCID, 1},
    {Kind::NORM, HcKind::HCNORMN, 2},
    {Kind::NORMN, HcKind::HCNORM, 2},
    {Kind::CHC, HcKind::HCCHC, 2},
    {Kind::FUS, HcKind::HCFUS, 1},
    {Kind::MU, HcKind::HCNU, 1},
    {Kind::NU, HcKind::HCMU, 1},
    {Kind::VAR, HcKind::HCVAR, 0},
};
const kind_info& info(HcKind k) { return kInfo[static_cast<int>(k)]; }

// A deterministic hash of the content, in 63 bits.
struct content_hash {
  // FNV-1a over 64 bits: these are its offset basis and prime, and the unsigned arithmetic wraps
  // modulo 2^64.
  std::uint64_t h = 14695981039346656037u;
  void bytes(const void* p, std::size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211u;
  }
  // The length goes in before the bytes, so splitting the same characters differently, as "ab","c"
  // against "a","bc", hashes differently.
  void str(const std::string& s) {
    const std::uint64_t n = s.size();
    bytes(&n, sizeof n);
    bytes(s.data(), s.size());
  }
  std::int64_t value() const { return wrap_int(h); }
};
std::int64_t H(const std::string& s) { return hash_string(s); }
// Agent order matters because the bytes are hashed in sequence. An empty coalition gives the hash
// of the untouched basis.
std::int64_t H(const Coalition& agents) {
  content_hash c;
  for (std::int64_t a : agents) c.bytes(&a, sizeof a);
  return c.value();
}
// Each group's size precedes its strings, so [[a],[b]] and [[a,b]] hash apart.
std::int64_t H(const Groups& groups) {
  content_hash c;
  for (const auto& g : groups) {
    const std::uint64_t n = g.size();
    c.bytes(&n, sizeof n);
    for (const std::string& s : g) c.str(s);
  }
  return c.value();
}
std::int64_t H(bool b) { return b ? 1 : 0; }

// 29 * a + b, wrapping.
std::int64_t mix(std::int64_t a, std::int64_t b) { return wrap_add(wrap_mul(29, a), b); }

// Called only after the kinds and child pointers have matched, so it compares just the fields each
// kind adds. The default kinds (TRUE, FALSE, OR, AND, ID, NORM, NORMN, CHC) have none.
bool same_fields(const hcFormula_node& m, const hcFormula_node& n) {
  switch (m.kind) {
    case HcKind::HCAP:
    case HcKind::HCNOT:
    case HcKind::HCCONST:
    case HcKind::HCCONSTN:
    case HcKind::HCVAR:
    case HcKind::HCAT:
    case HcKind::HCMU:
    case HcKind::HCNU: return m.name() == n.name();
    case HcKind::HCEX:
    case HcKind::HCAX: return m.role() == n.role();
    case HcKind::HCENFORCES:
    case HcKind::HCALLOWS: return m.agents() == n.agents();
    case HcKind::HCNENFORCES:
    case HcKind::HCNALLOWS: return m.agents() == n.agents() && m.groups() == n.groups();
    case HcKind::HCMORETHAN:
    case HcKind::HCMAXEXCEPT: return m.grade() == n.grade() && m.role() == n.role();
    case HcKind::HCATLEASTPROB:
    case HcKind::HCLESSPROBFAIL: return m.prob() == n.prob() && m.role() == n.role();
    case HcKind::HCFUS: return m.first() == n.first();
    default: return true;
  }
}

// The node kind of a formula in negation normal form, or the error.
HcKind hc_kind(const formula& f) {
  // NOT is accepted only directly over an AP. Any other NOT, and any kind not listed, ends in the
  // normal-form error, while CTL kinds get their own message.
  switch (f.kind()) {
    case Kind::TRUE: return HcKind::HCTRUE;
    case Kind::FALSE: return HcKind::HCFALSE;
    case Kind::AP: return HcKind::HCAP;
    case Kind::NOT:
      if (f.arg().kind() == Kind::AP) return HcKind::HCNOT;
      break;
    case Kind::AT: return HcKind::HCAT;
    case Kind::OR: return HcKind::HCOR;
    case Kind::AND: return HcKind::HCAND;
    case Kind::EX: return HcKind::HCEX;
    case Kind::AX: return HcKind::HCAX;
    case Kind::ENFORCES: return HcKind::HCENFORCES;
    case Kind::ALLOWS: return HcKind::HCALLOWS;
    case Kind::NENFORCES: return HcKind::HCNENFORCES;
    case Kind::NALLOWS: return HcKind::HCNALLOWS;
    case Kind::MORETHAN: return HcKind::HCMORETHAN;
    case Kind::MAXEXCEPT: return HcKind::HCMAXEXCEPT;
    case Kind::ATLEASTPROB: return HcKind::HCATLEASTPROB;
    case Kind::LESSPROBFAIL: return HcKind::HCLESSPROBFAIL;
    case Kind::CONST: return HcKind::HCCONST;
    case Kind::CONSTN: return HcKind::HCCONSTN;
    case Kind::ID: return HcKind::HCID;
    case Kind::NORM: return HcKind::HCNORM;
    case Kind::NORMN: return HcKind::HCNORMN;
    case Kind::CHC: return HcKind::HCCHC;
    case Kind::FUS: return HcKind::HCFUS;
    case Kind::MU: return HcKind::HCMU;
    case Kind::NU: return HcKind::HCNU;
    case Kind::VAR: return HcKind::HCVAR;
    case Kind::AF:
    case Kind::EF:
    case Kind::AG:
    case Kind::EG: throw CoAlgException("nnf: CTL should have been removed at this point");
    default: break;
  }
  throw CoAlgException("Formula is not in negation normal form.");
}

}  // namespace

// Deterministic across runs, unlike std::hash, because it only depends on the bytes.
std::int64_t hash_string(const std::string& s) {
  content_hash c;
  c.str(s);
  return c.value();
}

// A negation node keeps its original payload, so an HCAP node may carry NOT(AP). The check is
// therefore on the payload kind, not the node kind, and reaches through to the AP's name.
const std::string& hcFormula_node::name() const {
  return payload.kind() == Kind::NOT ? payload.arg().name() : payload.name();
}

// Children are compared by pointer, because they are already interned. When the payloads pass
// same, the per-kind fields are not compared.
bool equal_hcFormula_node(const hcFormula_node& m, const hcFormula_node& n) {
  return m.kind == n.kind && m.a == n.a && m.b == n.b &&
         (m.payload.same(n.payload) || same_fields(m, n));
}

// Reads only the fields that same_fields compares, plus the children's keys, so equal nodes hash
// alike. Different kinds add different final constants. HCAP, HCNOT and HCVAR share a hash and are
// told apart by the kind check in equality. For HCEX with child key k, the result is 29 * (29 *
// H(role) + k) + 3.
std::int64_t hash_hcFormula_node(const hcFormula_node& n) {
  const std::int64_t ka = n.a ? n.a->hkey : 0;
  const std::int64_t kb = n.b ? n.b->hkey : 0;
  switch (n.kind) {
    case HcKind::HCTRUE: return 0;
    case HcKind::HCFALSE: return 1;
    case HcKind::HCAP:
    case HcKind::HCNOT:
    case HcKind::HCVAR: return mix(H(n.name()), 1);
    case HcKind::HCAT: return mix(mix(H(n.name()), ka), 2);
    case HcKind::HCEX: return mix(mix(H(n.role()), ka), 3);
    case HcKind::HCAX: return mix(mix(H(n.role()), ka), 4);
    case HcKind::HCMU: return mix(mix(H(n.name()), ka), 21);
    case HcKind::HCNU: return mix(mix(H(n.name()), ka), 22);
    case HcKind::HCENFORCES: return mix(mix(H(n.agents()), ka), 14);
    case HcKind::HCALLOWS: return mix(mix(H(n.agents()), ka), 15);
    case HcKind::HCFUS: return mix(mix(H(n.first()), ka), 13);
    case HcKind::HCOR: return mix(mix(ka, kb), 5);
    case HcKind::HCAND: return mix(mix(ka, kb), 6);
    case HcKind::HCNORM: return mix(mix(ka, kb), 18);
    case HcKind::HCNORMN: return mix(mix(ka, kb), 19);
    case HcKind::HCCHC: return mix(mix(ka, kb), 11);
    case HcKind::HCNENFORCES: return mix(mix(mix(H(n.agents()), H(n.groups())), ka), 23);
    case HcKind::HCNALLOWS: return mix(mix(mix(H(n.agents()), H(n.groups())), ka), 24);
    case HcKind::HCMORETHAN: return mix(mix(mix(H(n.role()), n.grade()), ka), 7);
    case HcKind::HCMAXEXCEPT: return mix(mix(mix(H(n.role()), n.grade()), ka), 8);
    case HcKind::HCATLEASTPROB:
    case HcKind::HCLESSPROBFAIL: {
      const rational& p = n.prob();
      const std::int64_t c = n.kind == HcKind::HCATLEASTPROB ? 9 : 10;
      return mix(mix(wrap_add(wrap_mul(wrap_mul(29, p.num), H(n.role())), p.den), ka), c);
    }
    // Constants add their offset to the name hash without mixing.
    case HcKind::HCCONST: return wrap_add(H(n.name()), 16);
    case HcKind::HCCONSTN: return wrap_add(H(n.name()), 17);
    case HcKind::HCID: return mix(ka, 20);
  }
  return 0;
}

// Returns the payload unchanged when it already has this node's plain kind and identical children.
// Otherwise it builds a new formula from the fields. That happens for negated nodes and for nodes
// made by replace: negating the node of EX r. p gives an HCAX node whose payload is still EX r. p.
// That payload fails the kind test and is rebuilt as AX over the negated child.
formula toFml_hcFormula_node(const hcFormula_node& n) {
  const formula& p = n.payload;
  const kind_info& ki = info(n.kind);
  // The payload itself when it is this very formula.
  if (p.kind() == ki.plain) {
    if (ki.operands == 0) return p;
    if (ki.operands == 1 && p.arg().same(n.a->fml)) return p;
    if (ki.operands == 2 && p.left().same(n.a->fml) && p.right().same(n.b->fml)) return p;
  }
  switch (n.kind) {
    case HcKind::HCTRUE: return TRUE();
    case HcKind::HCFALSE: return FALSE();
    // A negated HCNOT keeps NOT(AP) as payload, and its AP is the answer.
    case HcKind::HCAP: return p.kind() == Kind::NOT ? p.arg() : AP(n.name());
    case HcKind::HCNOT: return NOT(p.kind() == Kind::AP ? p : AP(n.name()));
    case HcKind::HCAT: return AT(n.name(), n.a->fml);
    case HcKind::HCOR: return OR(n.a->fml, n.b->fml);
    case HcKind::HCAND: return AND(n.a->fml, n.b->fml);
    case HcKind::HCEX: return EX(n.role(), n.a->fml);
    case HcKind::HCAX: return AX(n.role(), n.a->fml);
    case HcKind::HCENFORCES: return ENFORCES(n.agents(), n.a->fml);
    case HcKind::HCALLOWS: return ALLOWS(n.agents(), n.a->fml);
    case HcKind::HCNENFORCES: return NENFORCES(n.agents(), n.groups(), n.a->fml);
    case HcKind::HCNALLOWS: return NALLOWS(n.agents(), n.groups(), n.a->fml);
    case HcKind::HCMORETHAN: return MORETHAN(n.grade(), n.role(), n.a->fml);
    case HcKind::HCMAXEXCEPT: return MAXEXCEPT(n.grade(), n.role(), n.a->fml);
    case HcKind::HCATLEASTPROB: return ATLEASTPROB(n.prob(), n.role(), n.a->fml);
    case HcKind::HCLESSPROBFAIL: return LESSPROBFAIL(n.prob(), n.role(), n.a->fml);
    case HcKind::HCCONST: return CONST(n.name());
    case HcKind::HCCONSTN: return CONSTN(n.name());
    case HcKind::HCID: return ID(n.a->fml);
    case HcKind::HCNORM: return NORM(n.a->fml, n.b->fml);
    case HcKind::HCNORMN: return NORMN(n.a->fml, n.b->fml);
    case HcKind::HCCHC: return CHC(n.a->fml, n.b->fml);
    case HcKind::HCFUS: return FUS(n.first(), n.a->fml);
    case HcKind::HCMU: return MU(n.name(), n.a->fml);
    case HcKind::HCNU: return NU(n.name(), n.a->fml);
    case HcKind::HCVAR: return VAR(n.name());
  }
  return p;
}

// Each child must already have its neg set. The dual node keeps the payload and takes the negated
// children, so MU and NU swap under the same name. A variable is its own negation.
hcFormula_node negNde_hcFormula_node(const hcFormula_node& n) {
  if (n.kind == HcKind::HCVAR) return n;
  return hcFormula_node{info(n.kind).dual, n.payload, n.a ? n.a->neg : nullptr,
                        n.b ? n.b->neg : nullptr};
}

// An iterative post-order walk with an explicit stack, which keeps deep formulas from deepening
// the call stack. Each frame is seen twice: first to classify the node and push its operands, then
// to pop their results from done and intern the node.
hcFormula hc_formula(HcFormula::table& hcF, const formula& f) {
  struct frame {
    const formula* f;
    HcKind kind;
    bool expanded;
  };
  std::vector<frame> todo;
  std::vector<hcFormula> done;
  todo.push_back({&f, HcKind::HCTRUE, false});
  while (!todo.empty()) {
    frame& top = todo.back();
    const formula& g = *top.f;
    if (top.expanded) {
      hcFormula_node n{top.kind, g};
      todo.pop_back();
      if (info(n.kind).operands == 2) {
        // The left operand is made first, so the right result lies on top of done and must come
        // off before the left one.
        n.b = done.back();
        done.pop_back();
      }
      n.a = done.back();
      done.pop_back();
      done.push_back(HcFormula::hashcons(hcF, n));
      continue;
    }
    const HcKind k = hc_kind(g);
    const int operands = info(k).operands;
    if (operands == 0) {
      todo.pop_back();
      done.push_back(HcFormula::hashcons(hcF, hcFormula_node{k, g}));
      continue;
    }
    top.kind = k;
    top.expanded = true;
    // The first operand goes on top, so it is made first.
    if (operands == 2) {
      todo.push_back({&g.right(), HcKind::HCTRUE, false});
      todo.push_back({&g.left(), HcKind::HCTRUE, false});
    } else {
      todo.push_back({&g.arg(), HcKind::HCTRUE, false});
    }
  }
  return done.back();
}

namespace {

// Calls finish on f and on its operands, operands first and the first
// operand before the second, skipping those for which done holds; finish
// must make done hold for what it was given. stack is the walk's own.
template <class Done, class Finish>
void after_operands(std::vector<hcFormula>& stack, hcFormula f, const Done& done, const Finish& finish) {
  // done also stops the walk at subformulas already finished, so a shared node is finished once.
  // If finish failed to make done hold, the same node would be finished again on its next visit.
  stack.push_back(f);
  while (!stack.empty()) {
    const hcFormula h = stack.back();
    if (done(h)) {
      stack.pop_back();
      continue;
    }
    // The first operand goes on top, so it is finished first.
    bool ready = true;
    // When a and b are the same node it is pushed twice. The second copy is popped as already
    // done.
    for (hcFormula c : {h->node.b, h->node.a}) {
      if (c != nullptr && !done(c)) {
        stack.push_back(c);
        ready = false;
      }
    }
    if (!ready) continue;
    stack.pop_back();
    finish(h);
  }
}

}  // namespace

// Gives dense ids in first-seen order, with names_ mapping back: X gets 0, Y gets 1, and X again
// gets 0.
HcVarSets::var HcVarSets::id(const std::string& name) {
  const auto [it, fresh] = ids_.try_emplace(name, static_cast<var>(names_.size()));
  if (fresh) names_.push_back(name);
  return it->second;
}

bool HcVarSets::occurs(var x, hcFormula f) { return member(x, set_of(f)); }

// Only f's top node is checked as a binder of x. A binder of x deeper down does not stop a true
// answer.
bool HcVarSets::occurs_unless_bound(var x, hcFormula f) {
  const hcFormula_node& n = f->node;
  if ((n.kind == HcKind::HCMU || n.kind == HcKind::HCNU) && n.name() == names_[x]) return false;
  return occurs(x, f);
}

// Keeps two caches indexed by tag: index 0 for every variable named, index 1 for free ones only.
// For MU X. (X or p), VAR X gives {X}, p gives the empty set 0, and OR gives {X}. The MU then
// keeps {X} with free_only and gives the empty set without it.
HcVarSets::set HcVarSets::set_of(hcFormula f, bool free_only) {
  std::vector<set>& of_tag = of_tag_[free_only ? 1 : 0];
  auto known = [&](hcFormula h) {
    return static_cast<std::size_t>(h->tag) < of_tag.size() && of_tag[static_cast<std::size_t>(h->tag)] != kUnknown;
  };
  auto keep = [&](hcFormula h, set s) {
    const auto tag = static_cast<std::size_t>(h->tag);
    // At least doubling keeps the number of resizes logarithmic in the largest tag.
    if (tag >= of_tag.size()) of_tag.resize(std::max(tag + 1, 2 * of_tag.size()), kUnknown);
    of_tag[tag] = s;
  };
  after_operands(walk_, f, known, [&](hcFormula h) {
    const hcFormula_node& n = h->node;
    set s = 0;
    // Leaves other than variables have no a and keep the empty set.
    if (n.kind == HcKind::HCVAR) {
      s = insert(id(n.name()), 0);
    } else if (n.a != nullptr) {
      s = of_tag[static_cast<std::size_t>(n.a->tag)];
      if (n.b != nullptr) s = unite(s, of_tag[static_cast<std::size_t>(n.b->tag)]);
      if (free_only && (n.kind == HcKind::HCMU || n.kind == HcKind::HCNU)) s = remove(id(n.name()), s);
    }
    // A negation names the same variables.
    keep(h, s);
    keep(h->neg, s);
  });
  return of_tag[static_cast<std::size_t>(f->tag)];
}

namespace {

// The bits above a trie node's bit.
std::uint32_t above(std::uint32_t bit) { return ~((bit << 1) - 1); }

}  // namespace

// Walks a binary trie in which a leaf has bit 0 and holds its variable in prefix. An inner node's
// bit is its branching bit, its prefix holds the bits above that bit shared by all members, and
// zero and one hold the members with that bit clear or set. For {1, 3}, the root has bit 2 and
// prefix 0. Looking up 3 passes the prefix test, follows one, and finds the leaf for 3.
bool HcVarSets::member(var x, set s) const {
  while (s != 0) {
    const trie& t = tries_[s];
    if (t.bit == 0) return t.prefix == x;
    if ((x & above(t.bit)) != t.prefix) return false;
    s = (x & t.bit) != 0 ? t.one : t.zero;
  }
  return false;
}

// Nodes are only appended, never changed, so sets share subtrees and an index stands for a whole
// set.
HcVarSets::set HcVarSets::node(var prefix, std::uint32_t bit, set zero, set one) {
  tries_.push_back(trie{prefix, bit, zero, one});
  return static_cast<set>(tries_.size() - 1);
}

// The union of the disjoint sets s and t, all of whose members begin with
// the bits p and q, respectively.
HcVarSets::set HcVarSets::join(var p, set s, var q, set t) {
  // p and q must differ. The branching bit is the highest bit where they differ, and above() of a
  // one-bit mask keeps the bits strictly above it: for bit 2 it clears the low two bits. For p = 1
  // and q = 3 the node gets bit 2 and prefix 0, with 3 under one.
  const std::uint32_t bit = std::uint32_t{1} << (31 - std::countl_zero(p ^ q));
  return (p & bit) != 0 ? node(p & above(bit), bit, t, s) : node(p & above(bit), bit, s, t);
}

// leaf, when nonzero, is an existing leaf for x that is reused instead of a new one. When x is
// already present, s itself comes back, and callers detect that no change happened by comparing
// indices.
HcVarSets::set HcVarSets::insert(var x, set s, set leaf) {
  auto own = [&] { return leaf != 0 ? leaf : node(x, 0, 0, 0); };
  if (s == 0) return own();
  const trie t = tries_[s];
  // If the leaf is x, nothing changes; a different leaf is joined with x at their highest
  // differing bit.
  if (t.bit == 0) return t.prefix == x ? s : join(x, own(), t.prefix, s);
  if ((x & above(t.bit)) != t.prefix) return join(x, own(), t.prefix, s);
  if ((x & t.bit) != 0) {
    const set one = insert(x, t.one, leaf);
    return one == t.one ? s : node(t.prefix, t.bit, t.zero, one);
  }
  const set zero = insert(x, t.zero, leaf);
  return zero == t.zero ? s : node(t.prefix, t.bit, zero, t.one);
}

// Returns s when x is absent. An inner node left with an empty half collapses to its other half,
// so no node has an empty side.
HcVarSets::set HcVarSets::remove(var x, set s) {
  if (s == 0) return 0;
  const trie t = tries_[s];
  if (t.bit == 0) return t.prefix == x ? 0 : s;
  if ((x & above(t.bit)) != t.prefix) return s;
  if ((x & t.bit) != 0) {
    const set one = remove(x, t.one);
    return one == t.one ? s : one == 0 ? t.zero : node(t.prefix, t.bit, t.zero, one);
  }
  const set zero = remove(x, t.zero);
  return zero == t.zero ? s : zero == 0 ? t.one : node(t.prefix, t.bit, zero, t.one);
}

// Returns s or t unchanged when one already holds the other, so equal results keep equal indices.
HcVarSets::set HcVarSets::unite(set s, set t) {
  if (s == t || t == 0) return s;
  if (s == 0) return t;
  const trie a = tries_[s], b = tries_[t];
  // A leaf is inserted into the other set with its node reused.
  if (a.bit == 0) return insert(a.prefix, t, s);
  if (b.bit == 0) return insert(b.prefix, s, t);
  // Same branching point: the halves are united pairwise.
  if (a.bit == b.bit && a.prefix == b.prefix) {
    const set zero = unite(a.zero, b.zero), one = unite(a.one, b.one);
    if (zero == a.zero && one == a.one) return s;
    if (zero == b.zero && one == b.one) return t;
    return node(a.prefix, a.bit, zero, one);
  }
  // One holds the other below one of its halves.
  auto into = [&](set big, const trie& c, set small, var small_prefix) {
    if ((small_prefix & c.bit) != 0) {
      const set one = unite(c.one, small);
      return one == c.one ? big : node(c.prefix, c.bit, c.zero, one);
    }
    const set zero = unite(c.zero, small);
    return zero == c.zero ? big : node(c.prefix, c.bit, zero, c.one);
  };
  // a branches above b and b's members fit a's prefix, so b goes into one half of a; the other way
  // round is symmetric. With neither, the prefixes are disjoint and are joined.
  if (a.bit > b.bit && (b.prefix & above(a.bit)) == a.prefix) return into(s, a, t, b.prefix);
  if (b.bit > a.bit && (a.prefix & above(b.bit)) == b.prefix) return into(t, b, s, a.prefix);
  return join(a.prefix, s, b.prefix, t);
}

// Substitutes g for the free occurrences of x in f and interns the new nodes. Only subformulas
// where x is free are visited. A binder of x has no free x, so its body keeps its x. For X or MU
// X. X with g = p, the result is p or MU X. X.
hcFormula HcVarSets::replace(HcFormula::table& hcF, var x, hcFormula g, hcFormula f) {
  auto free_in = [&](hcFormula h) { return member(x, set_of(h, true)); };
  if (!free_in(f)) return f;
  std::uint32_t stamp = 0;
  // Each (g, x) pair gets a stamp starting at 1. stamp_[tag] equal to that stamp means
  // replaced_[tag] holds the result for this pair, so repeated calls reuse earlier work.
  if (const std::optional<std::uint32_t> known = pairs_.find_opt(pair{g->tag, x})) {
    stamp = *known;
  } else {
    // Before the stamps would overflow, the pairs and all stamps are cleared, so no old stamp can
    // match a new pair.
    if (pairs_.length() == std::numeric_limits<std::uint32_t>::max()) {
      pairs_ = decltype(pairs_)();
      std::fill(stamp_.begin(), stamp_.end(), 0);
    }
    stamp = static_cast<std::uint32_t>(pairs_.length() + 1);
    pairs_.add(pair{g->tag, x}, stamp);
  }
  // Only formulas made before the call are looked into.
  const auto made = static_cast<std::size_t>(HcFormula::length(hcF));
  // Every tag in f is below made, so these sizes let the walk index stamp_ and replaced_ by tag.
  if (stamp_.size() < made) {
    stamp_.resize(made, 0);
    replaced_.resize(made, nullptr);
  }
  // Formulas where x is not free stay as they are and are not kept, so
  // that they do not hide what other pairs keep.
  auto done = [&](hcFormula h) { return !free_in(h) || stamp_[static_cast<std::size_t>(h->tag)] == stamp; };
  auto result = [&](hcFormula h) { return free_in(h) ? replaced_[static_cast<std::size_t>(h->tag)] : h; };
  after_operands(rewrite_, f, done, [&](hcFormula h) {
    const hcFormula_node& n = h->node;
    // A variable whose set contains x is x itself, so it becomes g.
    hcFormula r = g;
    if (n.kind != HcKind::HCVAR) {
      const hcFormula a = result(n.a);
      const hcFormula b = n.b != nullptr ? result(n.b) : nullptr;
      // Unchanged children keep h itself. Otherwise the node is interned again with the old
      // payload, which toFml_hcFormula_node then rebuilds from the fields.
      r = a == n.a && b == n.b ? h : HcFormula::hashcons(hcF, hcFormula_node{n.kind, n.payload, a, b});
    }
    stamp_[static_cast<std::size_t>(h->tag)] = stamp;
    replaced_[static_cast<std::size_t>(h->tag)] = r;
  });
  return result(f);
}

// Each call uses fresh HcVarSets, so nothing is cached between calls.
bool hc_freeIn(const std::string& x, hcFormula f) {
  HcVarSets sets;
  return sets.occurs(sets.id(x), f);
}

bool hc_freeIn2(const std::string& x, hcFormula f) {
  HcVarSets sets;
  return sets.occurs_unless_bound(sets.id(x), f);
}

hcFormula hc_replace(HcFormula::table& hcF, const std::string& x, hcFormula g, hcFormula f) {
  HcVarSets sets;
  return sets.replace(hcF, sets.id(x), g, f);
}

}  // namespace zerl
