#!/usr/bin/env bash
# Screenshots of the launcher panel for a person to look at, on a private X11 desktop (Xvfb +
# openbox): the key grid and the search mode, in English and in Simplified Chinese.
#   bench/panel-screenshots.sh <path to ombril> [output folder, default .]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${QUORVEL_BENCH_IN_SESSION:-}" ]; then
  export QUORVEL_BENCH_IN_SESSION=1
  exec "$root/tests/x11/run-in-x11-session.sh" "$0" "$@"
fi
ombril=$(realpath "$1")
out=$(realpath "${2:-.}")
command -v convert >/dev/null || { echo "convert (ImageMagick) is needed" >&2; exit 1; }
dir=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$dir"' EXIT
export QUORVEL_DISABLE_UPDATER=1 QUORVEL_OPEN_LOG=$dir/open.log
unset QT_QPA_PLATFORM

count() { grep -c "^$1 " "$QUORVEL_EVENT_LOG" 2>/dev/null || true; }
wait_for() { for _ in $(seq 1 2000); do "$@" && return 0; sleep 0.005; done; echo "timed out: $*" >&2; return 1; }
panel() { xdotool search --onlyvisible --name '^Quorvel$' 2>/dev/null | head -n 1; }
shoot() {
  # The first frame after mapping takes a moment to be drawn.
  sleep 0.4
  xwd -silent -id "$(panel)" | convert xwd:- "$out/panel-$1.png"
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
