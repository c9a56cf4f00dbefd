#!/usr/bin/env bash
# CPU time of a whole-screen recording (30 fps, 5 Mbit/s, x264 veryfast): ours against the ffmpeg
# tool, on the private Xvfb screen with a terminal scrolling text so frames change.
# Usage: bench/screen-recording.sh <build folder> [seconds]
set -euo pipefail
source "$(dirname "$0")/in-x11-session.sh"
build=$1
export QUORVEL_BENCH_SECONDS=${2:-10}
xterm -geometry 160x50+0+0 -e sh -c 'while :; do ls -lR /usr/share; done' &
scroller=$!
trap 'kill $scroller 2>/dev/null' EXIT
"$build/bench/bench_screen_recording"
