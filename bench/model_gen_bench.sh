#!/usr/bin/env bash
# Times zerl-model-gen on random models, the named systems and game models
# of parity games, each at two sizes to show the growth; prints seconds,
# output size and rate, peak memory (/usr/bin/time) and peak bytes per
# world. $2 = "quick" runs the smaller sizes only.
set -euo pipefail
build=${1:-build}
gen="$build/generators/zerl-model-gen"
quick=${2:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

run() {  # label, worlds, arguments
  local label=$1 worlds=$2
  shift 2
  local out_bytes secs rss
  out_bytes=$(/usr/bin/time -f '%e %M' -o "$tmp/time" "$gen" "$@" | wc -c)
  read -r secs rss < "$tmp/time"
  printf '%-40s %9s worlds %7.2f s  out %8.1f MB %6.1f MB/s  peak %8s KiB %6s B/world\n' \
    "$label" "$worlds" "$secs" "$(awk -v b="$out_bytes" 'BEGIN { print b / 1e6 }')" \
    "$(awk -v b="$out_bytes" -v s="$secs" 'BEGIN { print b / 1e6 / (s + 0.005) }')" "$rss" \
    "$(awk -v r="$rss" -v w="$worlds" 'BEGIN { printf "%d", r * 1024 / w }')"
}

sizes() {  # the small size, then the large one unless quick
  echo "$1"
  [ "$quick" = quick ] || echo "$2"
}

for n in $(sizes 10000 100000); do
  run "random CL, 3 agents, 3 actions" "$n" -frame CL -states "$n"
  run "random CL game" "$n" -frame CL -game -states "$n"
  run "random PML reactive" "$n" -frame PML -states "$n"
  run "random PML generative" "$n" -frame PML_gen -states "$n"
done
# Every world has about half of the worlds as successors per label.
for n in $(sizes 500 2000); do
  run "random K (quadratic output)" "$n" -frame K -states "$n"
  run "random GML (quadratic output)" "$n" -frame GML -states "$n"
done
for h in $(sizes 2 5); do
  run "castles CGF, 4 agents, hp $h" "$(( (2 * (h + 1)) ** 4 ))" -series CGFCastles -agents 4 -states "$h"
  run "castles ISPL, 4 agents, hp $h" 1 -series Castles -agents 4 -states "$h"
done
run "modulo ISPL, 4 agents, 4 moves" 10 -series Modulo -agents 4 -states 4
for n in $(sizes 100000 1000000); do
  for frame in K Monotone CL GML PML; do
    run "ladder game, $frame" "$n" -frame "$frame" -pggame laddergame $((n / 2))
  done
  run "ladder game, K, short exit" "$n" -short -pggame laddergame $((n / 2))
  run "random game (1-3 edges), K" "$n" -pggame randomgame "$n" 10 1 3
done
