#!/usr/bin/env bash
# installed-tree.sh <cmake> <build folder> <bindir> <helper dir> <module dir> <datadir>
# Installs the build into a temporary prefix (with a space in its path) and checks what a user
# gets: only `ombril` on the PATH, a desktop entry that validates and starts it, the icon in the
# hicolor theme, and an installed ombril that starts its keyboard guard and loads an engine
# module from where the install put them. Run inside a private X11 session.
set -uo pipefail
cmake=$1 build=$2 bindir=$3 helperdir=$4 moduledir=$5 datadir=$6

fail() { echo "FAILED: $*"; exit 1; }
work=$(mktemp -d)
ombril_pid=
cleanup() {
  [ -n "$ombril_pid" ] && kill "$ombril_pid" 2>/dev/null && wait "$ombril_pid"
  rm -rf "$work"
}
trap cleanup EXIT
prefix="$work/installed copy"

# Polls for up to 30 s whether the command named succeeds.
within_30s() {
  for _ in $(seq 1 300); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || fail "install: $(tail -n 5 "$work/install.log")"

[ "$(ls "$prefix/$bindir")" = ombril ] || fail "$bindir holds $(ls "$prefix/$bindir" | tr '\n' ' ')"
for helper in ombril-markdown ombril-keyboard-guard; do
  [ -x "$prefix/$helperdir/$helper" ] || fail "$helper is not in $helperdir"
done
for module in ombril-media ombril-recognition; do
  [ -f "$prefix/$moduledir/$module.so" ] || fail "$module.so is not in $moduledir"
done

. "$(dirname "$0")/desktop-entry.sh"
check_desktop_entry "$prefix" "$bindir" "$datadir"
[ -s "$prefix/$datadir/icons/hicolor/scalable/apps/ombril.svg" ] || fail "no icon in the hicolor theme"

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" QUORVEL_BINDINGS_DIR="$work/data"
mkdir -p "$HOME"
"$prefix/$bindir/ombril" 2>"$work/ombril.log" &
ombril_pid=$!

started_from_helper_folder() {
  local child
  for child in $(cat /proc/"$ombril_pid"/task/*/children 2>/dev/null); do
    [ "$(readlink "/proc/$child/exe")" = "$prefix/$helperdir/ombril-keyboard-guard" ] && return 0
  done
  return 1
}
within_30s started_from_helper_folder || fail "no keyboard guard from $helperdir: $(cat "$work/ombril.log")"

# A second launch shows the panel, which loads the text-recognition module.
"$prefix/$bindir/ombril" || fail "the second launch failed"
module_loaded() { grep -qF "$prefix/$moduledir/ombril-recognition.so" /proc/"$ombril_pid"/maps; }
within_30s module_loaded || fail "the recognition module was not loaded from $moduledir: $(cat "$work/ombril.log")"
echo "installed tree: OK"
