#!/usr/bin/env bash
# Two builds of Ombril side by side, where a busy machine or a large history makes the main thread
# wait, on a private X11 desktop (Xvfb + openbox):
#   bench/main-thread-waits.sh <before: path to ombril> <after: path to ombril> [part ...]
# Parts (all by default, in this order):
#   chords     a global chord (Super+G, bound to Settings in a fresh bindings file) to the Settings
#              window mapped, the first opening after a fresh start; then the panel's chord
#              (Super+Alt+Shift+L) to the panel mapped, its first opening and two more. Quiet, then
#              with `stress-ng --hdd 2 --hdd-bytes 2G` writing to the data folders' disk.
#   keys       "12*3+N" typed 10 ms after the panel's chord (Ctrl+Space) with 8 busy loops on the
#              app's cores; Return copies the calculator's answer, so a trial counts when the
#              clipboard then holds 36+N: every key reached the search field, in order.
#   clipboard  a history of HISTORY_MB MB of non-ASCII text (é, 中, 😀), quiet and with 2 busy loops
#              on the app's cores: a copy to its line in clipboard-history.json; three texts copied
#              0.75 s apart, and three 0.6 s apart, and whether the middle one was kept.
#   idle       bench/idle-footprint.sh on both builds.
# Environment:
#   TRIALS (5)          fresh starts per build: per condition for chords, for both conditions in turn
#                       for clipboard
#   KEY_TRIALS (30)     keys trials per build, KEY_BLOCK (10) of them per start
#   CLIP_ROUNDS (1)     rounds per gap and condition per start
#   HISTORY_MB (30)     the clipboard history's size
#   IDLE_INSTANCES, IDLE_SECONDS   see idle-footprint.sh
#   APP_CORES           Ombril, the X server and openbox (the last two processors)
#   OTHER_CORES         this script, its tools and stress-ng (the others)
#   STRESS_OPTIONS      the disk writer's (--hdd 2 --hdd-bytes 2G)
#   BENCH_DATA          where each start's fresh data folders go (/var/tmp): on the disk under
#                       test, not tmpfs
# The builds take turns, one start each per trial, so that a change in the machine's load falls on
# both alike; every time is a median over the trials, counts are totals. Each part prints its
# trials as it goes; the table at the end gives the load averages (1, 5, 15 min) at the start and
# end of each part, and the disk part the time of a 4 kB write and fsync at its start and end.
set -euo pipefail
. "$(dirname "$0")/in-x11-session.sh"
[ $# -ge 2 ] || { echo "usage: $0 <before ombril> <after ombril> [chords|keys|clipboard|idle ...]" >&2; exit 2; }
builds=("$(realpath "$1")" "$(realpath "$2")")
names=(before after)
shift 2
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(chords keys clipboard idle)
trials=${TRIALS:-5}
key_trials=${KEY_TRIALS:-30}
key_block=${KEY_BLOCK:-10}
clip_rounds=${CLIP_ROUNDS:-1}
history_mb=${HISTORY_MB:-30}
processors=$(nproc)
app_cores=${APP_CORES:-$((processors - 2)),$((processors - 1))}
other_cores=${OTHER_CORES:-0-$((processors - 3))}
unset QT_QPA_PLATFORM

base=$(mktemp -d -p "${BENCH_DATA:-/var/tmp}" ombril-bench.XXXXXX)
if [ "$(stat -f -c %T "$base")" = tmpfs ]; then
  echo "$base is on tmpfs: set BENCH_DATA to a folder on the disk under test" >&2
  rm -rf "$base"
  exit 2
fi
# Every process this script starts, ended by its id at the end: those still running as this
# script's children, so that an id the system has since given to another process is left alone.
started=()
finish() {
  local p
  for p in "${started[@]}"; do
    [ "$(sed 's/.*) //' /proc/"$p"/stat 2>/dev/null | cut -d' ' -f2)" != $$ ] || kill "$p" 2>/dev/null || true
  done
  for p in "${started[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$base"
}
trap finish EXIT
# Ombril and its desktop on their cores; this script, its tools and the disk writer on the others.
for p in ${QUORVEL_X11_SESSION_PIDS:-}; do taskset -pc "$app_cores" "$p" >/dev/null; done
taskset -pc "$other_cores" $$ >/dev/null

watcher=$base/window-watcher
c++ -O2 "$root/bench/window_map_latency.cpp" -o "$watcher" -lxcb -lxcb-keysyms -lxcb-xtest
table=$base/table
load() { cut -d' ' -f1-3 /proc/loadavg; }
# A row of the table: figure, before, after, load.
row() { printf '%s|%s|%s|%s\n' "$@" >>"$table"; }
now_ms() { echo $(( ${EPOCHREALTIME/./} / 1000 )); }
sleep_until_ms() {
  local left=$(( $1 - $(now_ms) ))
  [ "$left" -le 0 ] || sleep "$((left / 1000)).$(printf '%03d' $((left % 1000)))"
}
# The median of the numbers given, "-" for none.
med() {
  printf '%s\n' "$@" | grep -E '^[0-9.]+$' | sort -g \
    | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else printf "%.0f\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
# "<median> ms" of the milliseconds given after the limit $1, a "timeout" counted at the limit
# and the number of them named.
latency() {
  local limit=$1 timeouts values=() v
  shift
  timeouts=$(printf '%s\n' "$@" | grep -c timeout || true)
  for v in "$@"; do if [ "$v" = timeout ]; then values+=("$limit"); else values+=("$v"); fi; done
  echo "$(med "${values[@]}") ms$([ "$timeouts" -eq 0 ] || echo " ($timeouts over $((limit / 1000)) s)")"
}

# A fresh data folder for one start, in $folder.
fresh_folder() {
  folder=$(mktemp -d -p "$base" start.XXXXXX)
  mkdir -p "$folder/bindings" "$folder/config/Quorvel" "$folder/home" "$folder/data" "$folder/run"
}
# Starts build $1 on $folder, pinned to the app's cores, and waits until its global keys are
# registered; $app is its id.
launch() {
  env HOME="$folder/home" XDG_CONFIG_HOME="$folder/config" XDG_DATA_HOME="$folder/data" \
    QUORVEL_BINDINGS_DIR="$folder/bindings" QUORVEL_PID_FILE="$folder/run/ombril.pid" \
    QUORVEL_APP_DELEGATE_READY_FILE="$folder/run/ready" QUORVEL_EVENT_LOG="$folder/events.log" \
    QUORVEL_DISABLE_UPDATER=1 QUORVEL_ACCEPT_SYNTHETIC_MODIFIERS=1 QUORVEL_APP_LANGUAGE=english \
    taskset -c "$app_cores" "$1" 2>"$folder/ombril.log" &
  app=$!
  started+=("$app")
  local deadline=$(( $(now_ms) + 60000 ))
  until grep -qs '^hotkeys.registered ' "$folder/events.log"; do
    kill -0 "$app" 2>/dev/null || { echo "$1 ended at its start: $(tail -n 3 "$folder/ombril.log")" >&2; exit 1; }
    [ "$(now_ms)" -lt "$deadline" ] || { echo "$1 did not register its keys within 60 s" >&2; exit 1; }
    sleep 0.02
  done
}
# Ends $app (SIGTERM, SIGKILL after 20 s) and removes its folder.
halt() {
  kill -TERM "$app" 2>/dev/null || true
  local n
  for n in $(seq 1 2000); do kill -0 "$app" 2>/dev/null || break; sleep 0.01; done
  if kill -0 "$app" 2>/dev/null; then
    echo "$app did not end within 20 s of SIGTERM: killed" >&2
    kill -KILL "$app"
  fi
  wait "$app" 2>/dev/null || true
  rm -rf "$folder"
}
# $1 loops spinning on the app's cores; their ids in $spinners.
spin() {
  spinners=()
  local n
  for n in $(seq 1 "$1"); do
    taskset -c "$app_cores" sh -c 'while :; do :; done' &
    spinners+=($!)
    started+=($!)
  done
}
unspin() {
  local p
  for p in "${spinners[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  spinners=()
}
# Puts text $1 on the clipboard; xclip ($copier) serves it in the foreground until another owner
# takes over, then ends.
copy() {
  printf '%s' "$1" | xclip -quiet -selection clipboard >/dev/null 2>&1 &
  copier=$!
  started+=("$copier")
}
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null || true; }
# Waits until file $1 holds text $2, looking again whenever the file changes, until $3 (ms).
file_holds() {
  local seen="" stamp
  while [ "$(now_ms)" -lt "$3" ]; do
    stamp=$(stat -c '%i %.9Y %s' "$1" 2>/dev/null || true)
    if [ -n "$stamp" ] && [ "$stamp" != "$seen" ]; then
      seen=$stamp
      grep -qF -- "$2" "$1" && return 0
    fi
    sleep 0.01
  done
  return 1
}
# Milliseconds for a 4 kB write and its fsync in the data folders' disk: median of 5.
fsync_ms() {
  python3 - "$base" <<'PY'
import os, sys, time
times = []
for n in range(5):
    path = os.path.join(sys.argv[1], "probe")
    started = time.monotonic()
    with open(path, "wb") as out:
        out.write(b"x" * 4096)
        out.flush()
        os.fsync(out.fileno())
    times.append((time.monotonic() - started) * 1000)
    os.remove(path)
print("%.0f" % sorted(times)[2])
PY
}

panel_class=ombril
settings_binding='[{"directKey": "g", "globalTrigger": true, "id": "bench-settings", "kind": "builtInAction", "subtitle": "", "target": "openSettings", "title": "Settings", "trigger": ""}]'

chords() {
  local condition stress="" trial b line settings panel
  for condition in quiet disk; do
    if [ "$condition" = disk ]; then
      # shellcheck disable=SC2086 # the options are words on purpose
      taskset -c "$other_cores" stress-ng ${STRESS_OPTIONS:---hdd 2 --hdd-bytes 2G} --temp-path "$base" --timeout 3600s \
        >"$base/stress.log" 2>&1 &
      stress=$!
      started+=("$stress")
      sleep 10 # the writers fill the page cache first; from then on a sync waits for the disk
    fi
    local first_load first_fsync last_fsync
    first_load=$(load)
    first_fsync=$(fsync_ms)
    echo "chords, $condition: a 4 kB write and fsync $first_fsync ms; $(uptime)"
    declare -A settings_ms=() panel_first=() panel_warm=()
    for trial in $(seq "$trials"); do
      for b in 0 1; do
        fresh_folder
        printf '%s' "$settings_binding" >"$folder/bindings/bindings.json"
        launch "${builds[b]}"
        sleep 1
        line=$("$watcher" "$panel_class" 1 open-keys Super_L+g close-keys Super_L+g)
        settings=$(echo "$line" | awk '{print $1}')
        line=$("$watcher" "$panel_class" 3 open-keys Super_L+Alt_L+Shift_L+l close-keys Escape)
        mapfile -t panel < <(echo "$line" | awk '{print $1}')
        halt
        settings_ms[$b]+="$settings "
        panel_first[$b]+="${panel[0]:-timeout} "
        panel_warm[$b]+="${panel[*]:1} "
        echo "  trial $trial ${names[b]}: Settings $settings ms, panel ${panel[*]} ms"
      done
    done
    last_fsync=$(fsync_ms)
    echo "chords, $condition, end: a 4 kB write and fsync $last_fsync ms"
    if [ -n "$stress" ]; then
      kill -TERM "$stress" 2>/dev/null || true
      wait "$stress" 2>/dev/null || true
      stress=""
    fi
    local span
    span="$first_load → $(load)"
    row "a 4 kB write and fsync in the data folder, $condition (start, end)" "$first_fsync, $last_fsync ms" "(the same)" "$span"
    # shellcheck disable=SC2086 # the lists are words on purpose
    row "chord → Settings mapped, first opening, $condition" "$(latency 10000 ${settings_ms[0]})" "$(latency 10000 ${settings_ms[1]})" "$span"
    # shellcheck disable=SC2086
    row "chord → panel mapped, first opening, $condition" "$(latency 10000 ${panel_first[0]})" "$(latency 10000 ${panel_first[1]})" "$span"
    # shellcheck disable=SC2086
    row "chord → panel mapped, 2nd and 3rd openings, $condition" "$(latency 10000 ${panel_warm[0]})" "$(latency 10000 ${panel_warm[1]})" "$span"
    unset settings_ms panel_first panel_warm
  done
}

# Few requests to the X server, which shares its cores with the busy loops: the event log says
# when the panel was shown, the focus when it has the keys, and the clipboard is read once its
# former owner has let it go.
shown_count() { grep -c '^panel.shown ' "$folder/events.log" || true; }
panel_active() { [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = Ombril ]; }
within() { local deadline=$(( $(now_ms) + $1 )); shift; until "$@"; do [ "$(now_ms)" -lt "$deadline" ] || return 1; sleep 0.02; done; }
keys() {
  xterm -T previous-work &
  local front=$!
  started+=("$front")
  within 10000 xdotool search --name '^previous-work$' >/dev/null
  local first_load done_trials=(0 0) reached=(0 0) first_reached=(0 0) firsts=0 b n trial expected copied shown failures=""
  first_load=$(load)
  echo "keys: $(uptime)"
  while [ "${done_trials[1]}" -lt "$key_trials" ]; do
    for b in 0 1; do
      fresh_folder
      echo '{"QuorvelSpotlightStylePanelHotkey": true}' >"$folder/config/Quorvel/preferences.json"
      launch "${builds[b]}"
      sleep 1
      spin 8
      for trial in $(seq "$key_block"); do
        [ "${done_trials[b]}" -lt "$key_trials" ] || break
        n=$(( done_trials[b] + 1 ))
        done_trials[b]=$n
        expected=$((36 + n))
        copy ""
        shown=$(shown_count)
        xdotool key --delay 0 ctrl+space sleep 0.01 type --delay 1 "12*3+$n"
        copied="(no panel)"
        if within 15000 eval '[ "$(shown_count)" -gt "$shown" ]' && within 5000 panel_active; then
          xdotool key Return
          if within 15000 eval '! kill -0 "$copier" 2>/dev/null'; then
            copied=$(clipboard)
          elif panel_active; then
            copied="(nothing copied in 15 s, the panel still open)"
          else
            copied="(nothing copied in 15 s, the panel closed)"
          fi
        fi
        if [ "$copied" = "$expected" ]; then
          reached[b]=$(( reached[b] + 1 ))
          [ "$trial" != 1 ] || first_reached[b]=$(( first_reached[b] + 1 ))
        else
          failures+="  ${names[b]} trial $n: copied \"$copied\", expected $expected"$'\n'
        fi
        within 5000 eval '! panel_active' || { xdotool key Escape; within 5000 eval '! panel_active' || true; }
      done
      unspin
      halt
    done
    firsts=$((firsts + 1))
  done
  kill "$front" 2>/dev/null || true
  printf '%s' "$failures"
  row "keys 10 ms after the panel chord reach the field, 8 busy loops (of them first after a start)" \
    "${reached[0]} of $key_trials (${first_reached[0]} of $firsts)" "${reached[1]} of $key_trials (${first_reached[1]} of $firsts)" "$first_load → $(load)"
}

# Writes a history of $1 MB to $2: 1,000 pinned texts of words among which é, 中 and 😀, as
# copied prose in several languages comes.
write_history() {
  python3 - "$1" "$2" <<'PY'
import json, random, sys, uuid
megabytes, path = float(sys.argv[1]), sys.argv[2]
count = 1000
size = int(megabytes * 1_000_000 / count)
words = "Lorem ipsum café déjà vu naïve 中文 剪贴板 历史 😀 🎉 dolor sit amet, élan über".split()
rng = random.Random(7)
# Lines of up to 72 characters, each entry a random run of them.
lines = []
for _ in range(4000):
    line = []
    while sum(len(w) + 1 for w in line) < 64:
        line.append(rng.choice(words))
    lines.append(" ".join(line) + "\n")
entries = []
for n in range(count):
    text, length = [], 0
    while length < size:
        line = rng.choice(lines)
        text.append(line)
        length += len(line.encode())
    content = "".join(text).encode()[:size].decode("utf-8", "ignore")
    entries.append({"content": content, "createdAt": 787000000.25 + n, "id": str(uuid.UUID(int=rng.getrandbits(128))).upper(),
                    "kind": "text", "pinned": True, "preview": content[:120].replace("\n", " ")})
with open(path, "w", encoding="utf-8") as out:
    json.dump(entries, out, ensure_ascii=False, separators=(",", ":"))
PY
}
# Copies three texts $1 s apart; $kept is 1 when the middle one reached the history file, 0 when
# not, "-" when the last one did not reach it within a minute either.
middle_kept() {
  local gap_ms tag started history=$folder/bindings/clipboard-history.json
  gap_ms=$(awk -v g="$1" 'BEGIN {print int(g * 1000)}')
  tag=$RANDOM$RANDOM
  started=$(now_ms)
  copy "bench-A-$tag- café"
  sleep_until_ms $((started + gap_ms))
  copy "bench-B-$tag- 中文"
  sleep_until_ms $((started + 2 * gap_ms))
  copy "bench-C-$tag- 😀"
  if ! file_holds "$history" "bench-C-$tag-" $(( $(now_ms) + 60000 )); then
    kept=-
  elif grep -qF -- "bench-B-$tag-" "$history"; then
    kept=1
  else
    kept=0
  fi
  sleep 0.6
}
# One start per trial and build: quiet first, then with two busy loops on the app's cores.
clipboard_part() {
  local history_file=$base/history.json trial condition b started ms gap first_load line
  write_history "$history_mb" "$history_file"
  first_load=$(load)
  echo "clipboard: history of $(stat -c %s "$history_file") bytes; $(uptime)"
  declare -A to_file=() kept_count=() rounds=() lost_last=()
  for trial in $(seq "$trials"); do
    for b in 0 1; do
      fresh_folder
      cp "$history_file" "$folder/bindings/clipboard-history.json"
      launch "${builds[b]}"
      sleep 2
      line=""
      for condition in quiet busy; do
        [ "$condition" = quiet ] || spin 2
        started=$(now_ms)
        copy "bench-copy-$trial-$b-$condition- café 中文 😀"
        if file_holds "$folder/bindings/clipboard-history.json" "bench-copy-$trial-$b-$condition-" $((started + 60000)); then
          ms=$(( $(now_ms) - started ))
        else
          ms=timeout
        fi
        to_file[$condition,$b]+="$ms "
        line+=" $condition: copy → file $ms ms,"
        for gap in 0.75 0.6; do
          for _ in $(seq "$clip_rounds"); do
            middle_kept "$gap"
            rounds[$condition,$b,$gap]=$(( ${rounds[$condition,$b,$gap]:-0} + 1 ))
            case $kept in
              1) kept_count[$condition,$b,$gap]=$(( ${kept_count[$condition,$b,$gap]:-0} + 1 )) ;;
              -) lost_last[$condition,$b,$gap]=$(( ${lost_last[$condition,$b,$gap]:-0} + 1 )) ;;
            esac
            line+=" $gap s $kept"
          done
        done
        [ "$condition" = quiet ] || unspin
      done
      halt
      echo "  trial $trial ${names[b]}:$line"
    done
  done
  local span cells=()
  span="$first_load → $(load)"
  for condition in quiet busy; do
    for b in 0 1; do
      # shellcheck disable=SC2086 # the list is words on purpose
      cells[b]=$(latency 60000 ${to_file[$condition,$b]})
    done
    row "${history_mb} MB non-ASCII history: copy → file, $condition" "${cells[0]}" "${cells[1]}" "$span"
    for gap in 0.75 0.6; do
      for b in 0 1; do
        cells[b]="${kept_count[$condition,$b,$gap]:-0} of ${rounds[$condition,$b,$gap]:-0} kept"
        [ -z "${lost_last[$condition,$b,$gap]:-}" ] || cells[b]+=" (${lost_last[$condition,$b,$gap]}: last copy not written in 60 s)"
      done
      row "${history_mb} MB history: middle of 3 copies $gap s apart, $condition" "${cells[0]}" "${cells[1]}" "$span"
    done
  done
}

idle() {
  local first_load lines=()
  first_load=$(load)
  "$root/bench/idle-footprint.sh" "${builds[0]}" "${builds[1]}" | tee "$base/idle"
  # One line per build, in the order given.
  mapfile -t lines < <(grep '^idle /' "$base/idle" | sed 's/^[^:]*: //; s/; load at the end.*//')
  row "idle after 62 s: ombril; guard (median of ${IDLE_INSTANCES:-5})" "${lines[0]:--}" "${lines[1]:--}" "$first_load → $(load)"
}

echo "before: ${builds[0]}"
echo "after:  ${builds[1]}"
echo "Ombril and the X server on processors $app_cores, this script and stress-ng on $other_cores; data in $base"
for part in "${parts[@]}"; do
  case $part in
    chords) chords ;;
    keys) keys ;;
    clipboard) clipboard_part ;;
    idle) idle ;;
    *) echo "unknown part: $part" >&2; exit 2 ;;
  esac
done
echo
{ echo "figure|before|after|load (1, 5, 15 min) start → end"; cat "$table"; } | column -t -s '|'
