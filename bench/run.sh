#!/usr/bin/env bash
# Runs every benchmark built in the given folder, then prints the figures and their goals as
# one table; fails when any benchmark fails or any goal does not hold.
set -uo pipefail

dir=${1:?usage: bench/run.sh BUILD/bench}
results=$(mktemp)
trap 'rm -f "$results"' EXIT
failed=()
for name in listing_bytes terminal_output load_lesson probar_times paso_times; do
  bench="$dir/$name"
  if [ ! -x "$bench" ]; then
    echo "$name: not built" >&2
    failed+=("$name")
    continue
  fi
  echo "== $name"
  out=$("$bench")
  status=$?
  printf '%s\n' "$out" | grep -v '^RESULT|'
  printf '%s\n' "$out" | grep '^RESULT|' >> "$results"
  [ "$status" -eq 0 ] || failed+=("$name")
done

echo
echo "Summary"
printf '  %-62s %12s  %-18s %s\n' "figure" "measured" "goal" ""
grep '^RESULT|' "$results" | while IFS='|' read -r _ what measured goal holds; do
  printf '  %-62s %12s  %-18s %s\n' "$what" "$measured" "$goal" "$holds"
done
if grep -q '^RESULT|.*|fails$' "$results" || [ ${#failed[@]} -gt 0 ]; then
  echo "Some goals do not hold${failed:+ (failing: ${failed[*]})}."
  exit 1
fi
echo "Every goal holds."
