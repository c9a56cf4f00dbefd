#!/usr/bin/env bash
# The tray statistics tile at its 1 Hz sampling, drawing included, on a private X11 desktop with an
# XEmbed tray (trayer): bench/stats-tile-cpu.sh <path to ombril> [seconds]
# Reports the CPU time all of ombril's threads spent over that time with the tile off, and with it
# on in each density (CPU, memory and network shown), as milliseconds and as a share of one core.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
ombril=$(realpath "$1")
seconds=${2:-60}
private_ombril_folders
mkdir -p "$XDG_CONFIG_HOME/Quorvel"
trayer --edge top --align right --widthtype request &

# The CPU ombril spends with the tile setting and the density given.
measure() {
  printf '{"QuorvelStatsMenuBarTile": %s, "QuorvelStatsTileDensity": "%s", "QuorvelStatsMenuBarMetrics": ["cpu", "memory", "network"]}' \
    "$1" "$2" >"$XDG_CONFIG_HOME/Quorvel/preferences.json"
  ombril_cpu_ms
}

# label, CPU ms, and the CPU ms with the tile off to count the tile's own share a tick from.
report() {
  awk -v label="$1" -v ms="$2" -v off="$3" -v s="$seconds" 'BEGIN {
    printf "%-18s %6d ms CPU in %d s = %.2f%% of one core", label, ms, s, ms / (s * 10)
    if (off != "") printf "; the tile %.2f ms a tick", (ms - off) / s
    printf "\n" }'
}
off=$(measure false full)
report "tile off" "$off" ""
for density in full compact minimal; do
  report "tile on, $density" "$(measure true "$density")" "$off"
done
