# Sourced by the install tests: check_desktop_entry <prefix> <bindir> <datadir> fails (with `fail`)
# unless the prefix's desktop entry validates and starts the ombril installed there by its full path.
check_desktop_entry() {
  local prefix=$1 bindir=$2 datadir=$3
  local entry="$prefix/$datadir/applications/ombril.desktop"
  desktop-file-validate "$entry" || fail "the desktop entry in $prefix does not validate"
  grep -qxF "Exec=\"$prefix/$bindir/ombril\" %F" "$entry" \
    || fail "the entry does not start the ombril installed in $prefix: $(grep ^Exec= "$entry")"
  grep -qx "Icon=ombril" "$entry" || fail "the entry in $prefix names no icon ombril"
}
