#!/usr/bin/env bash
# Which file writes (fsync, fdatasync, rename) ombril makes on its main thread while a user opens
# its windows, on a private X11 desktop (Xvfb + openbox), traced with strace:
#   bench/main-thread-writes.sh <ombril executable>
# Starts ombril twice over the same folders (the second start finds the first one's settings),
# and each time opens the panel, Settings (every page by Ctrl+digit, then a move of the window),
# the clipboard history, the calendar, the calculator, the expiry list and the annotation library
# by their global keys, then quits with SIGTERM. Prints, per step, the calls and their time on the
# main thread and on the other threads.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
ombril=$(realpath "$1")
private_ombril_folders
cat >"$QUORVEL_BINDINGS_DIR/bindings.json" <<'JSON'
[{"directKey": "s", "globalTrigger": true, "id": "key-s", "kind": "builtInAction", "subtitle": "", "target": "openSettings", "title": "Settings", "trigger": ""},
 {"directKey": "x", "globalTrigger": true, "id": "key-x", "kind": "builtInAction", "subtitle": "", "target": "openClipboardHistory", "title": "Clipboard", "trigger": ""},
 {"directKey": "c", "globalTrigger": true, "id": "key-c", "kind": "builtInAction", "subtitle": "", "target": "openCalendar", "title": "Calendar", "trigger": ""},
 {"directKey": "k", "globalTrigger": true, "id": "key-k", "kind": "builtInAction", "subtitle": "", "target": "openCalculator", "title": "Calculator", "trigger": ""},
 {"directKey": "y", "globalTrigger": true, "id": "key-y", "kind": "builtInAction", "subtitle": "", "target": "openExpiryDashboard", "title": "Expiries", "trigger": ""},
 {"directKey": "l", "globalTrigger": true, "id": "key-l", "kind": "builtInAction", "subtitle": "", "target": "openAnnotationLibrary", "title": "Library", "trigger": ""}]
JSON

marks=$dir/marks
mark() { echo "$(date +%s.%N) $1" >>"$marks"; }
# A window of ombril's with this title is shown, or no longer.
shown() { xdotool search --onlyvisible --pid "$pid" --name "$1" >/dev/null 2>&1; }
# As the user closes a window: Alt+F4 on it, which openbox turns into a close request.
close() {
  local window
  window=$(xdotool search --onlyvisible --pid "$pid" --name "$1" | head -n 1) || return 0
  xdotool windowactivate --sync "$window" key alt+F4 || true
}
open_and_close() {
  local step=$1 keys=$2 title=$3
  mark "$step"
  xdotool key --delay 0 "$keys"
  wait_for shown "$title" || echo "$step: no window titled $title" >&2
  sleep 0.5
  xdotool key Escape
  sleep 0.5
  shown "$title" && close "$title"
  sleep 0.5
}

xterm -T previous-work &
wait_for xdotool search --name '^previous-work$'
mains=()
for round in 1 2; do
  rm -f "$dir/ready"
  mark "start-up $round"
  strace -f -tt -T -e trace=fsync,fdatasync,rename,renameat,renameat2 -o "$dir/trace.$round" "$ombril" 2>>"$dir/ombril.log" &
  tracer=$!
  wait_for test -s "$dir/ready"
  pid=$(pgrep -P "$tracer" -x ombril)
  mains+=("$dir/trace.$round" "$pid")
  sleep 2
  open_and_close "panel $round" super+alt+shift+l '^Ombril$'
  mark "Settings $round"
  xdotool key --delay 0 super+s
  wait_for shown 'Ombril Settings' || echo "Settings $round: no window" >&2
  sleep 1
  mark "Settings pages $round"
  for digit in 2 3 4 5 6 7 1; do xdotool key "ctrl+$digit"; sleep 0.3; done
  mark "Settings moved $round"
  xdotool search --onlyvisible --pid "$pid" --name 'Ombril Settings' windowmove $((60 + round * 20)) 40 || true
  sleep 1
  mark "Settings closed $round"
  close 'Ombril Settings'
  sleep 1
  open_and_close "clipboard history $round" super+x '^Clipboard History$'
  open_and_close "calendar $round" super+c '^Calendar$'
  open_and_close "calculator $round" super+k '^Calculator$'
  open_and_close "expiry list $round" super+y '^Expiry'
  open_and_close "annotation library $round" super+l '^Annotation Library'
  mark "quit $round"
  kill -TERM "$pid"
  wait "$tracer" 2>/dev/null || true
done
mark "end"

# "<pid> HH:MM:SS.micro call(...) = r <seconds>" lines, attributed to the step whose mark came last.
python3 - "$marks" "${mains[@]}" <<'PY'
import re, sys, datetime
marks = sys.argv[1]
runs = list(zip(sys.argv[2::2], sys.argv[3::2]))
steps = []
for line in open(marks):
    stamp, name = line.rstrip("\n").split(" ", 1)
    steps.append((float(stamp), name))
day = datetime.datetime.now().date()
rows = {name: {} for _, name in steps}
# A call another thread interrupted ends on a "<... call resumed>" line of its own.
pattern = re.compile(r"^(\d+)\s+(\d\d):(\d\d):(\d\d\.\d+) (?:(\w+)\(|<\.\.\. (\w+) resumed>).*<([\d.]+)>$")
lines = [(line, main) for trace, main in runs for line in open(trace)]
for line, main in lines:
    m = pattern.match(line.strip())
    if not m:
        continue
    tid, h, mi, s, call, resumed, took = m.groups()
    call = call or resumed
    at = datetime.datetime.combine(day, datetime.time(int(h), int(mi))).timestamp() + float(s)
    step = "before"
    for stamp, name in steps:
        if stamp <= at:
            step = name
    where = "main" if tid == main else "other"
    key = (where, "rename" if call.startswith("rename") else call)
    count, total = rows.setdefault(step, {}).get(key, (0, 0.0))
    rows[step][key] = (count + 1, total + float(took))
for step in ["before"] + [name for _, name in steps]:
    cells = rows.get(step) or {}
    text = ", ".join(f"{where} {call} x{count} {total * 1000:.1f} ms"
                     for (where, call), (count, total) in sorted(cells.items()))
    print(f"{step}: {text or 'none'}")
PY
