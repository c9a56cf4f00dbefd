#!/usr/bin/env bash
# The resource window left open on its Memory tab, on a private X11 desktop with a few windowed
# applications: bench/resource-window-cpu.sh <path to ombril> [seconds]
# Reports the CPU time all of ombril's threads spent over that time, against the same time with
# the window closed; and, when installed, gnome-system-monitor's on its Processes tab, side by side.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
ombril=$(realpath "$1")
seconds=${2:-60}
dir=$(mktemp -d)
export HOME=$dir/home XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data
export QUORVEL_BINDINGS_DIR=$dir/bindings QUORVEL_APP_DELEGATE_READY_FILE=$dir/ready QUORVEL_DISABLE_UPDATER=1
unset QT_QPA_PLATFORM
helpers=()
for _ in 1 2 3; do xclock & helpers+=($!); done
xterm -e sleep 3600 & helpers+=($!)
trap 'kill "${helpers[@]}" 2>/dev/null; rm -rf "$dir"' EXIT

closed=$(ombril_cpu_ms QUORVEL_OPEN_MEMORY_MANAGEMENT=0)
open=$(ombril_cpu_ms QUORVEL_OPEN_MEMORY_MANAGEMENT=1)
echo "ombril, window closed: ${closed} ms CPU in ${seconds} s"
echo "ombril, resource window on Memory: ${open} ms CPU in ${seconds} s"
if command -v gnome-system-monitor >/dev/null; then
  gnome-system-monitor --show-processes-tab >/dev/null 2>&1 &
  monitor=$!
  sleep 3
  before=$(cpu_ms "$monitor"); sleep "$seconds"; after=$(cpu_ms "$monitor")
  kill "$monitor"
  echo "gnome-system-monitor, Processes tab: $(( after - before )) ms CPU in ${seconds} s"
else
  echo "gnome-system-monitor is not installed: no comparison"
fi
