#!/usr/bin/env bash
# Runs fuzz targets of a `make fuzz` build side by side, each for SECONDS on a scratch copy of
# its seed corpus, at low priority, and keeps per target in OUT/<name>/: the libFuzzer log
# with its final statistics (fuzz.log), the wall and CPU time (time.log), the grown corpus
# and any crashing input (crash-*, leak-*, timeout-*).
#   scripts/fuzz_run.sh FUZZ_BUILD SECONDS OUT [NAME...]   (no NAME: every target)
set -euo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 FUZZ_BUILD SECONDS OUT [NAME...]" >&2
  exit 2
fi
build=$1 seconds=$2 out=$3
shift 3
repo=$(cd "$(dirname "$0")/.." && pwd)
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for corpus in "$repo"/fuzz/corpus/*/; do names+=("$(basename "$corpus")"); done
fi

for name in "${names[@]}"; do
  fuzzer=$build/fuzz/fuzz_$name
  [ -x "$fuzzer" ] || { echo "$fuzzer is not built (make fuzz)" >&2; exit 1; }
  run=$out/$name
  rm -rf "$run" && mkdir -p "$run"
  cp -r "$repo/fuzz/corpus/$name" "$run/corpus"
  cp "$fuzzer" "$run/"
  echo "fuzzing $name for ${seconds}s in $run"
  /usr/bin/time -v -o "$run/time.log" nice -n 10 "$run/fuzz_$name" "$run/corpus" \
    -max_total_time="$seconds" -timeout=25 -print_final_stats=1 -artifact_prefix="$run/" \
    >"$run/fuzz.log" 2>&1 &
done
status=0
wait || status=$?
for name in "${names[@]}"; do
  run=$out/$name
  if ls "$run"/crash-* "$run"/leak-* "$run"/timeout-* >/dev/null 2>&1; then
    echo "$name: FOUND $(ls "$run"/crash-* "$run"/leak-* "$run"/timeout-* 2>/dev/null | tr '\n' ' ')"
    status=1
  else
    echo "$name: $(grep -E '^(#[0-9]+\s+DONE|Done)' "$run/fuzz.log" | tail -1)"
  fi
done
exit $status
