#!/usr/bin/env bash
# Runs every benchmark program of the build directory given as $1.
set -euo pipefail
build=${1:-build}
for b in "$build"/bench/*_bench; do
  echo "== $(basename "$b")"
  "$b"
done
