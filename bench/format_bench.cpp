// Times the formatter on a map of 10^6 worlds (world -> (set of atoms,
// tuple)) written to /dev/null, against writing the same bytes directly.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <sys/resource.h>

#include "runtime/format.hpp"
#include "runtime/writer.hpp"

namespace {

constexpr int kAtoms = 5;
const char* const kAtomNames[kAtoms] = {"p0", "p1", "p2", "p3", "p4"};

// World k holds the atoms of the bits of k and the tuple (k mod 7, k mod 3).
bool holds(long k, int atom) { return ((k >> atom) & 1) != 0; }

// Writes 'w' and the decimal k into buf, which needs 24 chars, and returns a view into buf: k = 42
// gives "w42", valid only until buf is written again.
std::string_view key(long k, char* buf) {
  buf[0] = 'w';
  auto res = std::to_chars(buf + 1, buf + 24, k);
  return std::string_view(buf, static_cast<std::size_t>(res.ptr - buf));
}

// The calls of the model printer.
void format_model(zerl::Formatter& f, long n) {
  char buf[24];
  // main requires this layout to equal write_model's text for 2000 worlds, so any change to the
  // box or break calls here must be matched there.
  f.open_hvbox(2);
  f.print_string_space("[");
  for (long k = 0; k < n; ++k) {
    if (k > 0) f.print_string_space(",");
    f.open_hovbox(2);
    f.print_string(key(k, buf));
    f.print_string_space(":");
    f.open_hovbox(2);
    f.print_string_space("(");
    f.open_hovbox(2);
    f.print_string_space("{");
    bool first = true;
    for (int a = 0; a < kAtoms; ++a) {
      // Only atoms whose bit is set in k are printed, so world 0 gets an empty set.
      if (!holds(k, a)) continue;
      if (!first) f.print_string_space(",");
      first = false;
      f.print_string(kAtomNames[a]);
    }
    f.close_box();
    f.print_space_string("}");
    f.print_string_space(",");
    f.open_hovbox(2);
    f.print_string_space("(");
    f.print_int(k % 7);
    f.print_string_space(",");
    f.print_int(k % 3);
    f.close_box();
    f.print_space_string(")");
    f.close_box();
    f.print_space_string(")");
    f.close_box();
  }
  f.close_box();
  f.print_space_string("]");
  f.flush();
}

// The same text, laid out by hand: every binding fits on its own line.
template <class Sink>
void write_model(Sink& w, long n) {
  char buf[24];
  // Mirrors format_model: each binding is indented two spaces and ends in a comma except the last,
  // so k = 3 gives "  w3: ( { p0, p1 }, ( 3, 0 ) ),".
  w.put("[\n");
  for (long k = 0; k < n; ++k) {
    w.put("  ");
    w.put(key(k, buf));
    w.put(": ( {");
    bool first = true;
    for (int a = 0; a < kAtoms; ++a) {
      if (!holds(k, a)) continue;
      w.put(first ? " " : ", ");
      first = false;
      w.put(kAtomNames[a]);
    }
    // With no atom, first is still true and the set prints as "{  }", matching what the formatter
    // writes for an empty set.
    w.put(first ? "  }, ( " : " }, ( ");
    w.put_int(k % 7);
    w.put(", ");
    w.put_int(k % 3);
    // No comma after the last binding, where k + 1 == n.
    w.put(k + 1 < n ? " ) ),\n" : " ) )\n");
  }
  w.put("]");
  w.flush();
}

// Collects write_model's text in memory for the comparison in main.
struct StringSink {
  std::string text;
  void put(std::string_view s) { text.append(s); }
  void put_int(long n) { text += std::to_string(n); }
  void flush() {}
};

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main() {
  {
    zerl::StringFormatter f;
    format_model(f, 2000);
    StringSink s;
    write_model(s, 2000);
    // A mismatch ends the run with status 1 before any timing.
    if (f.contents_and_reset() != s.text) {
      std::fprintf(stderr, "format_bench: the two texts differ\n");
      return 1;
    }
  }

  const long n = 1000000;
  auto null = zerl::Writer::open_file("/dev/null");

  auto t0 = std::chrono::steady_clock::now();
  // The direct write runs first, on the same /dev/null writer the formatter uses next.
  write_model(*null, n);
  double direct = seconds_since(t0);

  zerl::Formatter f(*null);
  t0 = std::chrono::steady_clock::now();
  format_model(f, n);
  double formatted = seconds_since(t0);

  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("map of %ld worlds to /dev/null\n", n);
  std::printf("  direct write: %.3f s\n", direct);
  std::printf("  formatter:    %.3f s\n", formatted);
  // Above 1 means the formatter took longer than the direct write.
  std::printf("  ratio:        %.2f\n", formatted / direct);
  std::printf("  peak RSS:     %ld KiB\n", ru.ru_maxrss);
  return 0;
}
