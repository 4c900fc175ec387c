#!/usr/bin/env bash
# Builds the readers' fuzz targets with clang (libFuzzer, address and
# undefined-behaviour sanitizers) and runs each for the given number of
# seconds (default 60). Findings are left in fuzz-out/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash scripts/install-deps.sh
if ! command -v clang++ >/dev/null; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get install -y -qq --no-install-recommends clang libclang-rt-dev
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZERL_FUZZ=ON -DZERL_SANITIZE=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target formula_fuzz model_fuzz
mkdir -p fuzz-out
for target in formula_fuzz model_fuzz; do
  mkdir -p "fuzz-out/$target-corpus"
  (cd fuzz-out && "../build-fuzz/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
     "$target-corpus" 2>&1 | tail -n 12)
done
