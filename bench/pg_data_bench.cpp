// The data library against the standard containers doing the same: an
// ordered set and map of 10^6 integers (built in random order, looked up,
// walked, united) and a growable array of 10^7 integers (filled, read).
// Prints seconds and heap bytes per element.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <vector>

#include "data/dsarray.hpp"
#include "data/dsset.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }
// Heap bytes in use, mapped blocks included.
std::size_t heap_in_use() {
  // uordblks is the bytes in chunks handed out by malloc and hblkhd the bytes in separately mapped
  // blocks; the before and after differences of their sum are divided by the element count below.
  const struct mallinfo2 mi = mallinfo2();
  return mi.uordblks + mi.hblkhd;
}

// A bytes_per_element of 0 marks a timing-only figure, whose byte columns row leaves out.
struct Figure {
  double seconds;
  double bytes_per_element;
};

// Prints our time, the standard container's time and their ratio, so 2.00x means ours took twice
// as long; byte columns appear only when either figure has them.
void row(const char* what, Figure ours, Figure std_one) {
  std::printf("%-34s %8.3f s %8.3f s %6.2fx", what, ours.seconds, std_one.seconds, ours.seconds / std_one.seconds);
  if (ours.bytes_per_element > 0 || std_one.bytes_per_element > 0)
    std::printf("   %6.1f B %6.1f B", ours.bytes_per_element, std_one.bytes_per_element);
  std::printf("\n");
}

// Keeps the optimiser from dropping a result.
volatile std::int64_t sink;

void sets_and_maps(std::int64_t n) {
  std::vector<std::int64_t> keys(static_cast<std::size_t>(n));
  std::iota(keys.begin(), keys.end(), 0);
  // A fixed seed gives the same shuffled order of 0..n-1 on every run, and both containers insert
  // in that same order.
  std::shuffle(keys.begin(), keys.end(), std::mt19937_64(42));
  const double dn = static_cast<double>(n);

  using Set = zerl::Dsset::TreeSet<std::int64_t>;
  std::size_t h = heap_in_use();
  auto t = Clock::now();
  Set s;
  // add returns the set with k added, which is assigned back to s.
  for (auto k : keys) s = s.add(k);
  Figure ours{since(t), static_cast<double>(heap_in_use() - h) / dn};
  h = heap_in_use();
  t = Clock::now();
  std::set<std::int64_t> ss;
  for (auto k : keys) ss.insert(k);
  Figure theirs{since(t), static_cast<double>(heap_in_use() - h) / dn};
  row("set: add 10^6 in random order", ours, theirs);

  t = Clock::now();
  std::int64_t found = 0;
  for (auto k : keys) found += s.mem(k);
  ours = {since(t), 0};
  t = Clock::now();
  for (auto k : keys) found += ss.count(k);
  theirs = {since(t), 0};
  sink = found;
  row("set: 10^6 lookups", ours, theirs);

  t = Clock::now();
  // Both sides sum the keys 0..n-1, which is 499999500000 for n = 10^6.
  sink = s.fold([](std::int64_t x, std::int64_t acc) { return acc + x; }, std::int64_t{0});
  ours = {since(t), 0};
  t = Clock::now();
  sink = std::accumulate(ss.begin(), ss.end(), std::int64_t{0});
  theirs = {since(t), 0};
  row("set: ascending walk", ours, theirs);

  // The halves are built outside the timings; they are disjoint, so the union holds all n keys.
  Set evens = s.filter([](std::int64_t x) { return x % 2 == 0; });
  Set odds = s.filter([](std::int64_t x) { return x % 2 != 0; });
  std::set<std::int64_t> sevens, sodds;
  for (auto k : ss) (k % 2 == 0 ? sevens : sodds).insert(k);
  t = Clock::now();
  sink = evens.union_(odds).cardinal();
  ours = {since(t), 0};
  t = Clock::now();
  // Copying sevens is part of the std timing, because insert would otherwise change sevens itself.
  std::set<std::int64_t> su = sevens;
  su.insert(sodds.begin(), sodds.end());
  theirs = {since(t), 0};
  sink = static_cast<std::int64_t>(su.size());
  row("set: union of two 5*10^5 halves", ours, theirs);

  t = Clock::now();
  // Replacing s with an empty set releases its tree, timed against clear.
  s = Set();
  ours = {since(t), 0};
  t = Clock::now();
  ss.clear();
  theirs = {since(t), 0};
  row("set: free", ours, theirs);

  using Map = zerl::Dsset::TreeMap<std::int64_t, std::int64_t>;
  h = heap_in_use();
  t = Clock::now();
  Map m;
  for (auto k : keys) m = m.add(k, k + 1);
  ours = {since(t), static_cast<double>(heap_in_use() - h) / dn};
  h = heap_in_use();
  t = Clock::now();
  std::map<std::int64_t, std::int64_t> sm;
  for (auto k : keys) sm[k] = k + 1;
  theirs = {since(t), static_cast<double>(heap_in_use() - h) / dn};
  row("map: add 10^6 in random order", ours, theirs);

  t = Clock::now();
  found = 0;
  // Both sides sum the stored values k + 1, which is 500000500000 for n = 10^6.
  for (auto k : keys) found += m.find(k);
  ours = {since(t), 0};
  t = Clock::now();
  for (auto k : keys) found += sm.find(k)->second;
  theirs = {since(t), 0};
  sink = found;
  row("map: 10^6 finds", ours, theirs);
}

void arrays(std::int64_t n) {
  const double dn = static_cast<double>(n);
  using Arr = zerl::Dsarray::DynArray<std::int64_t>;
  std::size_t h = heap_in_use();
  auto t = Clock::now();
  // Starts empty and grows by add, just as the std vector grows by push_back from empty.
  Arr a = Arr::create(0);
  for (std::int64_t i = 0; i < n; ++i) a.add(i);
  Figure ours{since(t), static_cast<double>(heap_in_use() - h) / dn};
  h = heap_in_use();
  t = Clock::now();
  std::vector<std::int64_t> v;
  for (std::int64_t i = 0; i < n; ++i) v.push_back(i);
  Figure theirs{since(t), static_cast<double>(heap_in_use() - h) / dn};
  row("array: add 10^7", ours, theirs);

  t = Clock::now();
  std::int64_t sum = 0;
  // Our reads go through get, the std side through unchecked operator[].
  for (std::int64_t i = 0; i < n; ++i) sum += a.get(i);
  ours = {since(t), 0};
  t = Clock::now();
  for (std::int64_t i = 0; i < n; ++i) sum += v[static_cast<std::size_t>(i)];
  theirs = {since(t), 0};
  sink = sum;
  row("array: 10^7 checked reads", ours, theirs);

  t = Clock::now();
  while (a.length() > 0) a.delete_last();
  ours = {since(t), 0};
  t = Clock::now();
  while (!v.empty()) {
    v.pop_back();
    // The vector is shrunk whenever its capacity passes three times its size, so it gives memory
    // back as it empties; with capacity C, the first shrink comes once the size falls below C/3.
    if (v.capacity() > 3 * v.size()) v.shrink_to_fit();
  }
  theirs = {since(t), 0};
  row("array: remove 10^7 from the end", ours, theirs);
}

}  // namespace

int main() {
  // Column heads: time for ours and std, their ratio, then bytes per element for each.
  std::printf("%-34s %10s %10s %7s   %8s %8s\n", "", "ours", "std", "ratio", "ours", "std");
  sets_and_maps(1000000);
  arrays(10000000);
  return 0;
}
