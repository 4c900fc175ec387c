// The printed form of model values.
#include <charconv>
#include <string>
#include <string_view>

#include "Model.hpp"
#include "runtime/conv.hpp"

namespace zerl {

namespace {

// open box; "(" break; e1 "," break e2 ...; close; break ")"
template <class Each>
void bracketed(Formatter& f, bool consistent, const char* open, const char* close, Each&& each) {
  // Maps pass consistent = true and tuples and sets pass false; both kinds of box indent broken
  // lines by 2.
  if (consistent) {
    f.open_hvbox(2);
  } else {
    f.open_hovbox(2);
  }
  f.print_string_space(open);
  each();
  // The box is closed before the closing bracket is printed, so that bracket and the break in
  // front of it sit outside the indented contents.
  f.close_box();
  f.print_space_string(close);
}

}  // namespace

void pp_print_functor_element(Formatter& f, const functor_element& v) {
  switch (v.kind()) {
    case FeKind::Id: f.print_string(v.id()); break;
    case FeKind::Int: f.print_int(v.int_value()); break;
    case FeKind::Float: f.print_string(string_of_float(v.float_value())); break;
    case FeKind::Rat: {
      // Each number takes at most 20 characters (the smallest int64 with its sign), so 24 bytes
      // per half plus the slash stay within 48: end is at most buf + 21, and the second write ends
      // by buf + 45.
      char buf[48];  // two 20-digit numbers and the slash
      char* end = std::to_chars(buf, buf + 24, v.num()).ptr;
      *end++ = '/';
      end = std::to_chars(end, end + 24, v.den()).ptr;
      f.print_string(std::string_view(buf, static_cast<std::size_t>(end - buf)));
      break;
    }
    case FeKind::Tuple:
    case FeKind::Set: {
      // Tuples and sets share the printing and differ only in their brackets.
      const bool tuple = v.kind() == FeKind::Tuple;
      bracketed(f, false, tuple ? "(" : "{", tuple ? ")" : "}", [&] {
        bool first = true;
        for (const functor_element& e : v.elements()) {
          // The separator comes before every element except the first.
          if (!first) f.print_string_space(",");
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
          if (!first) f.print_string_space(",");
          first = false;
          // Each key, colon and value form their own box inside the map's consistent box.
          f.open_hovbox(2);
          pp_print_functor_element(f, k);
          f.print_string_space(":");
          pp_print_functor_element(f, x);
          f.close_box();
        });
      });
      break;
  }
}

std::string string_of_functor_element(const functor_element& v) {
  // A name is printed as it is.
  if (v.kind() == FeKind::Id) return v.id();
  StringFormatter& f = str_formatter();
  pp_print_functor_element(f, v);
  // The shared string formatter is emptied here, so it is ready for the next call.
  return f.contents_and_reset();
}

void add_functor_element(std::string& buffer, const functor_element& v) {
  Formatter f(&buffer);
  pp_print_functor_element(f, v);
  // Flushed so that all output is in buffer on return.
  f.flush();
}

void print_functor_element(const functor_element& v) {
  Formatter& f = std_formatter();
  pp_print_functor_element(f, v);
  f.flush();
}

}  // namespace zerl
