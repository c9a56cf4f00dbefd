#!/usr/bin/env bash
# What a large clipboard history costs the start, on a private X11 desktop (Xvfb + openbox + trayer):
#   bench/clipboard-history-startup.sh <path to ombril> [starts] [history sizes in MB ...]
# (default: 7 starts with each of 0, 10 and 50 MB; the first size is the reference). Each history
# holds 1,000 pinned text entries of a thousandth of its size (words, capitals and line breaks,
# as copied prose or code comes); the size "full" is the fullest history the store keeps: 200
# unpinned texts of 1 MiB each (some 210 MB), and "full-set-aside" the same history beside three
# unreadable copies of it set aside by earlier starts, each naming an image. The sizes take turns, one start each per round, so that a change
# in the machine's load falls on all of them alike. For each size: the median process-start-to-
# ready-file time, the median CPU time until ready, and the resident memory 2 s after the last
# round's start. The bounds: at most twice the reference's median plus one second, and at most
# the file's size plus 60 MB resident; "full-set-aside" also at most 1.2 times the median of
# "full" when both are measured. The exit status is 1 when a size misses a bound.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
ombril=$(realpath "$1")
starts=${2:-7}
sizes=("${@:3}")
[ ${#sizes[@]} -gt 0 ] || sizes=(0 10 50)
private_ombril_folders
trayer --edge top --align right >/dev/null 2>&1 &

# Writes a history of $1 MB (1,000 pinned texts; none for 0; "full": 200 unpinned texts of 1 MiB)
# to $2.
write_history() {
  python3 - "$1" "$2" <<'PY'
import json, random, sys, uuid
full, path = sys.argv[1].startswith("full"), sys.argv[2]
megabytes = 0 if full else float(sys.argv[1])
count = 200 if full else 1000 if megabytes > 0 else 0
size = 1_048_576 if full else int(megabytes * 1_000_000 / count) if count else 0
words = "Lorem ipsum dolor sit amet, consectetur adipiscing elit; sed do eiusmod tempor".split()
rng = random.Random(7)
entries = []
for n in range(count):
    text, length, line = [], 0, 0
    while length < size:
        word = rng.choice(words)
        line += len(word) + 1
        if line > 72:
            word, line = word + "\n", 0
        text.append(word)
        length += len(word) + 1
    content = " ".join(text)[:size]
    entries.append({"content": content, "createdAt": 787000000.25 + n, "id": str(uuid.UUID(int=rng.getrandbits(128))).upper(),
                    "kind": "text", "pinned": not full, "preview": content[:120].replace("\n", " ")})
with open(path, "w") as out:
    json.dump(entries, out, separators=(",", ":"))
PY
}

history=$QUORVEL_BINDINGS_DIR/clipboard-history.json
for size in "${sizes[@]}"; do write_history "$size" "$dir/history-$size.json"; done
# Set-aside copies: the full history cut short (so unreadable), each naming an image of its own.
mkdir -p "$dir/set-aside"
if [ -f "$dir/history-full-set-aside.json" ]; then
  for n in 1 2 3; do
    { head -c -2 "$dir/history-full-set-aside.json"
      printf ',{"content":"clipboard-history-assets\\/%064d.png","kind":"image"' "$n"
    } >"$dir/set-aside/clipboard-history-corrupt-2026-01-0${n}T00-00-00Z.json"
  done
fi
# Each start reads its own copy: a save may rewrite the file while it runs. The set-aside copies,
# with what a start remembers of them, are moved in only for their own size, and keep their times.
start_with() {
  cp "$dir/history-$1.json" "$history"
  if [ "$1" = full-set-aside ]; then
    mv "$dir"/set-aside/clipboard-history-* "$QUORVEL_BINDINGS_DIR/"
  else
    mv "$QUORVEL_BINDINGS_DIR"/clipboard-history-corrupt-*.json "$QUORVEL_BINDINGS_DIR"/clipboard-history-set-aside-* \
      "$dir/set-aside/" 2>/dev/null || true
  fi
  start_once "$ombril"
}
declare -A times cpus resident
# Warms font and icon caches, and lets a start meet each size once before any is measured.
for size in "${sizes[@]}"; do
  read -r pid _ _ < <(start_with "$size")
  stop "$pid"
done
for round in $(seq "$starts"); do
  for size in "${sizes[@]}"; do
    read -r pid micros cpu < <(start_with "$size")
    if [ "$round" = "$starts" ]; then
      sleep 2
      resident[$size]=$(awk '/VmRSS/ {print int($2 / 1024)}' /proc/"$pid"/status)
    fi
    stop "$pid"
    times[$size]+="$micros "
    cpus[$size]+="$cpu "
  done
done

load=$(cut -d' ' -f1 /proc/loadavg)
# shellcheck disable=SC2086 # the lists are words on purpose
empty=$(median ${times[${sizes[0]}]})
within=0
for size in "${sizes[@]}"; do
  # shellcheck disable=SC2086
  wall=$(median ${times[$size]})
  # shellcheck disable=SC2086
  cpu=$(median ${cpus[$size]})
  bytes=$(stat -c %s "$dir/history-$size.json")
  bound=$((2 * empty / 1000 + 1000))
  memory_bound=$((bytes / 1048576 + 60))
  verdict=within
  if [ "${sizes[0]}" != "$size" ] && { [ $((wall / 1000)) -gt "$bound" ] || [ "${resident[$size]}" -gt "$memory_bound" ]; }; then
    verdict=OVER
    within=1
  fi
  if [ "$size" = full-set-aside ] && [ -n "${times[full]:-}" ]; then
    # shellcheck disable=SC2086
    full_wall=$(median ${times[full]})
    bound=$((full_wall * 12 / 10000))
    if [ $((wall / 1000)) -gt "$bound" ]; then
      verdict=OVER
      within=1
    fi
  fi
  echo "$size$([[ "$size" = full* ]] || echo ' MB') history ($bytes bytes): start to ready median $((wall / 1000)) ms over $starts starts" \
    "(bound $bound ms), $((cpu / 1000)) ms on the CPU, resident ${resident[$size]} MB" \
    "(bound $memory_bound MB): $verdict; load average $load"
done
exit "$within"
