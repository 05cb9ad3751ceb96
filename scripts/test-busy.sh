#!/usr/bin/env bash
# Runs `make test` RUNS times in a row (default 3) with every processor kept busy by
# other work: a shell loop for each one, at the tests' own priority unless BUSY_NICE
# says otherwise (19 for the least), so that the tests share every core with it. A test
# that leans on an idle machine fails here. The loops stop however the script ends, and
# end by themselves should the script be killed outright. The time of each run is printed.
# Usage: scripts/test-busy.sh [make's arguments, e.g. JOBS=4]
set -euo pipefail

cd "$(dirname "$0")/.."
runs=${RUNS:-3}
niceness=${BUSY_NICE:-0}
cores=$(nproc)

# Any missing package is installed before the loops start.
make -s deps

hogs=()
stop_hogs() {
  if [ ${#hogs[@]} -gt 0 ]; then
    kill "${hogs[@]}" 2>/dev/null || true
    wait "${hogs[@]}" 2>/dev/null || true
  fi
  hogs=()
}
trap stop_hogs EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# Each loop counts in the shell and looks every few thousand rounds whether this script
# is still there.
for ((i = 0; i < cores; i++)); do
  nice -n "$niceness" sh -c 'while kill -0 "$1" 2>/dev/null; do i=0; while [ $i -lt 5000 ]; do i=$((i + 1)); done; done' \
    hog "$$" </dev/null >/dev/null 2>&1 &
  hogs+=($!)
done
echo "test-busy: $cores busy loops at nice $niceness; make test $runs times"

for ((run = 1; run <= runs; run++)); do
  started=$(date +%s)
  if ! make test "$@"; then
    echo "test-busy: run $run of $runs failed after $(($(date +%s) - started)) s" >&2
    exit 1
  fi
  echo "test-busy: run $run of $runs passed in $(($(date +%s) - started)) s"
done
