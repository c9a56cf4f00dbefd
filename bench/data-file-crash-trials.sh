#!/usr/bin/env bash
# Kill -9 trials of the data-file stores, on demand:
#   bench/data-file-crash-trials.sh <bench_data_file_crash> [trials] [stores...]
# Each trial starts a writer that saves without end, kills it with SIGKILL a random 20-300 ms
# after its first acknowledged save, then reopens the store as the next start would and counts: acknowledged saves
# lost, entries whose files are gone (broken), and files left behind after the start's sweep.
set -uo pipefail
driver=$1
trials=${2:-200}
shift 2 || shift $#
stores=("${@:-annotation preferences expiries clipboard}")
read -r -a stores <<<"${stores[*]}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for store in "${stores[@]}"; do
    folder="$work/$store"
    rm -rf "$folder"
    lost=0 left=0 broken=0 acked=0
    for ((trial = 1; trial <= trials; trial++)); do
        "$driver" write "$store" "$folder" >"$work/out" 2>/dev/null &
        writer=$!
        # From its first acknowledged save, however long the start took.
        for ((wait = 0; wait < 200; wait++)); do
            grep -q '^ack ' "$work/out" && break
            sleep 0.05
        done
        sleep "0.$(printf '%03d' $((RANDOM % 280 + 20)))"
        kill -9 "$writer" 2>/dev/null
        wait "$writer" 2>/dev/null
        last=$(grep '^ack ' "$work/out" | tail -1 | cut -d' ' -f2)
        id=$(grep '^id ' "$work/out" | tail -1 | cut -d' ' -f2)
        # A line cut by the kill is no acknowledgement.
        [[ $last =~ ^[0-9]+$ ]] || last=0
        [[ $id =~ ^[0-9A-F-]{36}$ ]] || id=
        acked=$((acked + last))
        read -r _ l _ f _ b < <("$driver" check "$store" "$folder" "$last" "$id")
        lost=$((lost + l)) left=$((left + f)) broken=$((broken + b))
    done
    echo "$store: $trials kills, $acked saves acknowledged; lost $lost, broken $broken, left behind $left"
done
