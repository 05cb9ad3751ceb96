#!/usr/bin/env bash
# Replays each course walk of tests/walks/ with the built player and writes its expected screens
# anew (tests/walks/WALK/screens), for the author of a lesson to review with `git diff`.
#
#   scripts/update-walks.sh [BIN_DIR] [WALK...]
#
# BIN_DIR holds the built tizamar (build/bin); without WALKs, every walk is replayed. A walk
# is a folder with the lesson it plays (`lesson`, a file of curso/), the keys typed (`keys`,
# as `tizamar --replay` reads them) and the screens the replay writes (`screens`); the
# replay runs in curso/, with the options `nc` (no opening, colour).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build/bin}" && pwd)
shift || true
walks=("$@")
if [ ${#walks[@]} -eq 0 ]; then
  for dir in "$root"/tests/walks/*/; do walks+=("$(basename "$dir")"); done
fi

failed=0
for walk in "${walks[@]}"; do
  dir=$root/tests/walks/$walk
  lesson=$(cat "$dir/lesson")
  status=0
  (cd "$root/curso" && "$bin/tizamar" --replay "$dir/keys" nc "$lesson") > "$dir/screens" || status=$?
  keys=$(grep -cv -e '^[[:space:]]*$' -e '^[[:space:]]*#' "$dir/keys" || true)
  taken=$(grep -c '^=== ' "$dir/screens" || true)
  if [ "$status" -ne 0 ]; then
    echo "$walk: the replay ended with status $status (3: the lesson waited for more keys)" >&2
    failed=1
  elif [ "$taken" -ne "$keys" ]; then
    echo "$walk: the lesson ended after $taken of its $keys keys" >&2
    failed=1
  fi
done
exit $failed
