#!/usr/bin/env bash
# The panel with many installed applications, on a private X11 desktop (Xvfb + openbox), the
# applications generated as .desktop files in a private XDG_DATA_DIRS:
#   bench/app-index-scale.sh <path to ombril> [entries...]     (default: 5000 50000)
# For each count: the panel's first opening after launch (chord's server time to "panel.shown"),
# the CPU the index build took and the resident memory after it; then, a minute later, an
# opening with the folders unchanged (no scan expected), and another a minute after an entry was
# added (a scan): CPU and resident memory after each.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
ombril=$(realpath "$1")
shift
if [ $# -gt 0 ]; then counts=("$@"); else counts=(5000 50000); fi
private_ombril_folders
export QUORVEL_EVENT_LOG=$dir/events.log

rss_mb() { awk '/VmRSS/ {printf "%d", $2 / 1024}' /proc/"$1"/status; }
# Waits until the process has spent no CPU for a second, then prints its CPU milliseconds so far.
settled_cpu_ms() {
  local last now
  last=$(cpu_ms "$1")
  while sleep 1; do
    now=$(cpu_ms "$1")
    [ "$now" -le $((last + 5)) ] && break
    last=$now
  done
  echo "$now"
}
panel_visible() { xdotool search --onlyvisible --name '^Ombril$' >/dev/null 2>&1; }
open_and_close_panel() {
  xdotool key --delay 0 super+alt+shift+l
  wait_for panel_visible
  sleep 0.3
  xdotool key Escape
  wait_for eval '! panel_visible'
}

for count in "${counts[@]}"; do
  share=$dir/share-$count
  mkdir -p "$share/applications"
  for n in $(seq 1 "$count"); do
    printf '[Desktop Entry]\nType=Application\nName=Generated Application %d\nExec=true %d\nIcon=application-x-executable\n' "$n" "$n" \
      >"$share/applications/generated-$n.desktop"
  done
  # Installed a while before: entries written in the last seconds count as still changing.
  sleep 3
  rm -f "$dir/ready" "$QUORVEL_EVENT_LOG"
  XDG_DATA_DIRS=$share "$ombril" 2>"$dir/ombril.log" &
  pid=$!
  wait_for test -s "$dir/ready"
  sleep 1
  before=$(cpu_ms "$pid")
  xdotool key --delay 0 super+alt+shift+l
  wait_for eval 'grep -q "^panel.shown " "$QUORVEL_EVENT_LOG"'
  first=$(paste -d' ' <(grep '^hotkey.serverTime ' "$QUORVEL_EVENT_LOG" | head -n 1) \
                      <(grep '^panel.shown ' "$QUORVEL_EVENT_LOG" | head -n 1) | awk '{printf "%.1f", ($4 - $2) / 1e6}')
  wait_for panel_visible
  xdotool key Escape
  after=$(settled_cpu_ms "$pid")
  echo "$count entries: first panel opening $first ms (key to panel.shown); index build $((after - before)) ms CPU; resident $(rss_mb "$pid") MB after it"
  sleep 61
  before=$(cpu_ms "$pid")
  open_and_close_panel
  after=$(settled_cpu_ms "$pid")
  echo "$count entries: a minute later, folders unchanged: $((after - before)) ms CPU; resident $(rss_mb "$pid") MB"
  printf '[Desktop Entry]\nType=Application\nName=Added Late\nExec=true\n' >"$share/applications/added-late.desktop"
  sleep 61
  before=$(cpu_ms "$pid")
  open_and_close_panel
  after=$(settled_cpu_ms "$pid")
  echo "$count entries: a minute after an entry was added: $((after - before)) ms CPU; resident $(rss_mb "$pid") MB"
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  rm -rf "$share"
done
