#!/usr/bin/env bash
# Times zerl-formula-gen drawing 10^5 random formulas of size 50 per logic,
# and the largest practical series instances, against writing the same
# bytes directly; prints the ratio and the generator's peak memory.
set -euo pipefail
build=${1:-build}
gen="$build/generators/zerl-formula-gen"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

seconds() {  # runs "$@" with stdout to $out, prints elapsed seconds
  local start end
  start=$(date +%s%N)
  "$@" > "$out"
  end=$(date +%s%N)
  awk -v d=$((end - start)) 'BEGIN { printf "%.3f", d / 1e9 }'
}

run() {
  local label=$1
  shift
  out="$tmp/out"
  local t_gen rss t_direct mb
  t_gen=$(seconds "$gen" "$@")
  rss=$( { /usr/bin/time -f %M "$gen" "$@" > /dev/null; } 2>&1 | tail -n 1)
  cp "$out" "$tmp/copy"
  out=/dev/null
  t_direct=$(seconds cat "$tmp/copy")
  mb=$(du -m "$tmp/copy" | cut -f1)
  printf '%-34s %6.2f s  %5s MB  direct %5.2f s  ratio %6.1f  peak %s KiB\n' \
    "$label" "$t_gen" "$mb" "$t_direct" "$(awk -v g="$t_gen" -v d="$t_direct" 'BEGIN { print g / (d + 0.001) }')" "$rss"
}

for logic in K CL GML PML Prop; do
  run "random $logic, 10^5 of size 50" -functor "$logic" -depth 50 -amount 100000
done
run "random K with fixpoints" -functor K -depth 50 -amount 100000 -fixpoint
run "series unsatRabinCoBuechi, 7 pairs" -series rabin-cobuechi-k -depth 7
run "series early_ac, 16 bits" -series early-k -depth 16
