#!/usr/bin/env bash
# Runs what `make test` runs, from nothing, in a fresh clone of the last commit, and prints
# the processor time (user + system, of every process each part starts) and the wall time
# of each part: the plain build and its tests, the exercise checks, the sanitizer build and
# its tests, the package and the fuzzing. The first four parts are the figure of the test
# suite itself; the exercise checks, the package and the fuzzing are counted apart.
# Usage: scripts/test-cpu.sh [FOLDER]   (FOLDER, made empty, takes the clone; default a
# temporary folder, removed at the end). JOBS=N sets the parallel jobs, as for make.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
if [ $# -ge 1 ]; then
  work=$1
  rm -rf "$work"
  keep=1
else
  work=$(mktemp -d)
  keep=0
fi
cleanup() {
  if [ "$keep" -eq 0 ]; then rm -rf "$work"; fi
}
trap cleanup EXIT

git clone -q "$source_dir" "$work"
cd "$work"
results=$work/test-cpu.txt
echo "test-cpu: $(git log -1 --format='%h %s') in $work, $jobs jobs"
if [ -n "$(git -C "$source_dir" status --porcelain --untracked-files=no)" ]; then
  echo "test-cpu: uncommitted changes in $source_dir are not measured" >&2
fi
make -s deps

# part LABEL COMMAND...: runs one part, its output in LABEL.log; a part that fails is
# reported, and the parts after it still run and are counted.
failed=()
part() {
  local label=$1
  shift
  if ! "$source_dir/scripts/cpu-time.py" "$results" "$label" "$@" >"$work/$label.log" 2>&1; then
    echo "test-cpu: $label failed; its output is in $work/$label.log" >&2
    failed+=("$label")
    keep=1
  fi
}
part plain-build make -s build JOBS="$jobs"
part plain-tests ctest --test-dir build --output-on-failure -j "$jobs" -LE exercises
part exercise-checks ctest --test-dir build --output-on-failure -j "$jobs" -L exercises
part asan-build make -s asan-build JOBS="$jobs"
part asan-tests make -s asan-test JOBS="$jobs"
part package make -s package-test JOBS="$jobs"
part fuzz make -s fuzz-test JOBS="$jobs"

awk '
  { cpu[$1] = $2; wall[$1] = $3; order[NR] = $1 }
  END {
    printf "%-16s %9s %9s\n", "part", "CPU s", "wall s"
    for (i = 1; i <= NR; i++) {
      p = order[i]
      printf "%-16s %9.1f %9.1f\n", p, cpu[p], wall[p]
      all_cpu += cpu[p]; all_wall += wall[p]
      if (p ~ /^(plain|asan)-/) { suite_cpu += cpu[p]; suite_wall += wall[p] }
    }
    printf "%-16s %9.1f %9.1f   (plain and sanitizer builds and tests)\n", "test suite", suite_cpu, suite_wall
    printf "%-16s %9.1f %9.1f   (all of make test)\n", "all", all_cpu, all_wall
  }' "$results"
if [ ${#failed[@]} -gt 0 ]; then
  echo "test-cpu: failed: ${failed[*]}" >&2
  exit 1
fi
