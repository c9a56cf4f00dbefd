# Sourced first by the bench scripts that drive a desktop: starts the calling script again, with
# its arguments, inside a private X11 session (Xvfb + openbox + D-Bus). Sets $root.
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${QUORVEL_BENCH_IN_SESSION:-}" ]; then
  export QUORVEL_BENCH_IN_SESSION=1
  exec "$root/tests/x11/run-in-x11-session.sh" "$0" "$@"
fi

# A private temporary folder in $dir for an ombril under measurement (home, settings, data,
# bindings, ready file), removed with its background jobs at exit; the X11 platform is its own.
private_ombril_folders() {
  dir=$(mktemp -d)
  trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$dir"' EXIT
  export HOME=$dir/home XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data
  export QUORVEL_BINDINGS_DIR=$dir/bindings QUORVEL_APP_DELEGATE_READY_FILE=$dir/ready QUORVEL_DISABLE_UPDATER=1
  export QUORVEL_ACCEPT_SYNTHETIC_MODIFIERS=1
  unset QT_QPA_PLATFORM
  mkdir -p "$QUORVEL_BINDINGS_DIR"
}

# Sets $watcher to bench_window_map_latency (in the build folder beside $ombril, or
# $QUORVEL_WINDOW_WATCHER), which times windows from outside; fails, saying so, without it.
find_window_watcher() {
  watcher=${QUORVEL_WINDOW_WATCHER:-$(dirname "$ombril")/../../bench/bench_window_map_latency}
  [ -x "$watcher" ] || { echo "window watcher not found: $watcher (build bench_window_map_latency)" >&2; exit 1; }
}

# "median p95 max" of the numbers on standard input.
summary() { sort -g | awk '{v[NR] = $1} END {printf "median %.1f ms, p95 %.1f ms, max %.1f ms (n=%d)\n", v[int((NR + 1) / 2)], v[int(NR * 0.95 + 0.999)], v[NR], NR}'; }
# Runs the command until it succeeds, for about 5 seconds at most.
wait_for() { for _ in $(seq 1 1000); do "$@" && return 0; sleep 0.005; done; echo "timed out: $*" >&2; return 1; }

# On-CPU milliseconds of all threads of a process so far.
cpu_ms() { cat /proc/"$1"/task/*/schedstat | awk '{n += $1} END {print int(n / 1000000)}'; }

# Starts $ombril with the environment given (VAR=value ...), waits until it is ready in $dir, and
# prints the CPU milliseconds it spends in the following $seconds, then ends it. Its first
# seconds (first paint, first samples, a tray embedding it) are not the steady state.
ombril_cpu_ms() {
  rm -f "$dir/ready"
  env "$@" "$ombril" 2>/dev/null &
  local pid=$!
  while [ ! -s "$dir/ready" ]; do sleep 0.05; done
  sleep 3
  local before after
  before=$(cpu_ms "$pid")
  sleep "$seconds"
  after=$(cpu_ms "$pid")
  kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
  echo $(( after - before ))
}

# Starts the program, waits for its ready file in $dir and prints "<pid> <microseconds from start to
# ready> <microseconds on the CPU>".
start_once() {
  rm -f "$dir/ready"
  local started pid ready cpu
  started=$(date +%s%N)
  "$1" 2>/dev/null &
  pid=$!
  while [ ! -s "$dir/ready" ]; do
    kill -0 "$pid" 2>/dev/null || { echo "$1 ended before it was ready" >&2; exit 1; }
    sleep 0.002
  done
  # The file's own time stamp says when it was written, independent of this loop's polling.
  ready=$(stat -c %.9Y "$dir/ready" | tr -d .)
  # On-CPU time of all its threads so far: what the start costs, whatever the machine's load.
  cpu=$({ cat /proc/"$pid"/task/*/schedstat 2>/dev/null || true; } | awk '{n += $1} END {print int(n / 1000)}')
  echo "$pid $(((ready - started) / 1000)) $cpu"
}
# Ends a program started in the background and waits for it; the median of the numbers given.
stop() { kill -TERM "$1"; wait "$1" 2>/dev/null || true; }
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : int((a[NR/2]+a[NR/2+1])/2)}'; }

# "<thread id> <switches> <name>" of each thread of the processes given, sorted by id.
thread_switches() {
  local p task
  for p in "$@"; do
    for task in /proc/"$p"/task/*; do
      echo "${task##*/} $(awk '/ctxt_switches/ {n += $2} END {print n}' "$task/status" 2>/dev/null) $(tr ' ' _ <"$task/comm" 2>/dev/null)"
    done
  done | sort
}
# The process and every process it started, theirs too.
family() {
  local p
  echo "$1"
  for p in $(pgrep -P "$1" || true); do family "$p"; done
}
# The switches made between two thread_switches lists, thread by thread, so that a thread ending
# meanwhile (an idle queue lets its thread go) does not take its earlier switches off the sum; one
# started meanwhile counts all of its own.
switches_between() {
  awk 'NR == FNR {seen[$1] = $2; next} {n += $2 - ($1 in seen ? seen[$1] : 0)} END {print n + 0}' \
    <(echo "$1") <(echo "$2")
}
