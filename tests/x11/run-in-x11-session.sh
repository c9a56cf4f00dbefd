#!/usr/bin/env bash
# Runs a command inside a private X11 desktop: Xvfb, the openbox window manager and a D-Bus
# session bus, all torn down afterwards. Exits 77 (skipped) with the reason when no X server
# can be started here.
set -uo pipefail

skip() { echo "SKIPPED: $*"; exit 77; }
command -v Xvfb >/dev/null || skip "Xvfb is not installed"
command -v openbox >/dev/null || skip "openbox is not installed"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed"

workdir=$(mktemp -d)
cleanup() {
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$workdir"
}
trap cleanup EXIT

# -displayfd lets Xvfb pick a free display and tell us which one. Benchmarks may ask for another
# screen size with QUORVEL_X11_SCREEN; the tests rely on 1280x800.
exec 3>"$workdir/display"
Xvfb -displayfd 3 -screen 0 "${QUORVEL_X11_SCREEN:-1280x800x24}" -nolisten tcp -noreset >"$workdir/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$workdir/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
exec 3>&-
[ -s "$workdir/display" ] || skip "Xvfb did not start: $(tail -n 3 "$workdir/xvfb.log")"
export DISPLAY=":$(head -n 1 "$workdir/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$workdir/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
wm_pid=$!
# The window manager announces itself through _NET_SUPPORTING_WM_CHECK; wait for it.
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
# The session's first synthetic key switches the core keyboard over to the XTEST device and
# never reaches anyone's grabs: spend it here, on a key nothing is bound to.
command -v xdotool >/dev/null && xdotool key shift
# A test that loads the processor pins the desktop's own processes beside its busy ones.
export QUORVEL_X11_SESSION_PIDS="$xvfb_pid $wm_pid"

dbus-run-session -- "$@"
