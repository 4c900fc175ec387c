#!/usr/bin/env bash
# Shows the programs at work on the build directory given as $1: random and
# series formulas, formulas converted to every syntax that can express them,
# one game model converted to every model type, and generated models.
set -uo pipefail
build=${1:-build}
fgen="$build/generators/zerl-formula-gen"
fcvt="$build/converters/zerl-formula-cvt"
mcvt="$build/converters/zerl-model-cvt"
mgen="$build/generators/zerl-model-gen"

run() {  # shown name, program, arguments
  local name=$1 program=$2
  shift 2
  echo "\$ $name $*"
  "$program" "$@"
  echo
}

run zerl-formula-gen "$fgen" -functor CL -depth 4 -amount 3
run zerl-formula-gen "$fgen" -series cardi -depth 2 -syntax FaCT++

convert() {  # formula, then output syntaxes
  local formula=$1
  shift
  for syntax in "$@"; do
    echo "\$ echo '$formula' | zerl-formula-cvt -o $syntax"
    echo "$formula" | "$fcvt" -o "$syntax"
    echo
  done
}
convert '(p => q) & ~r' ZERL TATL MLSolver MCMAS FaCT++
convert 'AG (p => EF q)' ZERL MLSolver
convert '[{1 2}](p | <{3}>q)' TATL MCMAS

model='[ s1: ( { p }, ( 2, 1, [ ( 1, 1 ): s1, ( 2, 1 ): s2 ] ) ),
  s2: ( { q }, ( 1, 1, [ ( 1, 1 ): s1 ] ) ) ]'
echo "A concurrent game frame model of two worlds:"
echo "$model"
echo
for out in CGF EF MCMAS; do
  echo "\$ zerl-model-cvt -i CGF -o $out < model"
  echo "$model" | "$mcvt" -i CGF -o "$out"
  echo
done

run zerl-model-gen "$mgen" -frame PML -states 3
run zerl-model-gen "$mgen" -frame CL -game -agents 2 -actions 2 -states 2
run zerl-model-gen "$mgen" -series Castles -agents 2 -states 1
run zerl-model-gen "$mgen" -frame GML -pggame laddergame 2
