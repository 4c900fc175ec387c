#!/usr/bin/env bash
# Runs every benchmark of the build directory given as $1.
set -euo pipefail
build=${1:-build}
for b in "$build"/bench/*_bench; do
  echo "== $(basename "$b")"
  "$b"
done
# Benchmarks of whole programs.
for s in "$(dirname "$0")"/*_bench.sh; do
  echo "== $(basename "$s" .sh)"
  bash "$s" "$build"
done
