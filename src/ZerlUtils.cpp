/*
 * Small integer, list and text helpers, and the process-wide agent set. The set lives in g_agents
 * as a shared pointer to a const vector. ZerlUtils_init and both setters store a new vector
 * instead of changing the old one, so an array already handed out by cl_get_agents keeps its
 * contents.
 */
#include "ZerlUtils.hpp"

#include <new>

#include "runtime/conv.hpp"

namespace zerl {

namespace {

// Null until ZerlUtils_init or a setter runs; cl_get_num_agents then reports 0.
AgentArray g_agents;  // set by ZerlUtils_init

}  // namespace

void ZerlUtils_init() { g_agents = std::make_shared<const std::vector<std::int64_t>>(std::vector<std::int64_t>{1, 2, 3}); }

// ---------------------------------------------------------------------------

bool isEven(std::int64_t n) { return n % 2 == 0; }
// For negative odd n, n % 2 is -1, so the test is against 0 rather than 1.
bool isOdd(std::int64_t n) { return n % 2 != 0; }

std::int64_t ggT(std::int64_t a, std::int64_t b) {
  // Example: ggT(12, -18) steps through (-18, 12), (12, -6) and (-6, 0), then returns 6 after the
  // sign fix below.
  while (b != 0) {
    const std::int64_t r = a % b;
    a = b;
    b = r;
  }
  // Negating through unsigned arithmetic avoids signed overflow; the smallest int64 wraps to
  // itself.
  return a < 0 ? wrap_int(0 - static_cast<std::uint64_t>(a)) : a;
}

std::int64_t kgV(std::int64_t a, std::int64_t b) {
  if (a == 0 || b == 0) return 0;
  // kgV(4, 6): p = 24 and ggT = 2, giving 12; the product is formed before dividing, so it can
  // wrap.
  std::int64_t p = wrap_mul(a, b);
  if (p < 0) p = wrap_int(0 - static_cast<std::uint64_t>(p));
  return p / ggT(a, b);
}

// ---------------------------------------------------------------------------

std::vector<std::int64_t> TList::range(std::int64_t a, std::int64_t b) {
  // The count b - a + 1 is taken in unsigned arithmetic: range(3, 5) gives 3, 4, 5; range(3, 2)
  // gives 0 elements; range(3, 1) gives -1 and fails.
  const std::int64_t n = wrap_int(static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a) + 1);
  if (n < 0) throw InvalidArgument("List.init");
  std::vector<std::int64_t> r;
  if (static_cast<std::uint64_t>(n) > r.max_size()) throw std::bad_alloc();
  r.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) r.push_back(wrap_add(a, i));
  return r;
}

// ---------------------------------------------------------------------------

std::string TString::take_until(char c, const std::string& s) {
  const std::size_t i = s.find(c);
  if (i == std::string::npos) throw NotFound();
  return s.substr(0, i);
}

std::string TString::bracket(const std::string& l, const std::string& r, const std::string& s) {
  return l + s + r;
}

std::string TString::paren(const std::string& s) { return bracket("(", ")", s); }

std::string TString::qoute(const std::string& s) { return bracket("\"", "\"", s); }

bool TString::isWhitespace(const std::string& s) {
  return s.find_first_not_of(" \t\n\r\f") == std::string::npos;
}

std::vector<std::int64_t> intlist_of_string(const std::string& s) {
  std::vector<std::int64_t> r;
  std::size_t i = 0;
  for (;;) {
    // Separators are skipped and each piece runs up to the next separator: " 1,,2" yields 1 and 2,
    // and an empty string yields no numbers.
    i = s.find_first_not_of(" \t,", i);
    if (i == std::string::npos) break;
    std::size_t j = s.find_first_of(" \t,", i);
    if (j == std::string::npos) j = s.size();
    r.push_back(int_of_string(std::string_view(s).substr(i, j - i)));
    i = j;
  }
  return r;
}

std::string clean_filename(const std::string& s) {
  std::string r = escape_string(s);
  for (char& c : r) {
    if (c == '#') c = ' ';
    else if (c == '/') c = ':';
  }
  return r;
}

// ---------------------------------------------------------------------------

AgentArray cl_get_agents() { return g_agents; }

std::int64_t cl_get_num_agents() { return g_agents ? static_cast<std::int64_t>(g_agents->size()) : 0; }

void cl_set_agents(const std::vector<std::int64_t>& a) {
  std::vector<std::int64_t> sorted = a;
  // Sorting first lets uniq, which drops only adjacent repeats, remove every duplicate: {3, 1, 3}
  // becomes {1, 3}.
  std::stable_sort(sorted.begin(), sorted.end());
  g_agents = std::make_shared<const std::vector<std::int64_t>>(TArray::uniq(sorted));
}

void cl_set_num_agents(std::int64_t n) {
  // Checked before range so that a negative n leaves the set as it was; n = 0 gives an empty set.
  if (n < 0) throw InvalidArgument("Array.init");
  g_agents = std::make_shared<const std::vector<std::int64_t>>(TList::range(1, n));
}

}  // namespace zerl
