#!/usr/bin/env bash
# From the capture chord to the first full-screen overlay window mapped, on a private X11
# desktop (Xvfb + openbox), timed from outside with ../shared/tools/keymap.c (or
# $QUORVEL_KEYMAP_SOURCE), which presses the chord through XTEST and waits for MapNotify:
#   bench/capture-overlay-latency.sh <path to ombril> [captures]
# QUORVEL_CAPTURE_STANDIN_OVERLAY=1 maps a plain window in place of the overlay, so the figure is
# the capture service's share alone: chord, freeze, window list, handed over.
# With flameshot installed, `flameshot gui` is timed the same way for comparison.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
ombril=$(realpath "$1")
captures=${2:-20}
keymap_source=${QUORVEL_KEYMAP_SOURCE:-$root/../shared/tools/keymap.c}
private_ombril_folders
export QUORVEL_CAPTURE_STANDIN_OVERLAY=${QUORVEL_CAPTURE_STANDIN_OVERLAY:-0}

[ -f "$keymap_source" ] || { echo "keymap source not found: $keymap_source" >&2; exit 1; }
cc -O2 "$keymap_source" -o "$dir/keymap" -lX11 -lXtst
for n in 1 2 3; do xterm -T "work-$n" -geometry 80x24+$((n * 150))+$((n * 90)) & done
"$ombril" 2>"$dir/ombril.log" &
wait_for test -s "$dir/ready"
sleep 1
# Escape cancels the overlay, which keymap presses after each mapping.
"$dir/keymap" ombril "$captures" Super_L Alt_L Shift_L c | grep -v timeout | summary | sed 's/^/capture chord to overlay MapNotify: /'

if command -v flameshot >/dev/null; then
  for _ in $(seq 1 "$captures"); do
    start=$(date +%s%N)
    flameshot gui &
    xdotool search --sync --onlyvisible --class flameshot >/dev/null
    echo "$(( ($(date +%s%N) - start) / 1000000 ))"
    xdotool key Escape
    wait
  done | summary | sed 's/^/flameshot gui to its window: /'
fi
