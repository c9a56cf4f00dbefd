#!/usr/bin/env bash
# The tray application on a private X11 desktop (Xvfb + openbox + trayer):
#   bench/app-startup.sh <path to ombril> [starts] [idle seconds]
# Reports the median process-start-to-ready-file time over warm starts, the resident memory
# after the idle period, and the context switches of all its threads during that period.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
ombril=$(realpath "$1")
starts=${2:-20}
idle=${3:-60}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export HOME=$dir/home XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data
export QUORVEL_BINDINGS_DIR=$dir/bindings QUORVEL_APP_DELEGATE_READY_FILE=$dir/ready QUORVEL_DISABLE_UPDATER=1
unset QT_QPA_PLATFORM
trayer --edge top --align right >/dev/null 2>&1 &
tray=$!

# Starts ombril, waits for its ready file and prints "<pid> <microseconds from start to ready>".
start_once() {
  rm -f "$dir/ready"
  local started pid ready
  started=$(date +%s%N)
  "$ombril" 2>/dev/null &
  pid=$!
  while [ ! -s "$dir/ready" ]; do
    kill -0 "$pid" 2>/dev/null || { echo "ombril ended before it was ready" >&2; exit 1; }
    sleep 0.002
  done
  # The file's own time stamp says when it was written, independent of this loop's polling.
  ready=$(stat -c %.9Y "$dir/ready" | tr -d .)
  # On-CPU time of all its threads so far: what the start costs, whatever the machine's load.
  cpu=$(cat /proc/"$pid"/task/*/schedstat | awk '{n += $1} END {print int(n / 1000)}')
  echo "$pid $(( (ready - started) / 1000 )) $cpu"
}

stop() { kill -TERM "$1"; wait "$1" 2>/dev/null || true; }

read -r pid _ _ < <(start_once); stop "$pid"   # warms font and icon caches
times=()
cpus=()
for _ in $(seq "$starts"); do
  read -r pid micros cpu < <(start_once)
  stop "$pid"
  times+=("$micros")
  cpus+=("$cpu")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : int((a[NR/2]+a[NR/2+1])/2)}'; }
wall=$(median "${times[@]}")
cpu=$(median "${cpus[@]}")
echo "start to ready, warm, over $starts starts: median $((wall / 1000)) ms wall (min $(( $(printf '%s\n' "${times[@]}" | sort -n | head -1) / 1000 )) ms), median $((cpu / 1000)) ms on the CPU; load average $(cut -d' ' -f1 /proc/loadavg)"

switches() {
  cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ {n += $2} END {print n}'
}
read -r pid _ _ < <(start_once)
sleep 2
before=$(switches "$pid")
sleep "$idle"
after=$(switches "$pid")
rss=$(awk '/VmRSS/ {print $2}' /proc/"$pid"/status)
threads=$(ls /proc/"$pid"/task | wc -l)
echo "idle after $((idle + 2)) s: resident ${rss} kB, ${threads} threads, $((after - before)) context switches in ${idle} s"
stop "$pid"
kill "$tray" 2>/dev/null || true
