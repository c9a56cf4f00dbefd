#!/usr/bin/env bash
# From the capture chord to the first full-screen overlay window mapped, on a private X11
# desktop (Xvfb + openbox), timed from outside with ../shared/tools/keymap.c (or
# $QUORVEL_KEYMAP_SOURCE), which presses the chord through XTEST and waits for MapNotify:
#   bench/capture-overlay-latency.sh <path to ombril> [captures]
# Without the real overlay in the build, QUORVEL_CAPTURE_STANDIN_OVERLAY=1 maps a plain window
# at once, so the figure is the capture service's share: chord, freeze, window list, handed over.
# With flameshot installed, `flameshot gui` is timed the same way for comparison.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
ombril=$(realpath "$1")
captures=${2:-20}
keymap_source=${QUORVEL_KEYMAP_SOURCE:-$root/../shared/tools/keymap.c}
dir=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$dir"' EXIT
export HOME=$dir/home XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data
export QUORVEL_BINDINGS_DIR=$dir/bindings QUORVEL_APP_DELEGATE_READY_FILE=$dir/ready QUORVEL_DISABLE_UPDATER=1
export QUORVEL_ACCEPT_SYNTHETIC_MODIFIERS=1 QUORVEL_CAPTURE_STANDIN_OVERLAY=${QUORVEL_CAPTURE_STANDIN_OVERLAY:-1}
unset QT_QPA_PLATFORM
mkdir -p "$QUORVEL_BINDINGS_DIR"
summary() { sort -g | awk '{v[NR] = $1} END {printf "median %.1f ms, p95 %.1f ms, max %.1f ms (n=%d)\n", v[int((NR + 1) / 2)], v[int(NR * 0.95 + 0.999)], v[NR], NR}'; }
wait_for() { for _ in $(seq 1 1000); do "$@" && return 0; sleep 0.005; done; echo "timed out: $*" >&2; return 1; }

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
