#!/usr/bin/env bash
# Resident memory after every window was used once, on a private X11 desktop (Xvfb + openbox +
# trayer):
#   bench/windows-memory.sh <path to ombril> [minutes after]   (default: 3)
# Opens each window through a global key bound to it (the panel through its chord), closes it by
# the same key (Escape when it stays), then reports the resident memory and threads right after
# and the given minutes later.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
ombril=$(realpath "$1")
minutes=${2:-3}
private_ombril_folders
windows=(openClipboardHistory openCalendar openMarkdown openCalculator openSettings openAnnotationLibrary
  openTranslator openExpiryDashboard)
# Openbox binds Super+D and Super+E itself.
keys=(a b c j k n o p)
{
  printf '['
  for n in "${!windows[@]}"; do
    [ "$n" -gt 0 ] && printf ','
    printf '{"directKey": "%s", "globalTrigger": true, "id": "key-%s", "kind": "builtInAction", "subtitle": "", "target": "%s", "title": "%s", "trigger": ""}' \
      "${keys[$n]}" "${keys[$n]}" "${windows[$n]}" "${windows[$n]}"
  done
  printf ']\n'
} >"$QUORVEL_BINDINGS_DIR/bindings.json"

state() { echo "resident $(awk '/VmRSS/ {printf "%d", $2 / 1024}' /proc/"$1"/status) MB, $(ls /proc/"$1"/task | wc -l) threads"; }
# The windows of ombril and of the processes it started (the Markdown editor). A search by process
# also finds the tray's panel, which holds ombril's icon: only windows of the process itself count.
visible() {
  local p w
  for p in "$1" $(pgrep -P "$1"); do
    for w in $(xdotool search --onlyvisible --pid "$p" --name . 2>/dev/null); do
      if [ "$(xdotool getwindowpid "$w" 2>/dev/null)" = "$p" ]; then echo "$w"; fi
    done
  done | wc -l
}

trayer --edge top --align right >/dev/null 2>&1 &
"$ombril" 2>"$dir/ombril.log" &
pid=$!
wait_for test -s "$dir/ready"
sleep 2
echo "ready: $(state "$pid")"
open_and_close() {
  local name=$1 keys=$2 shown
  shown=$(visible "$pid")
  xdotool key --delay 0 "$keys"
  if ! wait_for eval '[ "$(visible "$pid")" -gt "$shown" ]' 2>/dev/null; then
    echo "  $name: no window appeared"
    return
  fi
  sleep 1
  xdotool key --delay 0 "$keys"
  wait_for eval '[ "$(visible "$pid")" -le "$shown" ]' 2>/dev/null || xdotool key Escape
  # A window its key brings forward instead (the editor) closes as the window manager closes it.
  wait_for eval '[ "$(visible "$pid")" -le "$shown" ]' 2>/dev/null || xdotool key alt+F4
  wait_for eval '[ "$(visible "$pid")" -le "$shown" ]' 2>/dev/null || echo "  $name: still open"
  sleep 0.5
}
open_and_close panel super+alt+shift+l
for n in "${!windows[@]}"; do
  open_and_close "${windows[$n]}" "super+${keys[$n]}"
done
echo "every window used once: $(state "$pid")"
sleep $((minutes * 60))
echo "$minutes minutes later: $(state "$pid")"
