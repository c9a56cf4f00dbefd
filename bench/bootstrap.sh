#!/usr/bin/env bash
# Wall time of the whole bootstrap check process over a 500-binding file:
#   bench/bootstrap.sh <path to ombril> [runs]
set -euo pipefail
ombril=$1
runs=${2:-50}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
python3 - "$dir/bindings.json" <<'PY'
import json, sys
bindings = [{"id": f"folder-{i}", "title": f"Project folder {i}", "subtitle": f"~/work/{i}",
             "trigger": f"project folder {i}", "kind": "folder", "target": f"~/work/{i}"} for i in range(500)]
json.dump(bindings, open(sys.argv[1], "w"), indent=2)
PY
QUORVEL_QUIT_AFTER_BOOTSTRAP=1 QUORVEL_BINDINGS_DIR=$dir "$ombril"   # settles the file (backfills)
best=999999; total=0
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  QUORVEL_QUIT_AFTER_BOOTSTRAP=1 QUORVEL_BINDINGS_DIR=$dir "$ombril"
  elapsed=$(( ($(date +%s%N) - start) / 1000 ))
  total=$(( total + elapsed )); [ "$elapsed" -lt "$best" ] && best=$elapsed
done
echo "bootstrap check, 500 bindings: mean $(( total / runs )) us, best $best us over $runs runs"
