#!/usr/bin/env bash
# Shows the programs at work on the build directory given as $1.
set -euo pipefail
build=${1:-build}
echo "Built:"
for p in generators/zerl-formula-gen generators/zerl-model-gen converters/zerl-formula-cvt converters/zerl-model-cvt; do
  echo "  $build/$p"
done
echo "The programs' jobs are not built yet; this demo becomes a real run with the converters."
