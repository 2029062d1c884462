#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs what was installed.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/kelvoran"
test -f "$prefix/share/man/man1/kelvoran.1"
test -f "$prefix/share/bash-completion/completions/kelvoran"
test -f "$prefix/share/bash-completion/completions/kelvoran-view"
usage=$("$prefix/bin/kelvoran" --help 2>/dev/null)
grep -q "Syntax:   KELVORAN source\[.ans\] \[destination.avt\]" <<<"$usage"
# One version: the binary's and the manual page's.
version=$("$prefix/bin/kelvoran" --version)
grep -q "^\.TH KELVORAN 1 .*\"kelvoran ${version#kelvoran }\"" "$prefix/share/man/man1/kelvoran.1"
if command -v groff >/dev/null; then
  warnings=$(groff -ww -man -z "$prefix/share/man/man1/kelvoran.1" 2>&1)
  test -z "$warnings" || { echo "$warnings"; exit 1; }
fi
echo "installed binary and manual page work"
