#!/usr/bin/env bash
# Converts ZERL formulas with zerl-formula-cvt: disjunctions of conjunctions
# of about 100 MB (or $2 MB) into every output syntax, and a conjunction of
# 500,000 small modal formulas (9 MB) into the syntaxes that have modalities;
# prints time, MB/s, peak memory and peak bytes per input byte.
set -euo pipefail
build=${1:-build}
mb=${2:-100}
cvt="$build/converters/zerl-formula-cvt"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

convert() {  # convert FILE SYNTAX...
  local file=$1 size
  shift
  size=$(stat -c %s "$file")
  printf 'input: %.1f MB\n' "$(awk -v s="$size" 'BEGIN { print s / 1e6 }')"
  for syntax in "$@"; do
    /usr/bin/time -f '%e %M' -o "$tmp/time" "$cvt" -o "$syntax" < "$file" > /dev/null
    read -r seconds rss < "$tmp/time"
    printf '%-9s %6.2f s  %6.1f MB/s  peak %s KiB  %5.1f B/byte\n' "$syntax" "$seconds" \
      "$(awk -v s="$size" -v t="$seconds" 'BEGIN { print s / 1e6 / (t + 0.001) }')" "$rss" \
      "$(awk -v s="$size" -v r="$rss" 'BEGIN { print r * 1024 / s }')"
  done
}

# Disjunctions of conjunctions of 100 atoms, about 590 bytes per group.
groups=$((mb * 1700))
awk -v n="$groups" 'BEGIN {
  for (g = 0; g < n; g++) {
    if (g > 0) printf " | ";
    printf "(";
    for (i = 0; i < 100; i++) printf (i ? " & p%d" : "p%d"), i;
    printf ")";
  }
  print "";
}' > "$tmp/formula"
convert "$tmp/formula" ZERL TATL MLSolver MCMAS FaCT++

# (pN | ~<aN> qN) & ... for i below 500,000, N = i mod 10.
awk 'BEGIN {
  for (i = 0; i < 500000; i++) {
    n = i % 10;
    if (i) printf " & ";
    printf "(p%d | ~<a%d> q%d)", n, n, n;
  }
  print "";
}' > "$tmp/modal"
convert "$tmp/modal" ZERL MLSolver FaCT++
