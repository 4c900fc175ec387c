#!/usr/bin/env bash
# Converts a ZERL formula of about 100 MB (or $2 MB) with zerl-formula-cvt
# into every output syntax; prints time, MB/s and peak memory.
set -euo pipefail
build=${1:-build}
mb=${2:-100}
cvt="$build/converters/zerl-formula-cvt"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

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
size=$(stat -c %s "$tmp/formula")
printf 'input: %.1f MB\n' "$(awk -v s="$size" 'BEGIN { print s / 1e6 }')"
for syntax in ZERL TATL MLSolver MCMAS FaCT++; do
  /usr/bin/time -f '%e %M' -o "$tmp/time" "$cvt" -o "$syntax" < "$tmp/formula" > /dev/null
  read -r seconds rss < "$tmp/time"
  printf '%-9s %6.2f s  %6.1f MB/s  peak %s KiB\n' "$syntax" "$seconds" \
    "$(awk -v s="$size" -v t="$seconds" 'BEGIN { print s / 1e6 / (t + 0.001) }')" "$rss"
done
