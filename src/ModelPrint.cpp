// The printed form of model values.
#include <string>

#include "Model.hpp"
#include "runtime/conv.hpp"

namespace zerl {

namespace {

// open box; "(" break; e1 "," break e2 ...; close; break ")"
template <class Each>
void bracketed(Formatter& f, bool consistent, const char* open, const char* close, Each&& each) {
  if (consistent) {
    f.open_hvbox(2);
  } else {
    f.open_hovbox(2);
  }
  f.print_string(open);
  f.print_break(1, 0);
  each();
  f.close_box();
  f.print_break(1, 0);
  f.print_string(close);
}

}  // namespace

void pp_print_functor_element(Formatter& f, const functor_element& v) {
  switch (v.kind()) {
    case FeKind::Id: f.print_string(v.id()); break;
    case FeKind::Int: f.print_int(v.int_value()); break;
    case FeKind::Float: f.print_string(string_of_float(v.float_value())); break;
    case FeKind::Rat: {
      std::string s = std::to_string(v.num());
      s += '/';
      s += std::to_string(v.den());
      f.print_string(s);
      break;
    }
    case FeKind::Tuple:
    case FeKind::Set: {
      const bool tuple = v.kind() == FeKind::Tuple;
      bracketed(f, false, tuple ? "(" : "{", tuple ? ")" : "}", [&] {
        bool first = true;
        for (const functor_element& e : v.elements()) {
          if (!first) {
            f.print_string(",");
            f.print_break(1, 0);
          }
          first = false;
          pp_print_functor_element(f, e);
        }
      });
      break;
    }
    case FeKind::Func:
      bracketed(f, true, "[", "]", [&] {
        bool first = true;
        v.table().iter([&](const functor_element& k, const functor_element& x) {
          if (!first) {
            f.print_string(",");
            f.print_break(1, 0);
          }
          first = false;
          f.open_hovbox(2);
          pp_print_functor_element(f, k);
          f.print_string(":");
          f.print_break(1, 0);
          pp_print_functor_element(f, x);
          f.close_box();
        });
      });
      break;
  }
}

std::string string_of_functor_element(const functor_element& v) {
  StringFormatter& f = str_formatter();
  pp_print_functor_element(f, v);
  return f.contents_and_reset();
}

void add_functor_element(std::string& buffer, const functor_element& v) {
  Formatter f(&buffer);
  pp_print_functor_element(f, v);
  f.flush();
}

void print_functor_element(const functor_element& v) {
  Formatter& f = std_formatter();
  pp_print_functor_element(f, v);
  f.flush();
}

}  // namespace zerl
