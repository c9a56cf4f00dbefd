#!/usr/bin/env bash
# Screenshots of the launcher panel for a person to look at, on a private X11 desktop (Xvfb +
# openbox): the key grid and the search mode, in English and in Simplified Chinese.
#   bench/panel-screenshots.sh <path to ombril> [output folder, default .]
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
ombril=$(realpath "$1")
out=$(realpath "${2:-.}")
dir=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$dir"' EXIT
export QUORVEL_DISABLE_UPDATER=1 QUORVEL_OPEN_LOG=$dir/open.log
unset QT_QPA_PLATFORM

count() { cat "$QUORVEL_EVENT_LOG" 2>/dev/null | grep -c "^$1 " || true; }
wait_for() { for _ in $(seq 1 2000); do "$@" && return 0; sleep 0.005; done; echo "timed out: $*" >&2; return 1; }
panel() { xdotool search --onlyvisible --name '^Ombril$' 2>/dev/null | head -n 1; }
# An xwd dump of a 24-bit window (32 bits a pixel) on standard input, as a PNG file.
png() {
  python3 -c '
import struct, sys, zlib
data = sys.stdin.buffer.read()
f = struct.unpack(">25I", data[:100])
size, width, height, lsb, line, colors = f[0], f[4], f[5], f[7] == 0, f[12], f[19]
pixels = data[size + 12 * colors:]
rows = b""
for y in range(height):
    row = pixels[y * line:y * line + 4 * width]
    rows += b"\0" + b"".join((row[i + 2:i + 3] + row[i + 1:i + 2] + row[i:i + 1]) if lsb else row[i + 1:i + 4] for i in range(0, 4 * width, 4))
chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
' "$1"
}
shoot() {
  # The first frame after mapping takes a moment to be drawn.
  sleep 0.4
  xwd -silent -id "$(panel)" | png "$out/panel-$1.png"
  echo "screenshot: $out/panel-$1.png"
}

for language in english simplifiedChinese; do
  home=$dir/$language
  export HOME=$home/home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data QUORVEL_BINDINGS_DIR=$home/bindings
  export QUORVEL_EVENT_LOG=$home/events.log QUORVEL_APP_LANGUAGE=$language
  mkdir -p "$QUORVEL_BINDINGS_DIR"
  cat >"$QUORVEL_BINDINGS_DIR/bindings.json" <<'JSON'
[{"directKey": "u", "id": "site", "kind": "url", "subtitle": "", "target": "https://example.org/u", "title": "Example site", "trigger": "site"},
 {"directKey": "m", "id": "mail", "kind": "url", "subtitle": "", "target": "https://mail.example/", "title": "Mail", "trigger": "mail"}]
JSON
  "$ombril" 2>"$home/ombril.log" &
  pid=$!
  wait_for eval '[ "$(count hotkeys.registered)" -gt 0 ]'
  xdotool key super+alt+shift+l
  wait_for eval '[ -n "$(panel)" ]'
  shoot "grid-$language"
  xdotool key space type a
  shoot "search-$language"
  kill "$pid"
  wait "$pid" || true
done
