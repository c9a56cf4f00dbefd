#!/usr/bin/env bash
# Frames a second of a whole-screen recording at 30 fps (5 Mbit/s, x264 veryfast) on a 1920x1080
# and on a 3840x2160 private Xvfb screen whose text keeps scrolling: ours against the ffmpeg tool
# with the same grab, preset and rate control, one after the other on the same screen. Each line
# gives the movie's frames, length and achieved fps as ffprobe reads them back, and for ours the
# slots it counted as dropped. Needs a build configured with -DQUORVEL_BENCH=ON.
# Usage: bench/recording-frame-rate.sh <build folder> [seconds, default 6]
set -euo pipefail
if [ -z "${QUORVEL_X11_SCREEN:-}" ]; then
  for screen in 1920x1080 3840x2160; do
    echo "== $screen at 30 fps, ${2:-6} s"
    QUORVEL_X11_SCREEN=${screen}x24 "$0" "$@"
  done
  exit 0
fi
source "$(dirname "$0")/in-x11-session.sh"
build=$1
export QUORVEL_BENCH_SECONDS=${2:-6}
trap 'kill $(jobs -p) 2>/dev/null' EXIT
# A terminal over the whole screen, scrolling a screenful every 50 ms: every frame changes, and
# the X server keeps time for the grab.
columns=$(( ${QUORVEL_X11_SCREEN%%x*} / 6 ))
rows=$(( $(echo "$QUORVEL_X11_SCREEN" | cut -dx -f2) / 13 ))
xterm -fn fixed -geometry "${columns}x${rows}+0+0" -e sh -c 'while :; do date; ls -l /usr/bin | head -100; sleep 0.05; done' >/dev/null 2>&1 &
wait_for xdotool search --class xterm >/dev/null
"$build/bench/bench_screen_recording" --benchmark_filter='OurRecorder/0|FfmpegTool' 2>&1 \
  | grep -E "^(OurRecorder|FfmpegTool)"
