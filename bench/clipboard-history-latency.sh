#!/usr/bin/env bash
# How fast the clipboard history window appears, on a private X11 desktop (Xvfb + openbox):
#   bench/clipboard-history-latency.sh <build folder> [openings]
# Super+X sent through XTEST to the MapNotify of the history window and to its first painted
# pixels, seen by an outside XCB watcher (bench_window_map_latency); the first opening (which
# builds the window) apart from the rest. Beside it, when installed, `copyq toggle` measured by
# the same watcher, CopyQ running with its tray icon as on a desktop (a tray of trayer), so that
# toggling hides and shows its window instead of minimising it.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
build=$(realpath "$1")
openings=${2:-30}
ombril=$build/src/app/ombril
watcher=$build/bench/bench_window_map_latency
private_ombril_folders
cat >"$QUORVEL_BINDINGS_DIR/bindings.json" <<'JSON'
[{"directKey": "x", "globalTrigger": true, "id": "key-x", "kind": "builtInAction", "subtitle": "", "target": "openClipboardHistory", "title": "Clipboard", "trigger": ""}]
JSON

wait_for() { for _ in $(seq 1 1000); do "$@" && return 0; sleep 0.005; done; echo "timed out: $*" >&2; return 1; }
# The watcher's "<map ms> <paint ms>" lines: the first opening, then the others.
report() {
  local name=$1 values column
  values=$(grep -v timeout || true)
  for column in 1 2; do
    echo "$name $([ "$column" = 1 ] && echo 'to MapNotify' || echo 'to first painted pixels'): first $(echo "$values" | head -n 1 | awk -v c="$column" '{print $c}') ms; then $(echo "$values" | tail -n +2 | awk -v c="$column" '$c != "-" {print $c}' | sort -g | awk '{v[NR] = $1} END {printf "median %.1f ms, max %.1f ms (n=%d)", v[int((NR + 1) / 2)], v[NR], NR}')"
  done
}

trayer --edge top --align right >/dev/null 2>&1 &
xterm -T previous-work &
wait_for xdotool search --name '^previous-work$'
"$ombril" 2>"$dir/ombril.log" &
wait_for test -s "$dir/ready"
sleep 1
for n in $(seq 1 20); do printf 'history item %d\n' "$n" | xclip -selection clipboard; sleep 0.6; done
"$watcher" ombril $((openings + 1)) open-keys Super_L+x close-keys Escape | report "ombril, Super+X"

if command -v copyq >/dev/null; then
  copyq >/dev/null 2>&1 &
  wait_for eval 'copyq eval 1 >/dev/null 2>&1'
  sleep 1
  "$watcher" copyq $((openings + 1)) open-run "copyq toggle" close-run "copyq toggle" | report "copyq toggle"
  copyq exit >/dev/null 2>&1 || true
fi
