#!/usr/bin/env bash
# Resident memory of the clipboard history window's copies, on a private X11 desktop:
#   bench/clipboard-window-memory.sh <path to ombril> [copies]   (default: 5000)
# Opens the history window through a global key bound to it, makes the given number of distinct
# text copies with xclip while it shows (each waits until ombril has read it), closes it, and
# reports the resident memory before, with the window open, right after it closed and once a
# closed window has let its native window go (70 s later). OMBRIL_WRAPPER runs it under a tool
# (OMBRIL_WRAPPER="heaptrack -o /tmp/clip" for the allocations each copy leaves).
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
ombril=$(realpath "$1")
copies=${2:-5000}
private_ombril_folders
printf '[{"directKey": "a", "globalTrigger": true, "id": "key-a", "kind": "builtInAction", "subtitle": "", "target": "openClipboardHistory", "title": "Clipboard", "trigger": ""}]\n' \
  >"$QUORVEL_BINDINGS_DIR/bindings.json"

resident() { awk '/VmRSS/ {printf "%.1f MB", $2 / 1024}' /proc/"$1"/status; }
visible() { xdotool search --onlyvisible --pid "$1" --name . 2>/dev/null | while read -r w; do
  [ "$(xdotool getwindowpid "$w" 2>/dev/null)" = "$1" ] && echo "$w"; done | wc -l; }
copy_many() {
  local n
  for ((n = 1; n <= $1; n++)); do
    printf 'clipboard copy number %d with some words after it\n' "$n" \
      | timeout 5 xclip -quiet -loops 1 -selection clipboard >/dev/null 2>&1 || true
  done
}

trayer --edge top --align right >/dev/null 2>&1 &
${OMBRIL_WRAPPER:-} "$ombril" 2>"$dir/ombril.log" &
job=$!
# A start under a tool or a loaded machine takes longer than one wait.
for _ in $(seq 12); do wait_for test -s "$dir/ready" 2>/dev/null && break; done
pid=$(pgrep -n -x ombril -P "$job" || echo "$job")
# History filled first, so that the window's growth is the copies' alone.
copy_many 200
sleep 2
echo "ready, 200 entries: $(resident "$pid")"
shown=$(visible "$pid")
xdotool key --delay 0 super+a
wait_for eval '[ "$(visible "$pid")" -gt "$shown" ]'
sleep 1
echo "window open: $(resident "$pid")"
copy_many "$copies"
sleep 1
echo "after $copies copies, window open: $(resident "$pid")"
xdotool key --delay 0 Escape
wait_for eval '[ "$(visible "$pid")" -le "$shown" ]' || xdotool key --delay 0 super+a
wait_for eval '[ "$(visible "$pid")" -le "$shown" ]' || echo "window still open"
sleep 2
echo "closed: $(resident "$pid")"
sleep 70
echo "closed 70 s: $(resident "$pid")"
# A profiler writes its data once ombril has ended.
kill "$pid"
wait "$job"
