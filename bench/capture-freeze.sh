#!/usr/bin/env bash
# The display freeze on a 3840x2160 Xvfb with MIT-SHM, and without it, plus the capture
# service's share before the overlay (freeze and window list handed over), with a few xterms
# open under openbox:
#   bench/capture-freeze.sh <path to bench_capture_freeze>
set -euo pipefail
bench=$(realpath "$1")
dir=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$dir"' EXIT
exec 3>"$dir/display"
Xvfb -displayfd 3 -screen 0 3840x2160x24 -nolisten tcp -noreset >"$dir/xvfb.log" 2>&1 &
for _ in $(seq 1 100); do [ -s "$dir/display" ] && break; sleep 0.05; done
exec 3>&-
export DISPLAY=":$(head -n 1 "$dir/display")" QT_QPA_PLATFORM=xcb
openbox --sm-disable >/dev/null 2>&1 &
for _ in $(seq 1 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done
for n in 1 2 3 4 5; do xterm -T "bench-$n" -geometry 80x24+$((n * 200))+$((n * 120)) & done
for _ in $(seq 1 200); do [ "$(xdotool search --name '^bench-' 2>/dev/null | wc -l)" -ge 5 ] && break; sleep 0.05; done
"$bench" --benchmark_counters_tabular=true "${@:2}"
