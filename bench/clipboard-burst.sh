#!/usr/bin/env bash
# A burst of large copies over a full clipboard history, then a quit, on a private X11 desktop
# (Xvfb + openbox):
#   bench/clipboard-burst.sh <build folder> [copies, 40 by default] [openings, 8 by default]
# The history starts with 200 unpinned texts of 1,000,000 bytes (about 200 MB on disk). The panel
# (its chord) and the history window (Super+X) are opened `openings` times each by
# bench_window_map_latency (built with QUORVEL_BENCH=ON, or $QUORVEL_WINDOW_WATCHER), first on an
# idle Ombril, then while `copies` texts of 1,000,000 bytes are copied with xclip 0.5 s apart.
# Reported: each window's time to MapNotify and to its first painted pixels, idle and during the
# burst; how long after the last copy the file holds it; how many of the burst's copies the file
# holds; the peak resident memory (VmHWM); the stalls of the main thread the keyboard guard
# logged. A second burst ends with SIGTERM 0.3 s after its last copy: the quit's time, whether it
# "took too long", and how many of that burst's copies the file holds after it.
# With QUORVEL_BURST_PERF=<file>, perf samples the main thread during the first burst into it.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
build=$(realpath "$1")
copies=${2:-40}
openings=${3:-8}
ombril=$build/src/app/ombril
find_window_watcher
private_ombril_folders
history=$QUORVEL_BINDINGS_DIR/clipboard-history.json
cat >"$QUORVEL_BINDINGS_DIR/bindings.json" <<'JSON'
[{"directKey": "x", "globalTrigger": true, "id": "key-x", "kind": "builtInAction", "subtitle": "", "target": "openClipboardHistory", "title": "Clipboard", "trigger": ""}]
JSON

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$history" "$dir/texts" "$copies" <<'EOF'
import json, os, random, sys
history, texts, copies = sys.argv[1], sys.argv[2], int(sys.argv[3])
words = "history text of a long copied document with many plain words in it".split()
rng = random.Random(7)
base = " ".join(rng.choice(words) for _ in range(400000))
def text(label):
    start = random.Random(label).randrange(len(base) - 1000000)
    return (label + " " + base[start:])[:1000000]
with open(history, "w") as f:
    f.write("[")
    for i in range(200):
        if i:
            f.write(",")
        json.dump({"id": "%08X-0000-4000-8000-000000000000" % i, "kind": "text",
                   "content": text("history entry %d" % i), "preview": "history entry %d" % i,
                   "pinned": False, "createdAt": 700000000.0 + i}, f, separators=(",", ":"))
    f.write("]")
os.makedirs(texts)
for run in (1, 2):
    for n in range(1, copies + 1):
        with open(os.path.join(texts, "%d-%d" % (run, n)), "w") as f:
            f.write(text("burst copy %d of run %d," % (n, run)))
EOF
echo "history file: $(($(stat -c %s "$history") / 1000000)) MB"

# The watcher's "<map ms> <paint ms>" lines, as one line of figures.
report() {
  local lines values
  lines=$(cat)
  values=$(echo "$lines" | grep -v timeout || true)
  echo "$1: to MapNotify $(echo "$values" | awk '{print $1}' | summary | tr -d '\n');" \
    "to first painted pixels $(echo "$values" | awk '$2 != "-" {print $2}' | summary | tr -d '\n');" \
    "timeouts $(echo "$lines" | grep -c timeout || true)"
}
measure_windows() {
  "$watcher" ombril "$openings" open-keys Super_L+Alt_L+Shift_L+l close-keys Escape | report "$1, panel"
  "$watcher" ombril "$openings" open-keys Super_L+x close-keys Escape | report "$1, history window"
}
# Copies run $1's texts 0.5 s apart; the time of the last copy goes to $dir/last-copy.
burst() {
  for n in $(seq 1 "$copies"); do
    xclip -selection clipboard -i "$dir/texts/$1-$n"
    date +%s%N >"$dir/last-copy"
    sleep 0.5
  done
}
kept() { grep -o "burst copy [0-9]* of run $1," "$history" | sort -u | wc -l; }
newest_saved() { head -c 200 "$history" | grep -q "\"burst copy $copies of run $1,"; }

"$ombril" 2>"$dir/ombril.log" &
pid=$!
for _ in $(seq 1 12000); do [ -s "$dir/ready" ] && break; sleep 0.01; done
sleep 3
echo "resident memory after the start: $(awk '/VmRSS/ {print int($2 / 1024)}' /proc/$pid/status) MiB"
measure_windows "idle"

profiler=""
if [ -n "${QUORVEL_BURST_PERF:-}" ]; then
  perf record -q -F 499 -g -t "$pid" -o "$QUORVEL_BURST_PERF" 2>/dev/null &
  profiler=$!
fi
burst 1 &
copier=$!
sleep 1
measure_windows "during the burst"
wait "$copier"
[ -z "$profiler" ] || { kill -INT "$profiler"; wait "$profiler" || true; }
last=$(cat "$dir/last-copy")
# Caught up: the last copy is in the file, or (when it was not taken) no save has run for 5 s.
for _ in $(seq 1 60000); do
  newest_saved 1 && break
  if ! compgen -G "$history.tmp-*" >/dev/null \
    && [ "$(( $(date +%s) - $(stat -c %Y "$history") ))" -ge 5 ]; then break; fi
  sleep 0.005
done
saved_at=$(stat -c %.9Y "$history" | tr -d .)
echo "the file's last save after the burst ended $(( (saved_at - last) / 1000000 )) ms after the last copy;" \
  "it holds the last copy: $(newest_saved 1 && echo yes || echo no)"
echo "copies of the burst in the file: $(kept 1) of $copies"
echo "peak resident memory: $(awk '/VmHWM/ {print int($2 / 1024)}' /proc/$pid/status) MiB"

burst 2
sleep 0.3
started=$(date +%s%N)
kill -TERM "$pid"
code=0
wait "$pid" || code=$?
echo "quit 0.3 s after the last copy of a second burst: exit $code after $(( ($(date +%s%N) - started) / 1000000 )) ms;" \
  "copies of that burst in the file: $(kept 2) of $copies"
grep "took too long" "$dir/ombril.log" || true
echo "main thread stalls the keyboard guard logged: $(grep -c "not heard from" "$dir/ombril.log" || true)"
grep "not heard from" "$dir/ombril.log" | head -n 5 || true
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
