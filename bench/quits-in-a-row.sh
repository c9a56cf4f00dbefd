#!/usr/bin/env bash
# Starts and quits Ombril many times in a row on a private X11 desktop (Xvfb + openbox):
#   bench/quits-in-a-row.sh <path to ombril> [quits, 66 by default]
# Every third quit comes while the text-recognition engine loads (the panel was opened, SIGTERM as
# soon as the engine's module is mapped); the others come a second after the start. One line per
# quit that did not end cleanly (an exit code other than 0, or the exit deadline's line), then a
# summary that counts them, with the time from SIGTERM to the end and the load average.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
ombril=$(realpath -e "$1")
quits=${2:-66}
private_ombril_folders

took_too_long=0 failed=0 during_load=0
times=()
for run in $(seq 1 "$quits"); do
  rm -f "$dir/ready"
  "$ombril" 2>"$dir/ombril.log" &
  pid=$!
  wait_for test -s "$dir/ready"
  situation="a second after the start"
  if [ $((run % 3)) -eq 0 ]; then
    situation="while the recognition engine loads"
    xdotool key super+alt+shift+l
    for _ in $(seq 1 2000); do grep -q "/ombril-recognition.so" "/proc/$pid/maps" 2>/dev/null && break; sleep 0.005; done
    grep -q "/ombril-recognition.so" "/proc/$pid/maps" 2>/dev/null && during_load=$((during_load + 1))
  else
    sleep 1
  fi
  started=$(date +%s%N)
  kill -TERM "$pid"
  code=0
  wait "$pid" || code=$?
  times+=($(( ($(date +%s%N) - started) / 1000000 )))
  if grep -q "took too long" "$dir/ombril.log"; then
    took_too_long=$((took_too_long + 1))
    echo "quit $run ($situation): exit $code, $(grep "took too long" "$dir/ombril.log" | head -n 1)"
  elif [ "$code" -ne 0 ]; then
    failed=$((failed + 1))
    echo "quit $run ($situation): exit $code"
  fi
done
echo "$quits quits in a row ($during_load while the engine loaded): $took_too_long took too long, $failed other failures; from SIGTERM to the end $(printf '%s\n' "${times[@]}" | summary); load average $(cut -d' ' -f1-3 /proc/loadavg)"
