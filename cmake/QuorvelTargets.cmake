# Helpers that keep every target on the same precompiled header and the same layout rules.

# One precompiled header for the whole tree: the standard library and QtCore/QtGui headers
# every core file uses. Targets reuse it instead of compiling their own.
function(quorvel_setup_pch)
  add_library(quorvel_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(quorvel_pch PUBLIC Qt6::Core Qt6::Gui)
  target_precompile_headers(quorvel_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
endfunction()

function(quorvel_use_pch target)
  target_precompile_headers(${target} REUSE_FROM quorvel_pch)
endfunction()

# Compiles a target's sources in batches of a few files each: every header is parsed once per
# batch instead of once per file, which is most of a cold build. Files of one batch share one
# translation unit, so file-local helpers need distinct names (or one shared header).
function(quorvel_unity_build target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
endfunction()

# Runs moc only where a source declares Q_OBJECT, Q_GADGET or Q_NAMESPACE (or includes a .moc):
# scanning every file of every target for nothing costs time in each build.
function(quorvel_automoc_if_needed target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source ${sources})
    if(NOT IS_ABSOLUTE ${source})
      set(source ${source_dir}/${source})
    endif()
    if(EXISTS ${source})
      file(STRINGS ${source} moc_lines REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|#include \".*\\.moc\"")
      if(moc_lines)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
        return()
      endif()
    endif()
  endforeach()
endfunction()

# quorvel_core_module(<name> [DEPS <module targets>...])
# A core module is the folder src/core/<name>; it becomes the static library quorvel_core_<name>.
function(quorvel_core_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
  add_library(quorvel_core_${name} STATIC ${sources})
  target_include_directories(quorvel_core_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(quorvel_core_${name} PUBLIC Qt6::Core Qt6::Gui ${ARG_DEPS})
  quorvel_use_pch(quorvel_core_${name})
  quorvel_unity_build(quorvel_core_${name})
  quorvel_automoc_if_needed(quorvel_core_${name})
  set_property(GLOBAL APPEND PROPERTY QUORVEL_CORE_MODULES quorvel_core_${name})
endfunction()

# quorvel_test_suite(<folder> LABEL <label> LIBS <libs...>)
# Every .cpp under tests/<folder> goes into one GoogleTest executable, which is one CTest test
# with the label: a process per test case would cost more than the cases themselves.
function(quorvel_test_suite folder)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT;MAIN" "LIBS;DEFINES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" suite ${folder})
  set(exe quorvel_${suite}_tests)
  add_executable(${exe} ${sources})
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  if(NOT ARG_MAIN)
    set(ARG_MAIN quorvel_test_core_main)
  endif()
  target_link_libraries(${exe} PRIVATE ${ARG_LIBS} ${ARG_MAIN} GTest::gtest GTest::gmock)
  quorvel_test_executable_setup(${exe})
  # The whole suite runs in one process: a unit suite takes a few seconds, ten times that under
  # the sanitizers, and the rest is headroom for a starved machine.
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  target_compile_definitions(${exe} PRIVATE ${ARG_DEFINES})
  add_test(NAME ${suite} COMMAND ${exe} ${QUORVEL_GTEST_ARGUMENTS_${exe}})
  set_tests_properties(${suite} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT})
endfunction()

# What every GoogleTest executable shares: the test precompiled header, unity batches, and a
# per-case XML report in <build>/test-reports/<exe>.xml. The log keeps every case's RUN line:
# when a suite crashes or hangs, the last one names the culprit in ctest --output-on-failure.
function(quorvel_test_executable_setup exe)
  target_precompile_headers(${exe} REUSE_FROM quorvel_test_pch)
  quorvel_unity_build(${exe})
  quorvel_automoc_if_needed(${exe})
  set(QUORVEL_GTEST_ARGUMENTS_${exe} --gtest_output=xml:${PROJECT_BINARY_DIR}/test-reports/${exe}.xml
    PARENT_SCOPE)
endfunction()
