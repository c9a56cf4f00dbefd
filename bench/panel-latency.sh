#!/usr/bin/env bash
# How fast the launcher panel opens, on a private X11 desktop (Xvfb + openbox):
#   bench/panel-latency.sh <path to ombril> [openings]
# 1. Inside: from the X server's time stamp of the chord's key press (and from the moment the
#    process read it) to "panel.shown" in the event log, warm, over the openings.
# 2. Outside: bench_window_map_latency (in the build folder beside ombril, or
#    $QUORVEL_WINDOW_WATCHER) presses the chord through XTEST and times the panel's MapNotify and
#    first painted pixels; without it the bench says so and fails.
# 3. No key lost: a bound key pressed 10 ms after the chord must run its binding every time.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
ombril=$(realpath "$1")
openings=${2:-50}
find_window_watcher
private_ombril_folders
export QUORVEL_EVENT_LOG=$dir/events.log QUORVEL_OPEN_LOG=$dir/open.log
cat >"$QUORVEL_BINDINGS_DIR/bindings.json" <<'JSON'
[{"directKey": "u", "id": "site", "kind": "url", "subtitle": "", "target": "https://example.org/u", "title": "Site", "trigger": ""}]
JSON

count() { cat "$QUORVEL_EVENT_LOG" 2>/dev/null | grep -c "^$1 " || true; }
panel_visible() { xdotool search --onlyvisible --name '^Ombril$' >/dev/null 2>&1; }

xterm -T previous-work &
wait_for xdotool search --name '^previous-work$'
"$ombril" 2>"$dir/ombril.log" &
wait_for test -s "$dir/ready"
sleep 1

# Warm-up opening, then the measured ones.
for n in $(seq 0 "$openings"); do
  xdotool key --delay 0 super+alt+shift+l
  wait_for eval '[ "$(count panel.shown)" -gt '"$n"' ]'
  wait_for panel_visible
  xdotool key Escape
  wait_for eval '! panel_visible'
  sleep 0.1
done
paste -d' ' <(grep '^hotkey.serverTime ' "$QUORVEL_EVENT_LOG" | tail -n "$openings") \
            <(grep '^panel.shown ' "$QUORVEL_EVENT_LOG" | tail -n "$openings") \
  | awk '{printf "%.3f\n", ($4 - $2) / 1e6}' | summary | sed 's/^/key event (server time) to panel.shown: /'
paste -d' ' <(grep '^hotkey.received ' "$QUORVEL_EVENT_LOG" | tail -n "$openings") \
            <(grep '^panel.shown ' "$QUORVEL_EVENT_LOG" | tail -n "$openings") \
  | awk '{printf "%.3f\n", ($4 - $2) / 1e6}' | summary | sed 's/^/key read by ombril to panel.shown: /'

outside=$("$watcher" ombril "$openings" open-keys Super_L+Alt_L+Shift_L+l close-keys Escape | grep -v timeout || true)
[ -n "$outside" ] || { echo "outside: the panel never appeared to bench_window_map_latency" >&2; exit 1; }
echo "$outside" | awk '{print $1}' | summary | sed 's/^/outside, chord to MapNotify: /'
echo "$outside" | awk '$2 != "-" {print $2}' | summary | sed 's/^/outside, chord to first painted pixels: /'

ran=0
opened() { cat "$QUORVEL_OPEN_LOG" 2>/dev/null | grep -c 'example.org/u' || true; }
for _ in $(seq 1 "$openings"); do
  xdotool key --delay 0 super+alt+shift+l sleep 0.01 key u
  wait_for eval '[ "$(opened)" -gt '"$ran"' ]' && ran=$((ran + 1))
  wait_for eval '! panel_visible' || xdotool key Escape
  xdotool search --name '^previous-work$' windowactivate --sync >/dev/null 2>&1 || true
done
echo "bound key 10 ms after the chord: ran $ran of $openings"
