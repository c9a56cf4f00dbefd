#!/usr/bin/env bash
# The Markdown window after launch, on a private X11 desktop:
#   bench/markdown-first-window.sh <path to ombril> [runs]
# Each run starts ombril afresh, waits until it is ready and its keys are grabbed, and has
# bench_window_map_latency (in the build folder beside ombril, or $QUORVEL_WINDOW_WATCHER) press
# the editor's key (Super+M) twice: the first window, then, once it was closed (Alt+F4), its
# reopening. Both figures of a window start at the X server's time stamp of its key press (the
# event log's hotkey.serverTime): to the window's MapNotify, seen from outside, and to the first
# page its preview shows (markdown.previewShown, written by the editor). Also the tray's resident
# memory just before the first key.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
ombril=$(realpath "$1")
runs=${2:-5}
find_window_watcher
private_ombril_folders
export QUORVEL_EVENT_LOG=$dir/events
# Open long enough for the first page; a page later than this is reported missing.
export QUORVEL_WATCH_OPEN_MS=${QUORVEL_WATCH_OPEN_MS:-15000}
cat >"$QUORVEL_BINDINGS_DIR/bindings.json" <<'JSON'
[{"directKey": "m", "globalTrigger": true, "id": "key-m", "kind": "builtInAction", "subtitle": "",
  "target": "openMarkdown", "title": "Markdown", "trigger": ""}]
JSON
events() { awk -v name="$1" '$1 == name {print $2}' "$QUORVEL_EVENT_LOG" 2>/dev/null; }
: >"$dir/first"
: >"$dir/reopened"
for _ in $(seq "$runs"); do
  rm -f "$dir/ready" "$QUORVEL_EVENT_LOG"
  "$ombril" 2>/dev/null &
  pid=$!
  wait_for test -s "$dir/ready"
  wait_for grep -q hotkeys.registered "$QUORVEL_EVENT_LOG"
  sleep 1
  echo "tray resident before the key: $(awk '/VmRSS/ {print $2}' /proc/"$pid"/status) kB"
  "$watcher" ombril-markdown 2 open-keys Super_L+m close-keys Alt_L+F4 >"$dir/rounds"
  # Round n: its key's server time (ms), its MapNotify and first page (monotonic ns): the first
  # page shown after the key and before the next one.
  paste -d' ' <(events hotkey.serverTime) <(awk '{print ($1 == "timeout") ? "-" : $3}' "$dir/rounds") \
    | awk -v pages="$(events markdown.previewShown | tr '\n' ' ')" '
        BEGIN { n = split(pages, page, " ") }
        { key[NR] = $1; mapped[NR] = $2 }
        END {
          for (r = 1; r <= NR; ++r) {
            shown = "-"
            for (p = 1; p <= n; ++p)
              if (page[p] >= key[r] && (r == NR || page[p] < key[r + 1])) { shown = sprintf("%.2f", (page[p] - key[r]) / 1e6); break }
            printf "%s %s\n", (mapped[r] == "-") ? "-" : sprintf("%.2f", (mapped[r] - key[r]) / 1e6), shown
          }
        }' >"$dir/run"
  sed -n 1p "$dir/run" >>"$dir/first"
  sed -n 2p "$dir/run" >>"$dir/reopened"
  kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
  sleep 0.5
done
for window in first reopened; do
  missing=$(awk '$1 == "-" || $2 == "-"' "$dir/$window" | wc -l)
  awk '$1 != "-" {print $1}' "$dir/$window" | summary | sed "s/^/$window window, key to window mapped: /"
  awk '$2 != "-" {print $2}' "$dir/$window" | summary | sed "s/^/$window window, key to first page shown: /"
  [ "$missing" -eq 0 ] || echo "$window window: $missing of $runs runs without a mapping or a first page"
done
