/*
 * Folds one compared formula into a benchmark accumulator, and installs or restores the SIGALRM
 * handler around a benchmark. comb counts the formula under its agreed answer (sat, unsat or
 * unknown), then adds each solver's seconds, memory and timeout or failure counts to that same
 * answer's group.
 */
#include "genAndCompSolvers.hpp"

#include <cerrno>
#include <cstring>

namespace zerl::GenAndComp {

namespace detail {

void put_line(Writer& w, const std::string& s) {
  w.put(s);
  w.put('\n');
  w.flush();
}

struct sigaction install_alarm_handler() {
  struct sigaction sa {}, previous{};
  sa.sa_handler = alarmHandler;
  sigemptyset(&sa.sa_mask);
  // sa_flags stays zero, so interrupted waits return EINTR, which wait_for and reap retry.
  if (sigaction(SIGALRM, &sa, &previous) != 0) throw SysError(std::string("sigaction: ") + std::strerror(errno));
  return previous;
}

void restore_alarm_handler(const struct sigaction& previous) { sigaction(SIGALRM, &previous, nullptr); }

}  // namespace detail

benchAcc comb(const solverComparison& result, benchAcc acc) {
  const auto& [agreed, results] = result;
  // One result per solver is required, paired by position with stats.
  if (results.size() != acc.stats.size()) throw InvalidArgument("List.map2");
  if (!agreed) {
    ++acc.unknown;
  } else if (*agreed) {
    ++acc.sat;
  } else {
    ++acc.unsat;
  }
  for (std::size_t k = 0; k < results.size(); ++k) {
    solverStats& st = acc.stats[k];
    StatsGroup& g = !agreed ? st.unknown : *agreed ? st.sat : st.unsat;
    const timedResult<bool>& r = results[k];
    g.seconds += r.seconds;
    // A timed-out run's seconds count in both seconds and timeoutSeconds.
    if (std::holds_alternative<TimedOut>(r.outcome)) {
      ++g.timeouts;
      g.timeoutSeconds += r.seconds;
    } else if (failed(r.outcome)) {
      ++g.failures;
      g.failureSeconds += r.seconds;
    }
    g.memory += r.memory;
  }
  return acc;
}

}  // namespace zerl::GenAndComp
