#!/usr/bin/env bash
# What a large non-ASCII clipboard history costs a copy, on a private X11 desktop (Xvfb + openbox):
#   bench/clipboard-copy-to-file.sh <path to ombril> [copies, 7 by default] [history MB, 30 by default]
#     [gaps in seconds between the copies of a burst, "0.75 0.6" by default]
# The history holds 600 pinned texts of accented Latin, CJK and emoji (é, 中, 😀), in all about
# the size given. First, copies one at a time with xclip: the time from each copy until the
# history file holds it (median and max). Then, for each gap, bursts of three copies that far
# apart: how many of the middle copies were kept. Set QUORVEL_BUSY_CORES (for example "0,1") to
# pin Ombril to those cores beside two busy loops of their own; the load average is printed.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
ombril=$(realpath -e "$1")
copies=${2:-7}
megabytes=${3:-30}
read -r -a gaps <<<"${4:-0.75 0.6}"
private_ombril_folders
history=$QUORVEL_BINDINGS_DIR/clipboard-history.json

python3 - "$history" "$megabytes" <<'EOF'
import json, sys
path, megabytes = sys.argv[1], float(sys.argv[2])
line = "Le café résumé à la crème, 中文剪贴板记录 😀 naïve façade. "
size = int(megabytes * 1_000_000 / 600 / len(line.encode()))
entries = [{"id": "%08X-0000-4000-8000-000000000000" % i, "kind": "text", "content": "%d %s" % (i, line * size),
            "preview": "entry %d" % i, "pinned": True, "createdAt": 700000000.0 + i} for i in range(600)]
with open(path, "w") as f:
    json.dump(entries, f, ensure_ascii=False, separators=(",", ":"))
EOF
echo "history: $(($(stat -c %s "$history") / 1000000)) MB, $(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))))' "$history") entries"

pin=()
if [ -n "${QUORVEL_BUSY_CORES:-}" ]; then
  pin=(taskset -c "$QUORVEL_BUSY_CORES")
  for _ in 1 2; do "${pin[@]}" sh -c 'while :; do :; done' & done
fi
rm -f "$dir/ready"
"${pin[@]}" "$ombril" 2>"$dir/ombril.log" &
for _ in $(seq 1 12000); do [ -s "$dir/ready" ] && break; sleep 0.01; done
[ -s "$dir/ready" ] || { echo "ombril did not start" >&2; exit 1; }
sleep 2

copy() { printf '%s' "$1" | xclip -selection clipboard -i; }
# Waits until the history file, replaced whole at each save, holds the text; 20 s at most.
wait_in_file() {
  local inode="" now
  for _ in $(seq 1 4000); do
    now=$(stat -c %i "$history" 2>/dev/null || true)
    if [ "$now" != "$inode" ]; then
      inode=$now
      grep -qF "$1" "$history" && return 0
    fi
    sleep 0.005
  done
  return 1
}

times=()
for n in $(seq 1 "$copies"); do
  text="copied café 中 😀 $n $RANDOM"
  started=$(date +%s%N)
  copy "$text"
  if wait_in_file "$text"; then times+=($((($(date +%s%N) - started) / 1000000))); else times+=(20000); fi
  sleep 0.3
done
echo "copy to file: median $(median "${times[@]}") ms, max $(printf '%s\n' "${times[@]}" | sort -n | tail -n 1) ms (n=$copies: ${times[*]})"

for gap in "${gaps[@]}"; do
  kept=0
  for n in $(seq 1 "$copies"); do
    burst="burst $gap $n $RANDOM"
    copy "$burst first é"; sleep "$gap"
    copy "$burst middle 中"; sleep "$gap"
    copy "$burst last 😀"
    wait_in_file "$burst last" || true
    grep -qF "$burst middle" "$history" && kept=$((kept + 1))
  done
  echo "copies $gap s apart: $kept of $copies middle copies kept"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)${QUORVEL_BUSY_CORES:+, ombril pinned to cores $QUORVEL_BUSY_CORES beside two busy loops}"
