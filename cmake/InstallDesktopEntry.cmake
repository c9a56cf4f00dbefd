# Runs at install time (install(SCRIPT)), once the prefix is known: writes Ombril's desktop entry
# with the full path of the installed ombril, so the application menu starts it whether or not
# its folder is on the PATH. Set by the install(CODE) before it: QUORVEL_DESKTOP_ENTRY_TEMPLATE,
# QUORVEL_DESKTOP_ENTRY_STAGING (a file of the build tree), QUORVEL_INSTALL_BINDIR and
# QUORVEL_INSTALL_DATADIR (as GNUInstallDirs gives them, relative to the prefix or absolute).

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

configure_file("${QUORVEL_DESKTOP_ENTRY_TEMPLATE}" "${QUORVEL_DESKTOP_ENTRY_STAGING}" @ONLY)
file(INSTALL DESTINATION "${full_DATADIR}/applications" TYPE FILE RENAME ombril.desktop
  FILES "${QUORVEL_DESKTOP_ENTRY_STAGING}")
