#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS seconds, all at once, each on its
# own corpus (seeded from the course and the tests), and fails when any of them finds
# something. Usage: scripts/fuzz.sh BUILD_DIR SECONDS
set -uo pipefail
shopt -s nullglob

build=$(cd "${1:?build folder}" && pwd)
seconds=${2:?seconds}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work="$build/fuzz-runs"
mkdir -p "$work"

# Seeds: the course's lessons (with a few keys after them: the key count in the last
# byte), the exercises, key sequences and text in both encodings, number and line input.
seed() {  # seed TARGET NAME: standard input becomes the seed's bytes
  mkdir -p "$work/seeds/$1"
  cat >"$work/seeds/$1/$2"
}
for lesson in "$source_dir"/curso/*.LEC "$source_dir"/fuzz/seeds/*.LEC; do
  { cat "$lesson"; printf '\x00\x03\x00\x0e\x02\x00\x05\x00\x01\x09'; } | seed lesson "$(basename "$lesson")"
done
n=0
for exercise in "$source_dir"/curso/practicas/*/EJERCICIO "$source_dir"/tests/practica/curso/practicas/*/EJERCICIO; do
  n=$((n + 1)); seed exercise "$n" <"$exercise"
done
printf '\x03\x00\x1b[A\x03\x00\x1bOB\x06\x00\x1b[5;5~\x02\x30\xc3\xb1\x01\x00\x1b\x05\x00\x1b[[A' | seed key_decoder sequences
printf '\x01\x00a\x02\x00\xc3\xa9\x04\x00\x1b[1;' | seed key_decoder split
printf '\x0b\x00\x1b[?62;4;22c\x07\x00\x1b_Gi=31\x05\x50;OK\x1b\\' | seed key_decoder replies
for lesson in "$source_dir"/curso/TIZAMAR.LEC "$source_dir"/curso/fuentes/*.c; do
  [ -f "$lesson" ] && seed text "$(basename "$lesson")" <"$lesson"
done
printf 'Canción ñandú ═══ ╔╗ € ☺\x01\x7f' | seed text utf8
# The diagnostics' seeds: a learner's file, a NUL, then what gcc wrote (the tests' captures).
for output in "$source_dir"/tests/practica/gcc/*.stderr; do
  { printf '#include <stdio.h>\nint main(void) {\n\tint n;\n\tscanf("%%d", n);\n\tprintf("\xc3\xb1\\n")\n\treturn 0;\n}\n\x00'
    cat "$output"; } | seed diagnostics "$(basename "$output")"
done
printf '\x00  -12 abc\n+7\n99999999999999999999\n\t\n 3x\n' | seed readers numbers
printf '\x01una línea\r\n\x00nul\n%0200d\n' 5 | seed readers lines
printf '\x02corta\n%0300d\nñ\xc3\n' 7 | seed readers text

status=0
pids=()
for target in lesson key_decoder text readers exercise diagnostics; do
  corpus="$work/corpus/$target"
  mkdir -p "$corpus" "$work/findings/$target"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/bin/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/findings/$target/" "$corpus" "$work/seeds/$target" \
    >"$work/$target.log" 2>&1 &
  pids+=("$!:$target")
done
for entry in "${pids[@]}"; do
  pid=${entry%%:*}
  target=${entry#*:}
  if wait "$pid"; then
    stats=$(grep -E '^#[0-9]+.*DONE' "$work/$target.log" | tail -1)
    echo "fuzz $target: sin hallazgos ($stats)"
  else
    echo "fuzz $target: HALLAZGO; registro en $work/$target.log, entrada en $work/findings/$target/" >&2
    tail -40 "$work/$target.log" >&2
    status=1
  fi
done
exit $status
