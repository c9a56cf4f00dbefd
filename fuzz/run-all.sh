#!/usr/bin/env bash
# Runs every fuzz target in a folder within one fixed time budget: two targets at a time, each
# given budget*2/N seconds, so the wall time stays the budget while each target runs twice as
# long as it would one after another. run-all.sh <folder> <total seconds>
set -euo pipefail
folder=$1
budget=$2
here=$(cd "$(dirname "$0")" && pwd)
targets=()
for target in "$folder"/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] && targets+=("$target")
done
[ ${#targets[@]} -gt 0 ] || exit 0
seconds=$(( budget * 2 / ${#targets[@]} ))
[ "$seconds" -ge 1 ] || seconds=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One target in its own corpus copy; its log and exit status land in $work/<name>.*.
fuzz_one() {
  local target=$1 name corpus seeds
  name=$(basename "$target")
  corpus="$work/$name.corpus"
  mkdir "$corpus"
  seeds="$here/corpus/${name#fuzz_}"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  local status=0
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -print_final_stats=0 \
    "$corpus" >"$work/$name.log" 2>&1 || status=$?
  echo "$status" >"$work/$name.status"
}

# Each report after its run, never interleaved: the whole tail of a failing target, or its last line.
report() {
  local name
  name=$(basename "$1")
  echo "-- $name"
  if [ "$(cat "$work/$name.status")" != 0 ]; then
    tail -n 60 "$work/$name.log"
    return 1
  fi
  grep -E '^Done|^#[0-9]+.*DONE' "$work/$name.log" | tail -n 1 || true
}

status=0
for (( i = 0; i < ${#targets[@]}; i += 2 )); do
  pair=("${targets[@]:i:2}")
  pids=()
  for target in "${pair[@]}"; do
    fuzz_one "$target" &
    pids+=($!)
  done
  wait "${pids[@]}" || true
  for target in "${pair[@]}"; do
    report "$target" || status=1
  done
done
exit $status
