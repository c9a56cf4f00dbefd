#!/usr/bin/env bash
# Full-disk saves of the data-file stores, on demand and as root (it mounts a 1 MiB tmpfs):
#   bench/data-file-full-disk.sh <bench_data_file_crash> [seconds] [stores...]
# A writer saves on the small disk, the disk is filled, the writer saves for `seconds` more and
# is killed; the store is then reopened as the next start would. Counted: saves acknowledged on
# the full disk, acknowledged saves missing afterwards (a failure reported as success), entries
# whose files are gone, and files left behind after the start's sweep.
set -uo pipefail
driver=$1
seconds=${2:-2}
shift 2 || shift $#
stores=("${@:-annotation preferences expiries clipboard}")
read -r -a stores <<<"${stores[*]}"
disk=$(mktemp -d)
mount -t tmpfs -o size=1m,mode=0700 tmpfs "$disk" || exit 77
trap 'umount "$disk"; rmdir "$disk"' EXIT

run() { # store folder seconds output
    "$1" >/dev/null 2>&1
    "$driver" write "$2" "$3" >"$5" 2>/dev/null &
    local writer=$!
    sleep "$4"
    kill -9 "$writer" 2>/dev/null
    wait "$writer" 2>/dev/null
}

for store in "${stores[@]}"; do
    folder="$disk/$store"
    run true "$store" "$folder" 1.5 "$disk/before"
    # Whatever is left, a block at a time and then a byte at a time.
    dd if=/dev/zero of="$disk/filler" bs=4096 2>/dev/null
    dd if=/dev/zero of="$disk/filler" bs=1 oflag=append conv=notrunc 2>/dev/null
    before=$(grep -c '^ack ' "$disk/before")
    run true "$store" "$folder" "$seconds" "$disk/full"
    full=$(grep -c '^ack ' "$disk/full")
    last=$(grep '^ack ' "$disk/full" "$disk/before" -h | tail -1 | cut -d' ' -f2)
    id=$(grep '^id ' "$disk/full" "$disk/before" -h | tail -1 | cut -d' ' -f2)
    [[ $last =~ ^[0-9]+$ ]] || last=0
    [[ $id =~ ^[0-9A-F-]{36}$ ]] || id=
    # The acknowledgements counted from 1 again in the second run: compare with that one's last.
    [[ $full -gt 0 ]] && last=$(grep '^ack ' "$disk/full" | tail -1 | cut -d' ' -f2)
    rm -f "$disk/filler"
    read -r _ lost _ left _ broken < <("$driver" check "$store" "$folder" "$last" "$id")
    echo "$store: $before saves before the disk filled, $full acknowledged on the full disk; lost $lost, broken $broken, left behind $left"
    rm -rf "$folder"
done
