#!/usr/bin/env bash
# From SIGTERM to the end of the process, on a private X11 desktop (Xvfb + openbox):
#   bench/quit-time.sh <path to ombril> [seconds of the GIF recording, 60 by default; 0 skips it]
# One line per situation: idle; during a delayed capture's countdown (SIGTERM a second after the
# key); with the capture overlay open; with a Markdown window open whose editor process is stopped
# (SIGSTOP); with a Markdown window holding unsaved text, five times and their median (the editor
# asks about it, past Ombril's end; the bench answers Save afterwards); during a recording (three seconds in); during the GIF export of a recording of the
# given length (SIGTERM as soon as the GIF file appears). Each line
# gives the exit code and, when the process had to be cut short, the exit deadline's line; the GIF line
# adds what `identify` makes of the file left behind and which files stay in the folder.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
ombril=$(realpath "$1")
gif_seconds=${2:-60}
private_ombril_folders
videos=$dir/videos
mkdir -p "$videos" "$XDG_CONFIG_HOME/Quorvel"
cat >"$QUORVEL_BINDINGS_DIR/bindings.json" <<'EOF'
[{"directKey": "t", "globalTrigger": true, "id": "delayed", "kind": "builtInAction", "subtitle": "",
  "target": "captureDelayedScreen", "title": "Delayed", "trigger": ""},
 {"directKey": "y", "globalTrigger": true, "id": "region", "kind": "builtInAction", "subtitle": "",
  "target": "captureScreenRegion", "title": "Region", "trigger": ""},
 {"directKey": "r", "globalTrigger": true, "id": "record", "kind": "builtInAction", "subtitle": "",
  "target": "startScreenRecording", "title": "Record", "trigger": ""}]
EOF
preferences() {
  printf '{"QuorvelRecordingAfterAction": "notifyOnly", "QuorvelRecordingOutputFormat": "%s", "QuorvelRecordingSaveDirectory": "%s"}' \
    "$1" "$videos" >"$XDG_CONFIG_HOME/Quorvel/preferences.json"
}
# A terminal scrolling text, so that recorded frames change as a user's screen does.
xterm -geometry 120x40+0+0 -e sh -c 'while :; do ls -lR /usr/share; done' &

start() {
  rm -f "$dir/ready"
  "$ombril" 2>"$dir/ombril.log" &
  pid=$!
  wait_for test -s "$dir/ready"
}
mapped() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
# Sends SIGTERM and prints "<label>: <ms> ms, exit <code>[, took too long]"; a process still
# running after $2 seconds (600 by default) is killed and said to be.
quit() {
  local started ended code=0 limit=${2:-600}
  started=$(date +%s%N)
  kill -TERM "$pid"
  (sleep "$limit"; kill -KILL "$pid" 2>/dev/null && echo "$1: still running after $limit s; killed") &
  local guard=$!
  wait "$pid" || code=$?
  ended=$(date +%s%N)
  if [ "$code" -eq 137 ]; then wait "$guard" 2>/dev/null || true; return; fi
  kill "$guard" 2>/dev/null || true; wait "$guard" 2>/dev/null || true
  local note=""
  # The exit deadline's line says what was still running.
  grep -q "took too long" "$dir/ombril.log" && note=", $(grep "took too long" "$dir/ombril.log" | head -n 1)"
  took=$(( (ended - started) / 1000000 ))
  echo "$1: $took ms, exit $code$note"
}
record() {
  xdotool key super+r
  wait_for mapped '^RecordingConfirm$'
  xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^RecordingConfirm$')" key Return
  wait_for mapped '^RecordingHUD$'
}

preferences mp4
start; sleep 1; quit "idle"

start; xdotool key super+t; sleep 1; quit "during a delayed capture's countdown"

start; xdotool key super+y; wait_for mapped '^Capture overlay$'; quit "with the capture overlay open"

# A file given to a second launch opens in the editor's process, which is then stopped; once
# Ombril has ended it is continued, and ends by itself with nothing unsaved.
start
printf '# Notes\n' >"$dir/notes.md"
"$ombril" "$dir/notes.md" 2>/dev/null
wait_for mapped '^notes\.md$'
editor=$(xdotool getwindowpid "$(xdotool search --onlyvisible --name '^notes\.md$' | head -n 1)")
kill -STOP "$editor"
quit "with the Markdown editor stopped" 30
kill -CONT "$editor"
for _ in $(seq 1 500); do kill -0 "$editor" 2>/dev/null || break; sleep 0.01; done

# The editor's question outlives Ombril: answered (Save, its default) once Ombril has ended, it
# closes the window and the editor ends.
edited=()
for trial in 1 2 3 4 5; do
  start
  printf '# Notes\n' >"$dir/notes.md"
  "$ombril" "$dir/notes.md" 2>/dev/null
  wait_for mapped '^notes\.md$'
  window=$(xdotool search --onlyvisible --name '^notes\.md$' | head -n 1)
  editor=$(xdotool getwindowpid "$window")
  xdotool windowactivate --sync "$window" key ctrl+End type 'typed'
  wait_for mapped '^notes\.md — Edited$'
  quit "with an edited Markdown window, trial $trial" 30
  edited+=("$took")
  wait_for mapped '^Save changes before closing'
  xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Save changes before closing' | head -n 1)" key Return
  for _ in $(seq 1 500); do kill -0 "$editor" 2>/dev/null || break; sleep 0.01; done
done
echo "with an edited Markdown window: median $(median "${edited[@]}") ms of ${#edited[@]}"

start; record; sleep 3; quit "during a recording"
movie=$(compgen -G "$videos/*.mp4" | head -n 1 || true)
# The closing random-access index is written only when the movie was finished.
if [ -n "$movie" ] && grep -q mfra "$movie"; then echo "movie left behind: finished"; else echo "movie left behind: not finished"; fi

[ "$gif_seconds" -gt 0 ] || exit 0
rm -f "$videos"/*
preferences gif
start; record; sleep "$gif_seconds"
xdotool key super+r
for _ in $(seq 1 6000); do compgen -G "$videos/*.gif" >/dev/null && break; sleep 0.01; done
quit "during the GIF export of a ${gif_seconds} s recording"
gif=$(compgen -G "$videos/*.gif" | head -n 1 || true)
if [ -n "$gif" ] && identify "$gif" >"$dir/identify" 2>&1; then
  echo "GIF left behind: valid, $(wc -l <"$dir/identify") frames, $(du -h "$gif" | cut -f1)"
else
  echo "GIF left behind: invalid or missing ($(tail -n 1 "$dir/identify" 2>/dev/null))"
fi
echo "files in the folder: $(ls "$videos" | tr '\n' ' ')"
