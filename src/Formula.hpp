// Builder records and the generic constructions over them.
//
// Code over formulas is written once against records of builders and
// instantiated per logic and per formula representation. A record is a
// small object with member functions; generic code takes it as a template
// parameter, so calls are direct and inline. A record that extends another
// derives from it, so it serves wherever the smaller one is expected. Each
// record names its formula type as `formula_type`.
//
// PropBase:     conj(a, b), disj(a, b), neg(a), prop(name), imp(a, b),
//               top(), bot(), equiv(a, b)
// PropLogic:    PropBase, then big_conj(list), big_disj(list),
//               conj_init(n, g), disj_init(n, g)
// ModalLogic:   box(index, f), dia(index, f)
// EmbeddedModalLogic: box, dia, and K with box(x, f), dia(x, f) at the
//               default index (x is ignored)
// FixpointLogic: var(name), mu(name, body), nu(name, body)
// TemporalLogic: ax, af, ag, ex, ef, eg, each (index, f)
// FullTemporalLogic: TemporalLogic, then au, ar, ab, eu, er, eb, each
//               (index, f, g)
// FullTemporalLogicWithDefault: FullTemporalLogic, and CTL, the same twelve
//               at the default index
// PrinterFamily: pp_print_fmla(formatter, f), string_of_fmla(f),
//               add_fmla(buffer, f), print_fmla(f)
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/error.hpp"
#include "runtime/format.hpp"

namespace zerl {

// The variable every temporal encoding binds.
inline constexpr const char* kTemporalVar = "#tlfp#";

// The two-argument equivalence conj(imp(a, b), imp(b, a)).
template <class P>
auto free_equiv(const P& p) {
  using F = typename P::formula_type;
  return [p](const F& a, const F& b) { return p.conj(p.imp(a, b), p.imp(b, a)); };
}

// p1 | ~p1 and p1 & ~p1.
template <class P>
typename P::formula_type free_top(const P& p) {
  return p.disj(p.prop("p1"), p.neg(p.prop("p1")));
}
template <class P>
typename P::formula_type free_bot(const P& p) {
  return p.conj(p.prop("p1"), p.neg(p.prop("p1")));
}

// A PropLogic from a PropBase: the list builders fold from the left.
template <class Base>
struct PropWithBig : Base {
  using F = typename Base::formula_type;

  F big_conj(const std::vector<F>& l) const { return fold(l, true); }
  F big_disj(const std::vector<F>& l) const { return fold(l, false); }
  // big_conj of g(0), ..., g(n-1), g called in ascending order.
  template <class G>
  F conj_init(std::int64_t n, G&& g) const {
    return big_conj(init(n, g));
  }
  template <class G>
  F disj_init(std::int64_t n, G&& g) const {
    return big_disj(init(n, g));
  }

 private:
  F fold(const std::vector<F>& l, bool conj) const {
    if (l.empty()) return conj ? this->top() : this->bot();
    F acc = l.front();
    for (std::size_t i = 1; i < l.size(); ++i) acc = conj ? this->conj(acc, l[i]) : this->disj(acc, l[i]);
    return acc;
  }
  template <class G>
  static std::vector<F> init(std::int64_t n, G& g) {
    if (n < 0) throw InvalidArgument("List.init");
    std::vector<F> l;
    l.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) l.push_back(g(i));
    return l;
  }
};

// An EmbeddedModalLogic: m's box and dia, and K at the default index that
// Default::apply gives.
template <class M, class Default>
struct EmbedK : M {
  using F = typename M::formula_type;

  struct DefaultModal {
    using formula_type = F;
    using index_type = typename M::index_type;
    M m;
    Default d;

    template <class X>
    F box(const X& x, const F& f) const {
      return m.box(d.apply(x), f);
    }
    template <class X>
    F dia(const X& x, const F& f) const {
      return m.dia(d.apply(x), f);
    }
  };
  constexpr EmbedK(M m = {}, Default d = {}) : M(m), K{m, d} {}
  DefaultModal K;
};

// The temporal operators as fixpoints over kTemporalVar: m steps, p
// connects, fp binds.
template <class M, class P, class FP>
struct FPEncodedTL {
  using formula_type = typename P::formula_type;
  using F = formula_type;
  // The operations take any index m takes; a braced index is read as m's
  // index_type.
  using I0 = typename M::index_type;
  M m;
  P p;
  FP fp;

  template <class I = I0>
  F ax(const I& a, const F& f) const {
    return m.box(a, f);
  }
  template <class I = I0>
  F af(const I& a, const F& f) const {
    return fp.mu(kTemporalVar, p.disj(f, m.box(a, x())));
  }
  template <class I = I0>
  F ag(const I& a, const F& f) const {
    return fp.nu(kTemporalVar, p.conj(f, m.box(a, x())));
  }
  template <class I = I0>
  F ex(const I& a, const F& f) const {
    return m.dia(a, f);
  }
  template <class I = I0>
  F ef(const I& a, const F& f) const {
    return fp.mu(kTemporalVar, p.disj(f, m.dia(a, x())));
  }
  template <class I = I0>
  F eg(const I& a, const F& f) const {
    return fp.nu(kTemporalVar, p.conj(f, m.dia(a, x())));
  }
  template <class I = I0>
  F au(const I& a, const F& f, const F& g) const {
    return fp.mu(kTemporalVar, p.disj(g, p.conj(f, m.box(a, x()))));
  }
  template <class I = I0>
  F ar(const I& a, const F& f, const F& g) const {
    return fp.nu(kTemporalVar, p.conj(g, p.disj(f, m.box(a, x()))));
  }
  template <class I = I0>
  F ab(const I& a, const F& f, const F& g) const {
    return p.neg(fp.mu(kTemporalVar, p.disj(g, p.conj(p.neg(f), m.dia(a, x())))));
  }
  template <class I = I0>
  F eu(const I& a, const F& f, const F& g) const {
    return fp.mu(kTemporalVar, p.disj(g, p.conj(f, m.dia(a, x()))));
  }
  template <class I = I0>
  F er(const I& a, const F& f, const F& g) const {
    return fp.nu(kTemporalVar, p.conj(g, p.disj(f, m.dia(a, x()))));
  }
  template <class I = I0>
  F eb(const I& a, const F& f, const F& g) const {
    return p.neg(fp.mu(kTemporalVar, p.disj(g, p.conj(p.neg(f), m.box(a, x())))));
  }

 private:
  // Each operation makes its own variable.
  F x() const { return fp.var(kTemporalVar); }
};

// FPEncodedTL over an EmbeddedModalLogic, with CTL: the same encodings
// stepping with m's K at the default index.
template <class M, class P, class FP>
struct FPEncodedTLWithCTL : FPEncodedTL<M, P, FP> {
  constexpr FPEncodedTLWithCTL() = default;
  constexpr FPEncodedTLWithCTL(M m, P p, FP fp)
      : FPEncodedTL<M, P, FP>{m, p, fp}, CTL{m.K, p, fp} {}
  FPEncodedTL<typename M::DefaultModal, P, FP> CTL{};
};

// The printer family of an outside syntax from its pp_print_fmla.
template <class R>
struct FormulaPrinter : R {
  using F = typename R::formula_type;

  // The text, rendered on the process-wide string formatter; a failure
  // leaves nothing behind in it.
  std::string string_of_fmla(const F& f) const {
    StringFormatter& sf = str_formatter();
    try {
      this->pp_print_fmla(sf, f);
    } catch (...) {
      sf.contents_and_reset();
      throw;
    }
    return sf.contents_and_reset();
  }
  // Appends the text to buf; no newline.
  void add_fmla(std::string& buf, const F& f) const {
    Formatter fm(&buf);
    this->pp_print_fmla(fm, f);
    fm.flush();
  }
  // Prints on standard output and flushes it; no newline.
  void print_fmla(const F& f) const {
    Formatter& fm = std_formatter();
    this->pp_print_fmla(fm, f);
    fm.flush();
  }
};

}  // namespace zerl
