#!/usr/bin/env bash
# second-user-install.sh <cmake> <build folder> <bindir> <datadir>
# Installs the build as root into one prefix, then as another user (nobody) into a second one, as
# `sudo cmake --install` followed by an install of one's own into ~/.local does: both installs
# succeed and each prefix's desktop entry starts the ombril installed there. The other user is
# given the build folder itself for the time of the test, as a user owns the build folder they
# install from (CMake rewrites its list of installed files there). Only root can switch users:
# run otherwise, the test is skipped.
set -uo pipefail
cmake=$1 build=$2 bindir=$3 datadir=$4

fail() { echo "FAILED: $*"; exit 1; }
if [ "$(id -u)" != 0 ]; then
  echo "SKIPPED: installing as another user needs root to switch to it"
  exit 77
fi
user=nobody group=nogroup
as_other_user() { setpriv --reuid="$user" --regid="$group" --clear-groups -- "$@"; }
# CMake checks its files with access(), which no capability helps past a closed folder above the
# build (root's home is 0700): there the other user cannot install at all, and the test says so.
if ! as_other_user test -r "$build/cmake_install.cmake"; then
  echo "SKIPPED: $user cannot reach the build folder $build: a folder above it is closed to others"
  exit 77
fi

work=$(mktemp -d)
build_owner=$(stat -c %u:%g "$build")
cleanup() {
  chown "$build_owner" "$build"
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
root_prefix="$work/root copy"
mkdir "$work/other"
chown "$user:$group" "$work/other"
other_prefix="$work/other/own copy"

. "$(dirname "$0")/desktop-entry.sh"
"$cmake" --install "$build" --prefix "$root_prefix" >"$work/root-install.log" 2>&1 \
  || fail "the install as root: $(tail -n 5 "$work/root-install.log")"
chown "$user" "$build"
as_other_user env HOME="$work/other" "$cmake" --install "$build" --prefix "$other_prefix" \
  >"$work/other/install.log" 2>&1 || fail "the install as $user: $(tail -n 5 "$work/other/install.log")"
check_desktop_entry "$root_prefix" "$bindir" "$datadir"
check_desktop_entry "$other_prefix" "$bindir" "$datadir"
[ "$(stat -c %U "$other_prefix/$datadir/applications/ombril.desktop")" = "$user" ] \
  || fail "the second entry is not the other user's own"
leftovers=$(find "$root_prefix" "$other_prefix" -name '.ombril.desktop.*')
[ -z "$leftovers" ] || fail "the installs left behind $leftovers"
echo "second install by another user: OK"
