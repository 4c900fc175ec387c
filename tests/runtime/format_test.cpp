#include <algorithm>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/format.hpp"
#include "runtime/writer.hpp"

namespace {

using zerl::Formatter;
using zerl::StringFormatter;

// A model-value-like printer: atoms, tuples, sets and maps laid out with the
// boxes and breaks of the model printer.
struct Value {
  enum Kind { Atom, Tuple, Set, Map } kind;
  std::string text;
  std::vector<Value> elems;  // for a map: key, value, key, value, ...
};

Value atom(std::string s) { return {Value::Atom, std::move(s), {}}; }
Value tuple(std::vector<Value> e) { return {Value::Tuple, "", std::move(e)}; }
Value set(std::vector<Value> e) { return {Value::Set, "", std::move(e)}; }
Value map(std::vector<Value> kv) { return {Value::Map, "", std::move(kv)}; }

void print_value(Formatter& f, const Value& v) {
  switch (v.kind) {
    case Value::Atom:
      f.print_string(v.text);
      return;
    case Value::Tuple:
    case Value::Set:
      f.open_hovbox(2);
      f.print_string(v.kind == Value::Tuple ? "(" : "{");
      f.print_space();
      for (std::size_t i = 0; i < v.elems.size(); ++i) {
        if (i > 0) {
          f.print_string(",");
          f.print_space();
        }
        print_value(f, v.elems[i]);
      }
      f.close_box();
      f.print_space();
      f.print_string(v.kind == Value::Tuple ? ")" : "}");
      return;
    case Value::Map:
      f.open_hvbox(2);
      f.print_string("[");
      f.print_space();
      for (std::size_t i = 0; i + 1 < v.elems.size(); i += 2) {
        if (i > 0) {
          f.print_string(",");
          f.print_space();
        }
        f.open_hovbox(2);
        print_value(f, v.elems[i]);
        f.print_string(":");
        f.print_space();
        print_value(f, v.elems[i + 1]);
        f.close_box();
      }
      f.close_box();
      f.print_space();
      f.print_string("]");
      return;
  }
}

std::string render(const Value& v) {
  StringFormatter f;
  print_value(f, v);
  return f.contents_and_reset();
}

std::string xs(int n) { return std::string(static_cast<std::size_t>(n), 'x'); }

// The binding "wK: ( { p0, p1 }, ( 1, 2 ) )" of a world.
Value world() {
  return tuple({set({atom("p0"), atom("p1")}), tuple({atom("1"), atom("2")})});
}

std::vector<Value> worlds(int n) {
  std::vector<Value> kv;
  for (int k = 0; k < n; ++k) {
    std::string key = "w";
    key += std::to_string(k);
    kv.push_back(atom(key));
    kv.push_back(world());
  }
  return kv;
}

TEST(Format, ModelValueLayouts) {
  const std::string w = "( { p0, p1 }, ( 1, 2 ) )";
  const std::string elevens = "( aaaa, aaaa, aaaa, aaaa, aaaa, aaaa, aaaa, aaaa, aaaa, aaaa, aaaa )";
  std::vector<Value> eleven(11, atom("aaaa"));
  struct Case {
    const char* name;
    Value value;
    std::string expected;
  };
  const Case cases[] = {
      {"one line, closing bracket alone",
       map({atom("s0"),
            tuple({set({atom("p0")}),
                   tuple({atom("1"), atom("1"), map({tuple({atom("1"), atom("1")}), atom("s0")})})})}),
       "[ s0: ( { p0 }, ( 1, 1, [ ( 1, 1 ): s0 ] ) )\n]"},
      {"map that does not fit: one binding per line",
       map(worlds(4)),
       "[\n  w0: " + w + ",\n  w1: " + w + ",\n  w2: " + w + ",\n  w3: " + w + "\n]"},
      {"inner map that does not fit: its bracket follows the last binding",
       tuple({map(worlds(3))}),
       "(\n  [\n    w0: " + w + ",\n    w1: " + w + ",\n    w2: " + w + " ]\n)"},
      {"binding breaks after its colon",
       map({atom("world_one"), tuple(eleven), atom("w1"), atom("s1")}),
       "[\n  world_one:\n    " + elevens + ",\n  w1: s1\n]"},
      {"tuple that does not fit fills its lines",
       tuple(std::vector<Value>(16, atom("abcd"))),
       "( abcd, abcd, abcd, abcd, abcd, abcd, abcd, abcd, abcd, abcd, abcd, abcd,\n"
       "  abcd, abcd, abcd, abcd\n)"},
      {"empty outermost map", map({}), "[ \n]"},
      {"empty outermost set", set({}), "{ \n}"},
      {"empty values inside", tuple({map({}), set({}), tuple({})}), "( [  ], {  }, (  )\n)"},
      {"plain outermost value", atom("s0"), "s0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(render(c.value), c.expected) << c.name;
  }
}

// Material that would end exactly at column 78 does not fit; text after a
// box's end (the comma) is not counted.
TEST(Format, BindingAtTheMargin) {
  struct Case {
    Value value;
    std::string line;  // the first binding's lines
  };
  const Case cases[] = {
      // Atom values: the binding ends at column 77 (comma at 78), or at 78.
      {atom(xs(71)), "  k0: " + xs(71) + ","},
      {atom(xs(72)), "  k0:\n    " + xs(72) + ","},
      // Tuple values: the last break of the binding is the one before ")".
      {tuple({atom(xs(67))}), "  k0: ( " + xs(67) + " ),"},
      {tuple({atom(xs(68))}), "  k0: ( " + xs(68) + "\n    ),"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(render(map({atom("k0"), c.value, atom("k1"), atom("s1")})),
              "[\n" + c.line + "\n  k1: s1\n]");
  }
}

// The same edge for plain breaks and boxes: a break stays a blank only when
// the text after it ends before column 78. A box whose size is already known
// when it is laid out (here it ends with two breaks, so no text inside it
// reaches the margin first) fits even when it ends exactly at column 78.
TEST(Format, DecisionsAtTheMargin) {
  auto breaks = [](int n) {
    StringFormatter f;
    f.print_string(xs(70));
    f.print_space();
    f.print_string(std::string(static_cast<std::size_t>(n), 'b'));
    f.print_space();
    f.print_string("c");
    return f.contents_and_reset();
  };
  EXPECT_EQ(breaks(6), xs(70) + " bbbbbb\nc");
  EXPECT_EQ(breaks(7), xs(70) + "\nbbbbbbb\nc");

  auto box = [](int n) {
    StringFormatter f;
    f.open_hvbox(0);
    f.print_string(xs(n));
    f.print_space();
    f.print_space();
    f.close_box();
    f.print_string("z");
    return f.contents_and_reset();
  };
  EXPECT_EQ(box(76), xs(76) + "  z");
  EXPECT_EQ(box(77), xs(77) + "\n\nz");
}

TEST(Format, IndentationStopsAtColumn68) {
  StringFormatter f;
  std::string expected;
  for (int k = 0; k < 40; ++k) {
    f.open_vbox(2);
    f.print_string("a");
    f.print_space();
    expected += "a\n" + std::string(static_cast<std::size_t>(std::min(2 * k + 2, 68)), ' ');
  }
  f.print_string("b");
  EXPECT_EQ(f.contents_and_reset(), expected + "b");
}

TEST(Format, BoxOpeningPastColumn68) {
  // The enclosing box breaks its line first when it does not fit as a whole.
  StringFormatter f;
  f.open_hovbox(0);
  f.print_string(std::string(70, 'a'));
  f.print_space();
  f.print_string("x");
  f.open_hovbox(2);
  f.print_string("y");
  f.close_box();
  f.print_space();
  f.print_string(std::string(10, 'z'));
  f.close_box();
  EXPECT_EQ(f.contents_and_reset(), std::string(70, 'a') + " x\ny " + std::string(10, 'z'));

  // An enclosing box that fits keeps its line.
  f.open_hovbox(0);
  f.print_string(std::string(70, 'a'));
  f.print_space();
  f.print_string("x");
  f.open_hovbox(2);
  f.print_string("y");
  f.close_box();
  f.close_box();
  EXPECT_EQ(f.contents_and_reset(), std::string(70, 'a') + " xy");
}

// A formula printer that opens no box: conjunctions left-nested.
void print_conj(Formatter& f, int n) {
  if (n == 1) {
    f.print_string("p1");
    return;
  }
  f.print_string("(");
  print_conj(f, n - 1);
  f.print_space();
  f.print_string("and");
  f.print_space();
  f.print_string("p");
  f.print_int(n);
  f.print_string(")");
}

TEST(Format, OutermostBoxBreaksUndecidedBreakOnFlush) {
  StringFormatter f;
  f.print_string("(p");
  f.print_space();
  f.print_string("and");
  f.print_space();
  f.print_string("q)");
  EXPECT_EQ(f.contents_and_reset(), "(p and\nq)");

  print_conj(f, 30);
  std::string text = f.contents_and_reset();
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GT(lines.size(), 3u);
  std::string joined;
  for (const auto& line : lines) {
    EXPECT_LE(line.size(), 77u) << line;
    EXPECT_NE(line.front(), ' ') << line;
    EXPECT_NE(line.back(), ' ') << line;
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(lines.back(), "p30)");
  StringFormatter wide;
  wide.open_hbox();
  print_conj(wide, 30);
  wide.close_box();
  EXPECT_EQ(joined, wide.contents_and_reset());
}

// An interpreted-system-like layout: sections are hv boxes of items, their
// footer lies in the enclosing box.
void print_section(Formatter& f, const std::string& header, const std::vector<std::string>& items,
                   const std::string& footer) {
  f.open_hvbox(2);
  f.print_string(header);
  for (const auto& item : items) {
    f.print_space();
    f.open_hovbox(2);
    f.print_string(item);
    f.print_space();
    f.print_string("if x;");
    f.close_box();
  }
  f.close_box();
  f.print_space();
  f.print_string(footer);
}

TEST(Format, Sections) {
  StringFormatter f;
  f.open_hovbox(0);
  print_section(f, "Groups", {"g1"}, "end Groups");
  f.close_box();
  EXPECT_EQ(f.contents_and_reset(), "Groups g1 if x; end Groups");

  const std::vector<std::string> items = {"first_item_of_the_section", "second_item_of_the_section",
                                          "third"};
  f.open_hvbox(0);
  print_section(f, "Groups", {"g1"}, "end Groups");
  f.print_space();
  print_section(f, "Evaluation", items, "end Evaluation");
  f.print_space();
  f.close_box();
  EXPECT_EQ(f.contents_and_reset(),
            "Groups g1 if x;\nend Groups\nEvaluation\n  first_item_of_the_section if x;\n"
            "  second_item_of_the_section if x;\n  third if x;\nend Evaluation\n");
}

TEST(Format, FlushStartsAfreshAtColumnZero) {
  std::string buffer;
  Formatter f(&buffer);
  f.print_string(std::string(60, 'a'));
  f.open_hvbox(2);
  f.print_string("b");
  f.print_space();
  f.print_string("c");
  f.flush();  // closes the box, which fits
  const std::string first = std::string(60, 'a') + "b c";
  EXPECT_EQ(buffer, first);
  print_value(f, map({atom("s0"), tuple({atom(xs(60))})}));
  f.flush();
  EXPECT_EQ(buffer, first + "[ s0: ( " + xs(60) + " )\n]");
}

TEST(Format, WritesThroughAWriter) {
  std::string path = ::testing::TempDir() + "format_test_out_" + std::to_string(::getpid()) + ".txt";
  {
    auto w = zerl::Writer::open_file(path);
    Formatter f(*w);
    print_value(f, map(worlds(4)));
    f.print_int(-42);
    f.flush();
    w->close();
  }
  std::ifstream in(path);
  std::stringstream got;
  got << in.rdbuf();
  std::remove(path.c_str());
  EXPECT_EQ(got.str(), render(map(worlds(4))) + "-42");
}

}  // namespace
