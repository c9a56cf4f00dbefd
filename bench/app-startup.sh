#!/usr/bin/env bash
# The tray application beside the floor, a minimal Qt 6 tray program built here from
# bench/tools/tray_floor.cpp, on a private X11 desktop (Xvfb + openbox + trayer), and again beside
# a program of the same user holding many locks among its open files (bench/tools/lock_holder.c),
# as a browser or a mail client does:
#   bench/app-startup.sh <path to ombril> [starts] [idle seconds] [locks held] [files open]
# For each: the median process-start-to-ready-file time over warm starts and the CPU time it
# took; after the idle period the resident memory, the threads, the wake-ups a second (context
# switches of all its threads) and the shared libraries mapped, for each of its processes (Ombril:
# the tray, its keyboard guard, the Markdown editor while it runs) and summed. Ombril's busiest
# threads follow.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
ombril=$(realpath "$1")
starts=${2:-20}
idle=${3:-60}
locks=${4:-60}
files=${5:-800}
dir=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$dir"' EXIT
export HOME=$dir/home XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data
export QUORVEL_BINDINGS_DIR=$dir/bindings QUORVEL_APP_DELEGATE_READY_FILE=$dir/ready QUORVEL_DISABLE_UPDATER=1
unset QT_QPA_PLATFORM
floor=$dir/tray-floor
# shellcheck disable=SC2046 # pkg-config prints several words on purpose
c++ -O2 -fPIC "$root/bench/tools/tray_floor.cpp" -o "$floor" $(pkg-config --cflags --libs Qt6Widgets)
holder=$dir/lock-holder
cc -O2 "$root/bench/tools/lock_holder.c" -o "$holder"
trayer --edge top --align right >/dev/null 2>&1 &

per_second() { awk -v n="$1" -v s="$idle" 'BEGIN {printf "%.2f", n / s}'; }

measure() {
  local name=$1 program=$2 pid micros cpu times=() cpus=()
  read -r pid _ _ < <(start_once "$program")
  stop "$pid" # warms font and icon caches
  for _ in $(seq "$starts"); do
    read -r pid micros cpu < <(start_once "$program")
    stop "$pid"
    times+=("$micros")
    cpus+=("$cpu")
  done
  local wall min
  wall=$(median "${times[@]}")
  cpu=$(median "${cpus[@]}")
  min=$(printf '%s\n' "${times[@]}" | sort -n | head -1)
  echo "$name: start to ready, warm, over $starts starts: median $((wall / 1000)) ms wall (min $((min / 1000)) ms), median $((cpu / 1000)) ms on the CPU; load average $(cut -d' ' -f1 /proc/loadavg)"

  read -r pid _ _ < <(start_once "$program")
  sleep 2
  local p first=() firsts=""
  for p in $(family "$pid"); do
    first[p]=$(thread_switches "$p")
    firsts+="${first[p]}"$'\n'
  done
  sleep "$idle"
  local lasts="" last woke rss threads libraries total_woke=0 total_rss=0 total_threads=0
  for p in $(family "$pid"); do
    last=$(thread_switches "$p")
    lasts+="$last"$'\n'
    woke=$(switches_between "${first[p]:-}" "$last")
    rss=$(awk '/VmRSS/ {print $2}' /proc/"$p"/status)
    threads=$(ls /proc/"$p"/task | wc -l)
    libraries=$(awk '$6 ~ /\.so/ {print $6}' /proc/"$p"/maps | sort -u | wc -l)
    echo "$name: idle after $((idle + 2)) s, $(cat /proc/"$p"/comm) ($p): resident $((rss / 1024)) MB, $threads threads, $libraries shared libraries mapped, $(per_second "$woke") wake-ups a second"
    total_woke=$((total_woke + woke))
    total_rss=$((total_rss + rss))
    total_threads=$((total_threads + threads))
  done
  echo "$name: idle after $((idle + 2)) s, all its processes: resident $((total_rss / 1024)) MB, $total_threads threads, $(per_second "$total_woke") wake-ups a second"
  if [ "$name" = ombril ]; then
    # Which threads woke, by name: the first look against the last.
    join <(echo "$firsts" | sort) <(echo "$lasts" | sort) \
      | awk '$4 - $2 > 0 {printf "  %s (%s) woke %d times\n", $3, $1, $4 - $2}' | sort -k4 -rn | head -5
  fi
  stop "$pid"
}

measure floor "$floor"
measure ombril "$ombril"
mkdir "$dir/held"
coproc held { exec "$holder" "$dir/held" "$locks" "$files"; }
read -r _ <&"${held[0]}"
measure "ombril beside $locks locks among $files open files" "$ombril"
kill "$held_PID"
