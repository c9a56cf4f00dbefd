#!/usr/bin/env bash
# From the capture chord to the full-screen overlay, on a private X11 desktop (Xvfb + openbox +
# trayer), timed from outside by bench_window_map_latency (in the build folder beside ombril, or
# $QUORVEL_WINDOW_WATCHER): it presses the chord through XTEST, waits for the window's MapNotify,
# then for its first painted pixels:
#   bench/capture-overlay-latency.sh <path to ombril> [captures]
# QUORVEL_CAPTURE_STANDIN_OVERLAY=1 maps a plain window in place of the overlay, so the figure is
# the capture service's share alone: chord, freeze, window list, handed over.
# The peer, flameshot, is timed the same way: its daemon runs with its tray icon, and the hotkey
# daemon xbindkeys starts `flameshot gui` on the same chord, as a desktop's key settings would.
# Both are in scripts/debian-packages.txt; without either the bench says so and fails.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
ombril=$(realpath "$1")
captures=${2:-20}
find_window_watcher
for peer in flameshot xbindkeys; do
  command -v "$peer" >/dev/null || { echo "cannot time the peer: $peer is not installed (scripts/install-deps.sh)" >&2; exit 1; }
done
private_ombril_folders
export QUORVEL_CAPTURE_STANDIN_OVERLAY=${QUORVEL_CAPTURE_STANDIN_OVERLAY:-0}

# "<name>: MapNotify ...; first pixels ..." from the watcher's "<map ms> <paint ms> ..." lines;
# fails when no window was seen at all.
report() {
  local values
  values=$(grep -v timeout || true)
  [ -n "$values" ] || { echo "$1: no window appeared" >&2; return 1; }
  echo "$1 to MapNotify: $(echo "$values" | awk '{print $1}' | summary)"
  echo "$1 to first painted pixels: $(echo "$values" | awk '$2 != "-" {print $2}' | summary)"
}
chord=Super_L+Alt_L+Shift_L+c

trayer --edge top --align right >/dev/null 2>&1 &
for n in 1 2 3; do xterm -T "work-$n" -geometry 80x24+$((n * 150))+$((n * 90)) & done
"$ombril" 2>"$dir/ombril.log" &
ombril_pid=$!
wait_for test -s "$dir/ready"
sleep 1
# Escape cancels the overlay, which the watcher presses after each mapping.
"$watcher" ombril "$captures" open-keys "$chord" close-keys Escape | report "ombril, capture chord"
kill -TERM "$ombril_pid"
wait "$ombril_pid" 2>/dev/null || true

flameshot >/dev/null 2>&1 &
sleep 2
printf '"flameshot gui"\n  Mod4+Mod1+Shift + c\n' >"$dir/xbindkeysrc"
xbindkeys -n -f "$dir/xbindkeysrc" &
sleep 1
"$watcher" flameshot "$captures" open-keys "$chord" close-keys Escape | report "flameshot (xbindkeys), capture chord"
