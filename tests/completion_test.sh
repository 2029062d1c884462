#!/usr/bin/env bash
# Loads the bash completion script as bash does and asks it what it offers.
set -euo pipefail
script=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"
mkdir art
touch MENU.ANS menu.v2.ans PIC.avt notes.txt
source "$script"

offers() { # command, then the words on the line; prints the offers sorted
    local command=$1
    shift
    COMP_WORDS=("$command" "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    "$(complete -p "$command" | sed 's/.*-F \([^ ]*\) .*/\1/')"
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}
expect() { # wanted, got
    [[ $1 == "$2" ]] || { echo "wanted [$1], got [$2]"; exit 1; }
}

expect "MENU.ANS PIC.avt art menu.v2.ans " "$(offers kelvoran '')"
expect "--screen " "$(offers kelvoran --sc)"
expect "--quiet " "$(offers kelvoran --q)"
expect "-t " "$(offers kelvoran -t)"
expect "art " "$(offers kelvoran -t '')"
expect "MENU.ANS " "$(offers kelvoran -s M)"
expect "--terminal=ansi --terminal=avatar --terminal=qodem " "$(offers kelvoran-view --term)"
expect "PIC.avt " "$(offers kelvoran-view P)"
echo "completion offers options, art files and folders"
