# Runs at install time (install(SCRIPT)), once the prefix is known: writes Ombril's desktop entry
# with the full path of the installed ombril, so the application menu starts it whether or not
# its folder is on the PATH. Set by the install(CODE) before it: QUORVEL_DESKTOP_ENTRY_TEMPLATE,
# QUORVEL_INSTALL_BINDIR and QUORVEL_INSTALL_DATADIR (as GNUInstallDirs gives them, relative to
# the prefix or absolute).

foreach(folder BINDIR DATADIR)
  set(path "${QUORVEL_INSTALL_${folder}}")
  if(NOT IS_ABSOLUTE "${path}")
    set(path "${CMAKE_INSTALL_PREFIX}/${path}")
  endif()
  cmake_path(ABSOLUTE_PATH path NORMALIZE)
  set(full_${folder} "${path}")
endforeach()

# The Exec key's own rules: a program path with anything but plain characters is quoted, with
# `"`, `` ` ``, `$` and `\` escaped inside the quotes; `%` is doubled (field codes), and every
# backslash is doubled once more for the entry's string escapes.
set(exec "${full_BINDIR}/ombril")
string(REPLACE "%" "%%" exec "${exec}")
if(NOT exec MATCHES "^[A-Za-z0-9/._+,=@%:-]+$")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" QUORVEL_DESKTOP_EXEC "${exec}")

# The entry is written beside its destination, where whoever installs can write, never in the
# build tree: an install by another user (root to /usr/local, then the user to ~/.local) would
# find there a file it cannot replace. Each install writes its own file, under DESTDIR too.
set(applications "${full_DATADIR}/applications")
string(RANDOM LENGTH 12 suffix)
set(staging "$ENV{DESTDIR}${applications}/.ombril.desktop.${suffix}")
configure_file("${QUORVEL_DESKTOP_ENTRY_TEMPLATE}" "${staging}" @ONLY)
file(INSTALL DESTINATION "${applications}" TYPE FILE RENAME ombril.desktop FILES "${staging}")
file(REMOVE "${staging}")
