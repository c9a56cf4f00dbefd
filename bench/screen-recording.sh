#!/usr/bin/env bash
# CPU time of a whole-screen recording (30 fps, 5 Mbit/s, x264 veryfast) on a 1920x1080 private
# Xvfb screen with a terminal scrolling text so frames change: ours without and with the desktop's
# sound (a private PulseAudio server whose null sink plays a tone), against the ffmpeg tool.
# Usage: bench/screen-recording.sh <build folder> [seconds]
set -euo pipefail
export QUORVEL_X11_SCREEN=${QUORVEL_X11_SCREEN:-1920x1080x24}
source "$(dirname "$0")/in-x11-session.sh"
build=$1
export QUORVEL_BENCH_SECONDS=${2:-10}
pulse=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$pulse"' EXIT
xterm -geometry 160x50+0+0 -e sh -c 'while :; do ls -lR /usr/share; done' &
if command -v pulseaudio >/dev/null; then
  HOME=$pulse PULSE_RUNTIME_PATH=$pulse/run PULSE_STATE_PATH=$pulse/state pulseaudio -n --daemonize=no \
    --exit-idle-time=-1 --use-pid-file=no --disable-shm=yes \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$pulse/native" \
    -L "module-null-sink sink_name=desk rate=48000" -L "module-sine sink=desk frequency=440" >"$pulse/log" 2>&1 &
  export PULSE_SERVER=unix:$pulse/native
  wait_for pactl info >/dev/null
fi
"$build/bench/bench_screen_recording"
