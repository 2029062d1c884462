#!/usr/bin/env bash
# One process for a whole pack against cp and against a process per file:
# the screens of CORPUS repeated under new names to COUNT files, each way
# timed ROUNDS times in turn (so that a busy machine slows all alike), the
# median wall time of each printed with its ratio. The pack and the copy are
# also timed again into the folder they filled, replacing every file.
# Usage: bench/batch_speed.sh KELVORAN [CORPUS] [COUNT] [ROUNDS]
set -euo pipefail
kelvoran=$(realpath "$1")
corpus=${2:-../shared/corpus}
count=${3:-1000}
rounds=${4:-7}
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
bytes=$(cat "${files[@]}" | wc -c)

now() { date +%s%N; }
batch() { "$kelvoran" -q -t "$work/out" "${files[@]}"; }
copy() { cp -t "$work/out" "${files[@]}"; }
loop() { for f in "${files[@]}"; do "$kelvoran" "$f" "$work/out/${f%.*}.avt" 2>/dev/null; done; }

declare -A times
for ((round = 0; round < rounds; round++)); do
  for way in batch rebatch copy recopy loop; do
    case $way in
      rebatch | recopy) ;;  # into the folder the way before filled
      *) rm -rf "$work/out" && mkdir "$work/out" ;;
    esac
    start=$(now)
    case $way in rebatch) batch ;; recopy) copy ;; *) $way ;; esac
    times[$way]+="$(($(now) - start)) "
  done
done

median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
b=$(median "${times[batch]}") c=$(median "${times[copy]}") l=$(median "${times[loop]}")
rb=$(median "${times[rebatch]}") rc=$(median "${times[recopy]}")
echo "${#files[@]} files, $bytes bytes, median of $rounds rounds"
printf '%-34s %8.1f ms\n' "kelvoran -t DIR FILE..." "$(bc -l <<<"$b / 1000000")"
printf '%-34s %8.1f ms\n' "cp -t DIR FILE..." "$(bc -l <<<"$c / 1000000")"
printf '%-34s %8.1f ms\n' "for f; do kelvoran \"\$f\" ...; done" "$(bc -l <<<"$l / 1000000")"
printf 'kelvoran -t / cp -t: %.2f   kelvoran -t / loop: %.3f\n' "$(bc -l <<<"$b / $c")" "$(bc -l <<<"$b / $l")"
printf '%-34s %8.1f ms\n' "kelvoran -t, every file replaced" "$(bc -l <<<"$rb / 1000000")"
printf '%-34s %8.1f ms\n' "cp -t, every file replaced" "$(bc -l <<<"$rc / 1000000")"
printf 'replacing: kelvoran -t / cp -t: %.2f\n' "$(bc -l <<<"$rb / $rc")"
