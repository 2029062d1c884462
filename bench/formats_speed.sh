#!/usr/bin/env bash
# One run that writes several formats against one that writes one: the
# screens of CORPUS repeated under new names to COUNT files, converted with
# `kelvoran -q --to=... -t DIR`, each way timed ROUNDS times in turn (so that
# a busy machine slows all alike); the median wall time of each is printed
# with its ratio to the first.
# Usage: bench/formats_speed.sh KELVORAN [CORPUS] [COUNT] [ROUNDS] [FORMATS...]
# (default FORMATS: avt ans ans,pcb,pipe; -s in a list, as in "-s avt", picks
# the screen engine).
set -euo pipefail
kelvoran=$(realpath "$1")
corpus=${2:-../shared/corpus}
count=${3:-1000}
rounds=${4:-9}
shift $(($# < 4 ? $# : 4))
ways=("$@")
[ ${#ways[@]} -gt 0 ] || ways=(avt ans ans,pcb,pipe)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/pack"
mapfile -t screens < <(find "$corpus" -maxdepth 1 -type f -iname '*.ans' | sort)
[ ${#screens[@]} -gt 0 ] || { echo "no .ans files in $corpus" >&2; exit 1; }
for ((i = 0; i < count; i++)); do
  cp "${screens[i % ${#screens[@]}]}" "$work/pack/screen$i.ans"
done
cd "$work/pack"
files=(*.ans)

now() { date +%s%N; }
run() { # a way: "FORMATS" or "-s FORMATS"
  local screen=() formats=$1
  if [[ $1 == "-s "* ]]; then screen=(-s) formats=${1#-s }; fi
  "$kelvoran" "${screen[@]}" -q --to="$formats" -t "$work/out" "${files[@]}"
}

declare -A times
for ((round = 0; round < rounds; round++)); do
  for way in "${ways[@]}"; do
    rm -rf "$work/out" && mkdir "$work/out"
    start=$(now)
    run "$way"
    times[$way]+="$(($(now) - start)) "
  done
done

median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
first=$(median "${times[${ways[0]}]}")
echo "${#files[@]} files, median of $rounds rounds"
for way in "${ways[@]}"; do
  t=$(median "${times[$way]}")
  printf '%-34s %8.1f ms  %5.2f x --to=%s\n' "--to=$way" "$(bc -l <<<"$t / 1000000")" "$(bc -l <<<"$t / $first")" "${ways[0]}"
done
