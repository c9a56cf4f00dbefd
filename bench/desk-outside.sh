#!/usr/bin/env bash
# The desk tools seen from outside, beside the programs people use instead, on a private X11
# desktop (Xvfb + openbox):
#   bench/desk-outside.sh <path to ombril> [keystrokes]
# A key goes in through XTEST and bench/tools/pixel_response.c times the moment the pixels of the
# answer change: the calculator's board beside gnome-calculator's (used when installed; nothing
# installs it), and the Markdown preview of a 100 KB document, debounce included. (ghostwriter's
# preview, Debian 12's, never came up on such a desktop, so it is not measured beside it.)
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
ombril=$(realpath "$1")
keystrokes=${2:-30}
private_ombril_folders
cc -O2 "$root/bench/tools/pixel_response.c" -o "$dir/pixel_response" -lX11 -lXtst

cat >"$QUORVEL_BINDINGS_DIR/bindings.json" <<'JSON'
[{"directKey": "k", "globalTrigger": true, "id": "key-k", "kind": "builtInAction", "subtitle": "",
  "target": "openCalculator", "title": "Calculator", "trigger": ""}]
JSON
# 100 KB of headings, prose, lists, code and a table, the kind of page people keep notes in.
section='## Section

Some *prose* with **bold** words, `code`, a [link](https://example.org) and more text to wrap.

- one item
- another item with a longer line of text

```
let x = 42;
```

| a | b |
|---|---|
| 1 | 2 |

'
: >"$dir/notes.md"
while [ "$(stat -c %s "$dir/notes.md")" -lt 102400 ]; do printf '%s' "$section" >>"$dir/notes.md"; done

# The first visible window matching: "name REGEX" or "class REGEX".
window_named() { xdotool search --onlyvisible "--$1" "$2" 2>/dev/null | head -n 1; }
geometry() { xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}'; }
# Times `keystrokes` keys into the window found by $2 $3 (see window_named), watching the part
# given by the awk program $4 over its width and height ("x y w h").
measure() {
  local label=$1 how=$2 title=$3 area=$4 window w h
  shift 4
  wait_for window_named "$how" "$title" >/dev/null
  window=$(window_named "$how" "$title")
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  read -r w h < <(geometry "$window")
  # shellcheck disable=SC2046
  "$dir/pixel_response" "$window" $(awk -v w="$w" -v h="$h" "BEGIN {$area}") "$keystrokes" "$@" \
    | grep -v timeout | summary | sed "s/^/$label: /"
}

"$ombril" 2>"$dir/ombril.log" &
wait_for test -s "$dir/ready"
xdotool key super+k
measure "ombril calculator, key to board changed" name '^Calculator$' 'print 0, 0, w, h' 1 BackSpace
if command -v gnome-calculator >/dev/null; then
  gnome-calculator >/dev/null 2>&1 &
  measure "gnome-calculator, key to board changed" class 'gnome-calculator' 'print 0, 0, w, h' 1 BackSpace
fi

# The preview is the right half of the split window, below the toolbar.
(cd "$dir" && "$ombril" notes.md)
measure "ombril Markdown, key to preview changed (100 KB)" name '^notes.md' 'print int(w * 0.55), 60, int(w * 0.45) - 10, h - 80' a BackSpace
