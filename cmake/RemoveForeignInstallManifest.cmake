# Runs at the start of an install (install(SCRIPT)): removes the list of installed files that
# CMake rewrites at its end when this user cannot write it, as the owner of the build folder may.
# Set by the install(CODE) before it: QUORVEL_BUILD_FOLDER.

if(CMAKE_INSTALL_COMPONENT)
  set(manifest "${QUORVEL_BUILD_FOLDER}/install_manifest_${CMAKE_INSTALL_COMPONENT}.txt")
else()
  set(manifest "${QUORVEL_BUILD_FOLDER}/install_manifest.txt")
endif()
if(EXISTS "${manifest}")
  execute_process(COMMAND test -w "${manifest}" RESULT_VARIABLE writable)
  if(NOT writable EQUAL 0)
    file(REMOVE "${manifest}")
  endif()
endif()
