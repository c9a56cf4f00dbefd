#!/usr/bin/env bash
# What an idle Ombril holds and how often it wakes, for one or more builds side by side:
#   bench/idle-footprint.sh <path to ombril> [<path to another ombril> ...]
# Environment: IDLE_INSTANCES (5), IDLE_SECONDS (60).
# Each build runs IDLE_INSTANCES times, every copy in its own private X11 session (Xvfb + openbox
# + D-Bus) with its own data folder, all at the same time, so that the machine's load falls on
# every build alike. After the ready file and 2 s more, the context switches of all its threads
# are counted over IDLE_SECONDS; then its resident memory and threads are read. Per build, the
# medians over its copies: the tray program (`ombril`) and its keyboard guard apart.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = --one ]; then
  # One copy, inside its session: prints "<rss kB> <threads> <switches> <guard rss kB> <guard threads> <guard switches>".
  . "$root/bench/in-x11-session.sh"
  ombril=$2
  seconds=$3
  private_ombril_folders
  read -r pid _ _ < <(start_once "$ombril")
  sleep 2
  guard=$(pgrep -P "$pid" | head -n 1 || true) # the keyboard guard, its only child when idle
  first=$(thread_switches "$pid")
  first_guard=""
  [ -z "$guard" ] || first_guard=$(thread_switches "$guard")
  sleep "$seconds"
  last=$(thread_switches "$pid")
  rss=$(awk '/VmRSS/ {print $2}' /proc/"$pid"/status)
  threads=$(ls /proc/"$pid"/task | wc -l)
  if [ -n "$guard" ] && [ -d /proc/"$guard" ]; then
    last_guard=$(thread_switches "$guard")
    echo "$rss $threads $(switches_between "$first" "$last") $(awk '/VmRSS/ {print $2}' /proc/"$guard"/status)" \
      "$(ls /proc/"$guard"/task | wc -l) $(switches_between "$first_guard" "$last_guard")"
  else
    echo "$rss $threads $(switches_between "$first" "$last") - - -"
  fi
  stop "$pid"
  exit 0
fi

[ $# -ge 1 ] || { echo "usage: $0 <path to ombril> [<path to another ombril> ...]" >&2; exit 2; }
instances=${IDLE_INSTANCES:-5}
seconds=${IDLE_SECONDS:-60}
out=$(mktemp -d)
children=()
trap 'for c in "${children[@]}"; do kill "$c" 2>/dev/null || true; done; rm -rf "$out"' EXIT
builds=()
for ombril in "$@"; do builds+=("$(realpath "$ombril")"); done
echo "idle: $instances copies of each build at once, ${seconds} s each; load at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
for n in $(seq "$instances"); do
  for b in "${!builds[@]}"; do
    QUORVEL_BENCH_IN_SESSION=1 "$root/tests/x11/run-in-x11-session.sh" "$0" --one "${builds[b]}" "$seconds" \
      >"$out/$b.$n" 2>"$out/$b.$n.err" &
    children+=($!)
  done
done
for c in "${children[@]}"; do wait "$c" || true; done
children=()
load=$(cut -d' ' -f1-3 /proc/loadavg)
# The median of column $2 of the lines in $1, "-" when none has a number there.
column_median() {
  awk -v c="$2" '$c ~ /^[0-9.]+$/ {print $c}' "$1" | sort -g \
    | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
for b in "${!builds[@]}"; do
  cat "$out/$b".[0-9]* | grep -E '^[0-9]' >"$out/all.$b" || true
  copies=$(wc -l <"$out/all.$b")
  awk -v s="$seconds" -v build="${builds[b]}" -v copies="$copies" -v load="$load" \
    -v rss="$(column_median "$out/all.$b" 1)" -v threads="$(column_median "$out/all.$b" 2)" \
    -v woke="$(column_median "$out/all.$b" 3)" -v grss="$(column_median "$out/all.$b" 4)" \
    -v gthreads="$(column_median "$out/all.$b" 5)" -v gwoke="$(column_median "$out/all.$b" 6)" 'BEGIN {
      printf "idle %s (median of %d): ombril %.1f MB resident, %s threads, %.3f wake-ups/s; ", build, copies, rss / 1024, threads, woke / s
      if (grss == "-") printf "no keyboard guard"; else printf "guard %.1f MB, %s thread(s), %.3f wake-ups/s", grss / 1024, gthreads, gwoke / s
      printf "; load at the end %s\n", load }'
  [ "$copies" -eq "$instances" ] || { echo "  ${builds[b]}: only $copies of $instances copies reported:" >&2; cat "$out/$b".*.err >&2; }
done
