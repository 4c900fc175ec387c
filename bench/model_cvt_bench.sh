#!/usr/bin/env bash
# Times zerl-model-cvt on generated concurrent game frame models (two
# players, two moves each) converted to CGF, EF and ISPL; prints seconds,
# input MB/s, output size and peak memory (/usr/bin/time). $2 overrides the
# world counts.
set -euo pipefail
build=${1:-build}
cvt="$build/converters/zerl-model-cvt"
sizes=${2:-"100000 1000000"}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A model of n worlds s0 .. s(n-1) with three atoms and a 2x2 move table.
generate() {
  awk -v n="$1" 'BEGIN {
    printf "[\n"
    for (i = 0; i < n; i++) {
      printf "  s%d: ( { p%d, q%d }, ( 2, 2, [ ( 1, 1 ): s%d, ( 1, 2 ): s%d, ( 2, 1 ): s%d, ( 2, 2 ): s%d ] ) )%s\n",
        i, i % 3, i % 5, (i + 1) % n, i, (i * 7 + 3) % n, (i + n - 1) % n, (i < n - 1 ? "," : "")
    }
    printf "]\n"
  }'
}

run() {
  local label=$1 input=$2
  shift 2
  local out_bytes secs rss in_mb
  out_bytes=$(/usr/bin/time -f '%e %M' -o "$tmp/time" "$cvt" "$@" < "$input" | wc -c)
  read -r secs rss < "$tmp/time"
  in_mb=$(awk -v b="$(stat -c %s "$input")" 'BEGIN { printf "%.1f", b / 1e6 }')
  printf '%-24s in %7s MB  %7.2f s  %7.1f MB/s  out %7.1f MB  peak %s KiB\n' \
    "$label" "$in_mb" "$secs" "$(awk -v m="$in_mb" -v s="$secs" 'BEGIN { print m / (s + 0.005) }')" \
    "$(awk -v b="$out_bytes" 'BEGIN { print b / 1e6 }')" "$rss"
}

for n in $sizes; do
  generate "$n" > "$tmp/model"
  run "$n worlds to CGF" "$tmp/model" -o CGF
  run "$n worlds to EF" "$tmp/model" -o EF
  run "$n worlds to ISPL" "$tmp/model" -o MCMAS
done
