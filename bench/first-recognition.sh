#!/usr/bin/env bash
# The first text recognition after launch, on a private X11 desktop (Xvfb + openbox):
#   bench/first-recognition.sh <path to ombril> [launches]
# Each launch: ombril starts and is ready, an image of one English line is copied with xclip
# (seeing it, ombril warms the recognition engine up) and at once a global key bound to "OCR
# Clipboard Image" is pressed; timed from the key to the recognized text on the clipboard. Also
# the resident memory and the shared libraries mapped when ready and after the recognition.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
ombril=$(realpath "$1")
launches=${2:-10}
private_ombril_folders
cat >"$QUORVEL_BINDINGS_DIR/bindings.json" <<'JSON'
[{"directKey": "o", "globalTrigger": true, "id": "ocr", "kind": "builtInAction", "subtitle": "", "target": "ocrClipboardImage", "title": "OCR", "trigger": ""}]
JSON
convert -size 700x120 xc:white -font DejaVu-Sans -pointsize 48 -fill black -annotate +20+80 'Ombril reads this' "$dir/line.png"

libraries() { awk '$6 ~ /\.so/ {print $6}' /proc/"$1"/maps | sort -u | wc -l; }
resident() { awk '/VmRSS/ {print int($2 / 1024)}' /proc/"$1"/status; }
clipboard_text() { xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null || true; }
offers_image() { xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -q image/png; }
recognized() { [ "$(clipboard_text)" = "Ombril reads this" ]; }

times=()
for n in $(seq 1 "$launches"); do
  rm -f "$dir/ready"
  "$ombril" 2>"$dir/ombril.log" &
  pid=$!
  wait_for test -s "$dir/ready"
  sleep 1
  ready="$(resident "$pid") MB, $(libraries "$pid") libraries"
  xclip -selection clipboard -t image/png -i "$dir/line.png" &
  wait_for offers_image
  started=$(date +%s%N)
  xdotool key --delay 0 super+o
  for _ in $(seq 1 6000); do recognized && break; sleep 0.005; done
  recognized || { echo "no text recognized" >&2; cat "$dir/ombril.log" >&2; exit 1; }
  times+=("$(( ($(date +%s%N) - started) / 1000 ))")
  [ "$n" -eq 1 ] && echo "ready: $ready; after the first recognition: $(resident "$pid") MB, $(libraries "$pid") libraries"
  kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
  echo "" | xclip -selection clipboard -i
done
printf '%s\n' "${times[@]}" | awk '{printf "%.1f\n", $1 / 1000}' | summary | sed 's/^/first recognition after launch, key to text: /'
