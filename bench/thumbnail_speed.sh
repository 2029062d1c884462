#!/usr/bin/env bash
# Thumbnails of a whole pack in one run against one ansilove process per
# file: the screens of CORPUS repeated under new names to COUNT files, each
# way timed ROUNDS times in turn, the median wall time of each printed with
# their ratio, and the one run's peak memory (GNU time, %M).
# Usage: bench/thumbnail_speed.sh KELVORAN-VIEW [CORPUS] [COUNT] [ROUNDS] [WIDTH]
set -euo pipefail
viewer=$(realpath "$1")
corpus=${2:-../shared/corpus}
count=${3:-1000}
rounds=${4:-5}
width=${5:-160}
command -v ansilove >/dev/null || { echo "the ansilove command is needed (Debian package ansilove)" >&2; exit 1; }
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
thumbnails() { "$viewer" --png --width="$width" -t "$work/out" "${files[@]}"; }
ansilove_loop() { for f in "${files[@]}"; do ansilove -q -S -o "$work/out/${f%.*}.png" "$f" >/dev/null; done; }

declare -A times
for ((round = 0; round < rounds; round++)); do
  for way in thumbnails ansilove_loop; do
    rm -rf "$work/out" && mkdir "$work/out"
    start=$(now)
    $way
    times[$way]+="$(($(now) - start)) "
  done
done
rm -rf "$work/out" && mkdir "$work/out"
peak=$(/usr/bin/time -f %M "$viewer" --png --width="$width" -t "$work/out" "${files[@]}" 2>&1 >/dev/null)

median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
t=$(median "${times[thumbnails]}") a=$(median "${times[ansilove_loop]}")
echo "${#files[@]} files, median of $rounds rounds"
printf '%-44s %8.1f ms, peak %d KiB\n' "kelvoran-view --png --width=$width -t DIR" "$(bc -l <<<"$t / 1000000")" "$peak"
printf '%-44s %8.1f ms\n' "for f; do ansilove -S -o ... \"\$f\"; done" "$(bc -l <<<"$a / 1000000")"
printf 'thumbnails / ansilove loop: %.3f\n' "$(bc -l <<<"$t / $a")"
