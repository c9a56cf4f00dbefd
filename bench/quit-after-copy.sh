#!/usr/bin/env bash
# Quits right after a copy while the clipboard history is being saved, on a private X11 desktop
# (Xvfb + openbox):
#   bench/quit-after-copy.sh <path to ombril> [runs, 6 by default] [pinned entries, 1000 by default]
# The history starts with that many pinned text entries of 50 kB each (1,000: 50 MB). Each run
# starts Ombril, copies a new text with xclip, waits until the save's temporary file appears and
# sends SIGTERM 0-400 ms later. One line per run: the delay, the time to the end of the process,
# the exit code, whether the copy is in the file afterwards and whether the file still parses;
# a lost copy says whether the quit's 3.0 s fallback had fired (the quit took 3 s or more), and
# a run the exit deadline cut short gives its line. A summary line counts them.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
ombril=$(realpath -e "$1")
runs=${2:-6}
entries=${3:-1000}
private_ombril_folders
history=$QUORVEL_BINDINGS_DIR/clipboard-history.json

python3 - "$dir/history.json" "$entries" <<'EOF'
import json, sys
path, count = sys.argv[1], int(sys.argv[2])
line = "pinned text of a large history, " * 4
entries = [{"id": "%08X-0000-4000-8000-000000000000" % i, "kind": "text",
            "content": ("%d " % i + line * 400)[:50000], "preview": "entry %d" % i,
            "pinned": True, "createdAt": 700000000.0 + i} for i in range(count)]
with open(path, "w") as f:
    json.dump(entries, f, separators=(",", ":"))
EOF

lost=0 fallback_losses=0 too_long=0 broken=0
for run in $(seq 1 "$runs"); do
  cp "$dir/history.json" "$history"
  rm -f "$dir/ready"
  "$ombril" 2>"$dir/ombril.log" &
  pid=$!
  for _ in $(seq 1 12000); do [ -s "$dir/ready" ] && break; sleep 0.01; done
  copied="copied before the quit, run $run, $RANDOM"
  printf '%s' "$copied" | xclip -selection clipboard -i
  for _ in $(seq 1 6000); do compgen -G "$history.tmp-*" >/dev/null && break; sleep 0.005; done
  delay=$((RANDOM % 401))
  sleep "$(printf '0.%03d' "$delay")"
  started=$(date +%s%N)
  kill -TERM "$pid"
  code=0
  wait "$pid" || code=$?
  elapsed=$(( ($(date +%s%N) - started) / 1000000 ))
  kept=no; grep -qF "$copied" "$history" && kept=yes
  parses=yes; python3 -c 'import json, sys; json.load(open(sys.argv[1]))' "$history" 2>/dev/null || parses=no
  note=""
  if [ "$kept" = no ]; then
    lost=$((lost + 1))
    if [ "$elapsed" -ge 3000 ]; then fallback_losses=$((fallback_losses + 1)); note=", lost after the 3.0 s fallback"
    else note=", lost before the fallback"; fi
  fi
  if grep -q "took too long" "$dir/ombril.log"; then
    too_long=$((too_long + 1)); note="$note, $(grep "took too long" "$dir/ombril.log" | head -n 1)"
  fi
  [ "$parses" = yes ] || broken=$((broken + 1))
  echo "run $run: SIGTERM $delay ms after the temporary file, exit $code after $elapsed ms, copy kept: $kept, file parses: $parses$note"
done
echo "$runs runs: $lost copies lost ($fallback_losses after the 3.0 s fallback), $too_long took too long, $broken files unreadable; load average $(cut -d' ' -f1-3 /proc/loadavg)"
