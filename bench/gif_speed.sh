#!/usr/bin/env bash
# The GIF of a 64 KiB animation at 2400 bit/s: the screens of CORPUS one
# after another, each after a clear (so every one redraws the screen), cut
# to SIZE bytes; the run's time and peak memory (GNU time) and the GIF's size.
# Usage: bench/gif_speed.sh KELVORAN-VIEW [CORPUS] [SIZE] [BAUD]
set -euo pipefail
viewer=$(realpath "$1")
corpus=${2:-../shared/corpus}
size=${3:-65536}
baud=${4:-2400}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mapfile -t screens < <(find "$corpus" -maxdepth 1 -type f -iname '*.ans' | sort)
[ ${#screens[@]} -gt 0 ] || { echo "no .ans files in $corpus" >&2; exit 1; }
for ((i = 0; $(stat -c %s "$work/anim.ans" 2>/dev/null || echo 0) < size; i++)); do
  printf '\033[2J\033[H' >>"$work/anim.ans"
  # The text only: each screen's SAUCE record and Ctrl-Z would end the animation.
  tr -d '\032' <"${screens[i % ${#screens[@]}]}" | sed -e '/SAUCE00/,$d' >>"$work/anim.ans"
done
truncate -s "$size" "$work/anim.ans"
/usr/bin/time -f '%e s, %M KiB peak' -o "$work/time" "$viewer" --gif --baud="$baud" "$work/anim.ans" -o "$work/anim.gif"
echo "$size bytes at $baud bit/s: $(cat "$work/time"), $(stat -c %s "$work/anim.gif") bytes of GIF"
"$viewer" --info "$work/anim.ans" | grep -E '^(Animates|Arrives in):'
