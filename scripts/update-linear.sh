#!/usr/bin/env bash
# Plays each linear session of tests/linear/ with the built player and writes its expected
# transcript anew (tests/linear/SESSION/transcript), for review with `git diff`.
#
#   scripts/update-linear.sh [BIN_DIR] [SESSION...]
#
# A session is a folder with the lesson it plays (`lesson`, a file of curso/) and the lines
# typed (`typed`); the player runs in curso/ as `tizamar --linear n LESSON`, silent, with a
# workspace of its own, the typed lines on standard input and the transcript on standard output.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build/bin}" && pwd)
shift || true
sessions=("$@")
if [ ${#sessions[@]} -eq 0 ]; then
  for dir in "$root"/tests/linear/*/; do sessions+=("$(basename "$dir")"); done
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for session in "${sessions[@]}"; do
  dir=$root/tests/linear/$session
  rm -rf "$work/home" && mkdir -p "$work/home"
  (cd "$root/curso" && env HOME="$work/home" TIZAMAR_WORKSPACE="$work/home/tizamar" TIZAMAR_SILENT=1 \
     LC_ALL=C.UTF-8 PATH="$bin:/usr/bin:/bin" "$bin/tizamar" --linear n "$(cat "$dir/lesson")" \
     < "$dir/typed" > "$dir/transcript") || echo "$session: the player ended with status $?" >&2
done
