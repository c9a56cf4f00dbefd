#!/usr/bin/env bash
# Starts after a kill -9 of the previous copy, on demand:
#   bench/start-after-kill.sh <ombril> [trials] [folder for backtraces]
# Each trial starts ombril on the same data folder as a user's start would (no bindings folder
# override, so the stale-copy check and the single-instance lock run), waits for its ready file,
# lets it run a random 0-300 ms more and kills it with SIGKILL. A start that has not written its
# ready file after 5 s gets a backtrace of every thread (gdb in batch mode); one that has not
# after 30 s is counted as stalled and killed.
. "$(dirname "$0")/in-x11-session.sh"
ombril=$1
trials=${2:-300}
traces=${3:-$(mktemp -d)}
mkdir -p "$traces"
private_ombril_folders
unset QUORVEL_BINDINGS_DIR
export XDG_RUNTIME_DIR=$dir/run
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
now_ms() { echo $(($(date +%s%N) / 1000000)); }

slow=0 stalled=0 exited=0
: >"$dir/times"
for ((trial = 1; trial <= trials; trial++)); do
    rm -f "$dir/ready"
    started=$(now_ms)
    "$ombril" 2>>"$traces/system.log" &
    pid=$!
    traced=
    while [ ! -s "$dir/ready" ]; do
        elapsed=$(($(now_ms) - started))
        if ! kill -0 "$pid" 2>/dev/null; then
            exited=$((exited + 1))
            break
        fi
        if [ $elapsed -gt 5000 ] && [ -z "$traced" ]; then
            traced=1
            slow=$((slow + 1))
            gdb -p "$pid" -batch -ex 'thread apply all bt' >"$traces/trial-$trial.txt" 2>&1
        fi
        if [ $elapsed -gt 30000 ]; then
            stalled=$((stalled + 1))
            break
        fi
        sleep 0.02
    done
    echo $(($(now_ms) - started)) >>"$dir/times"
    sleep "0.$(printf '%03d' $((RANDOM % 300)))"
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
done
echo "$trials starts after kill -9 (load $(cut -d' ' -f1 /proc/loadavg)): $(summary <"$dir/times")"
echo "over 5 s: $slow (backtraces in $traces), no ready file in 30 s: $stalled, exited early: $exited"
