// Times reading a model text of about 100 MB: a printed map of worlds, each
// with its atom set and, for two labels, a map of moves to successor sets;
// then the same bindings as an unbracketed pair list. Reports MB/s, and that
// of the lexer alone (the rest of a read is mostly making the values).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/resource.h>

#include "Model.hpp"
#include "ModelParser.hpp"
#include "runtime/job.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

long peak_rss_kib() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

std::uint64_t next_random(std::uint64_t& s) {
  s = s * 6364136223846793005ULL + 1442695040888963407ULL;
  return s >> 33;
}

// One world's binding, in the printer's layout.
void append_world(std::string& out, int i, int n, std::uint64_t& seed, bool comma) {
  out += "  s";
  out += std::to_string(i);
  out += ":\n    ( { ";
  const std::uint64_t mask = next_random(seed);
  bool first = true;
  for (int j = 0; j < 5; ++j) {
    if ((mask >> j) & 1) {
      if (!first) out += ", ";
      out += "p";
      out += std::to_string(j);
      first = false;
    }
  }
  out += " },\n      [ ";
  for (int l = 0; l < 2; ++l) {
    out += l == 0 ? "( 1, 2 ): { " : ", ( 2, 1 ): { ";
    for (int k = 0; k < 3; ++k) {
      if (k > 0) out += ", ";
      out += "s";
      out += std::to_string(next_random(seed) % n);
    }
    out += " }";
  }
  out += " ], 1/3, 0.25, \"w\\n\" )";
  if (comma) out += ",";
  out += "\n";
}

void time_read(const char* what, const std::string& text) {
  const auto t = Clock::now();
  zerl::functor_element m = zerl::ModelParser::model_of_text(text);
  const double secs = since(t);
  const double mb = static_cast<double>(text.size()) / 1e6;
  std::printf("%-12s %8.1f MB  %7.3f s  %7.1f MB/s  %zu bindings, %zu values\n", what, mb, secs, mb / secs,
              m.table().length(), zerl::Model::consed_length());
}

void time_lex(const std::string& text) {
  const auto t = Clock::now();
  zerl::ModelLexer::Lexbuf lb(text);
  std::size_t tokens = 0;
  while (zerl::ModelLexer::lex(lb).kind != zerl::ModelLexer::Token_kind::EOF_) ++tokens;
  const double secs = since(t);
  const double mb = static_cast<double>(text.size()) / 1e6;
  std::printf("%-12s %8.1f MB  %7.3f s  %7.1f MB/s  %zu tokens\n", "lexer only", mb, secs, mb / secs, tokens);
}

}  // namespace

int main() {
  return zerl::run_job([] {
    zerl::Model_init();
    const int n = 700000;
    std::string bracketed = "[\n";
    std::string pairs;
    std::uint64_t seed = 42;
    for (int i = 0; i < n; ++i) append_world(bracketed, i, n, seed, i + 1 < n);
    bracketed += "]";
    seed = 42;
    for (int i = 0; i < n; ++i) append_world(pairs, i, n, seed, false);

    time_lex(bracketed);
    time_read("bracketed", bracketed);
    time_read("pair list", pairs);
    std::printf("peak RSS %ld MiB\n", peak_rss_kib() / 1024);
  });
}
