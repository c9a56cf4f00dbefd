#!/usr/bin/env bash
# The first Markdown window after launch, on a private X11 desktop:
#   bench/markdown-first-window.sh <path to ombril> [runs]
# Each run starts ombril afresh, waits until it is ready and its keys are grabbed, presses the
# editor's key (Super+M) and reports the time until the window is mapped and, where the editor
# writes it to the event log, until its preview shows its first page (from the key press as the
# tray read it). Also the tray's resident memory just before the key.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
ombril=$(realpath "$1")
runs=${2:-5}
private_ombril_folders
export QUORVEL_EVENT_LOG=$dir/events
cat >"$QUORVEL_BINDINGS_DIR/bindings.json" <<'JSON'
[{"directKey": "m", "globalTrigger": true, "id": "key-m", "kind": "builtInAction", "subtitle": "",
  "target": "openMarkdown", "title": "Markdown", "trigger": ""}]
JSON
event() { awk -v name="$1" '$1 == name {print $2; exit}' "$QUORVEL_EVENT_LOG" 2>/dev/null; }
mapped=()
painted=()
for _ in $(seq "$runs"); do
  rm -f "$dir/ready" "$QUORVEL_EVENT_LOG"
  "$ombril" 2>/dev/null &
  pid=$!
  wait_for test -s "$dir/ready"
  wait_for grep -q hotkeys.registered "$QUORVEL_EVENT_LOG"
  sleep 1
  rss=$(awk '/VmRSS/ {print $2}' /proc/"$pid"/status)
  before=$(date +%s%N)
  xdotool key super+m
  for _ in $(seq 2000); do
    xdotool search --onlyvisible --name '^Untitled$' >/dev/null 2>&1 && break
    sleep 0.002
  done
  shown=$(date +%s%N)
  mapped+=("$(( (shown - before) / 1000 ))")
  for _ in $(seq 500); do [ -n "$(event markdown.previewShown)" ] && break; sleep 0.01; done
  if [ -n "$(event markdown.previewShown)" ]; then
    painted+=("$(( ($(event markdown.previewShown) - $(event hotkey.received)) / 1000 ))")
  fi
  echo "tray resident before the key: ${rss} kB"
  kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
  sleep 0.5
done
printf '%s\n' "${mapped[@]}" | awk '{print $1 / 1000}' | summary | sed 's/^/key to window mapped: /'
if [ ${#painted[@]} -gt 0 ]; then
  printf '%s\n' "${painted[@]}" | awk '{print $1 / 1000}' | summary | sed 's/^/key to first page shown: /'
fi
