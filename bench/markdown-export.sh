#!/usr/bin/env bash
# The Markdown editor's exports of long documents, on a private X11 desktop:
#   bench/markdown-export.sh <path to bench_markdown_export>
# Generates a 100 kB and a 1.15 MB document (sections of a heading, a paragraph of English and
# Chinese with an inline formula, a two-item list, a pipe table and a code block), opens each in
# an editor window and exports it to HTML and to PDF. Prints the wall time of each export and the
# peak memory of the editor's processes (the window's own and its browser engine's, summed):
# resident and proportional (PSS, shared pages split between the processes). An export still
# running after QUORVEL_EXPORT_SECONDS (300) or above QUORVEL_EXPORT_MEMORY_MB (6144) MB resident
# is ended and reported as not finished.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
exporter=$(realpath "$1")
seconds=${QUORVEL_EXPORT_SECONDS:-300}
memory_mb=${QUORVEL_EXPORT_MEMORY_MB:-6144}
dir=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$dir"' EXIT
export HOME=$dir/home XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data
mkdir -p "$HOME"

# generate <bytes> <file>: sections until the document holds that many bytes.
generate() {
  python3 - "$1" >"$2" <<'PY'
import sys
size = int(sys.argv[1])
words = ("the quick notes on series and limits show how each term grows while the sum stays "
         "bounded").split()
chinese = "数列的每一项都在增长而总和保持有界"
sections, total, number = [], 0, 0
while total < size:
    number += 1
    paragraph = " ".join(words[(number + k) % len(words)] for k in range(52))
    section = (f"## Section {number}\n\n{paragraph} where $x_{{n}}^2$ holds, {chinese}"
               f"{chinese[:number % 7]}。\n\n- first item {number}\n- second item {number}\n\n"
               f"| a | b |\n|---|---|\n| {number} | {number * 2} |\n\n```\nvalue = {number} * 2\n```\n\n")
    sections.append(section)
    total += len(section.encode())
sys.stdout.write("".join(sections))
PY
}

# The process and every process below it.
process_tree() {
  ps -e -o pid=,ppid= | awk -v root="$1" '
    { parent[$1] = $2 }
    END { for (p in parent) { q = p; while (q > 1) { if (q == root) { print p; break } q = parent[q] } } }'
}

# export_once <document> <html|pdf>: one export, with its time and the peak memory of its tree.
export_once() {
  local document=$1 format=$2 output="$dir/out.$2" pid started peak_rss=0 peak_pss=0 rss pss ended=""
  rm -f "$output"
  started=$(date +%s%N)
  "$exporter" "$document" "$format" "$output" >"$dir/result" 2>/dev/null &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    rss=0 pss=0
    for p in $(process_tree "$pid"); do
      # A process that has just ended reads as nothing.
      rss=$(( rss + $(awk '/^VmRSS/ {n = $2} END {print n + 0}' /proc/"$p"/status 2>/dev/null || echo 0) ))
      pss=$(( pss + $(awk '/^Pss:/ {n = $2} END {print n + 0}' /proc/"$p"/smaps_rollup 2>/dev/null || echo 0) ))
    done
    [ "$rss" -gt "$peak_rss" ] && peak_rss=$rss
    [ "$pss" -gt "$peak_pss" ] && peak_pss=$pss
    if [ "$rss" -gt $(( memory_mb * 1024 )) ]; then ended="above ${memory_mb} MB"; fi
    if [ $(( ($(date +%s%N) - started) / 1000000000 )) -ge "$seconds" ]; then ended="after ${seconds} s"; fi
    if [ -n "$ended" ]; then
      kill -KILL $(process_tree "$pid") 2>/dev/null || true
      break
    fi
    sleep 0.2
  done
  wait "$pid" 2>/dev/null || true
  local result
  result=$(cat "$dir/result")
  [ -n "$ended" ] && result="$format export did not finish: ended $ended"
  [ -z "$result" ] && result="$format export: no result"
  if [ "$format" = pdf ] && [ -s "$output" ]; then
    result="$result, $(pdfinfo "$output" | awk '/^Pages:/ {print $2}') pages"
    # Every section and formula printed: each heading's text, and the formula's italic x with its
    # subscript, are found in the PDF's text (a part that starts a new sheet begins with a form feed).
    local text
    text=$(pdftotext "$output" - | tr -d '\f')
    result="$result, $(grep -c '^Section [0-9]' <<<"$text") of $(grep -c '^## Section' "$document") sections"
    result="$result, $(grep -o '𝑥𝑛 holds' <<<"$text" | wc -l) formulas"
  fi
  printf '%-9s %s; peak memory %d MB resident, %d MB PSS (whole run: window, preview and export)\n' \
    "$(basename "$document" .md)" "$result" $(( peak_rss / 1024 )) $(( peak_pss / 1024 ))
}

generate 100000 "$dir/100kB.md"
generate 1150000 "$dir/1150kB.md"
for document in "$dir/100kB.md" "$dir/1150kB.md"; do
  for format in html pdf; do
    export_once "$document" "$format"
  done
done
