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

# quorvel_core_module(<name> [DEPS <module targets>...])
# A core module is the folder src/core/<name>; it becomes the static library quorvel_core_<name>.
function(quorvel_core_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
  add_library(quorvel_core_${name} STATIC ${sources})
  target_include_directories(quorvel_core_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src/core)
  target_link_libraries(quorvel_core_${name} PUBLIC Qt6::Core Qt6::Gui ${ARG_DEPS})
  quorvel_use_pch(quorvel_core_${name})
  set_property(GLOBAL APPEND PROPERTY QUORVEL_CORE_MODULES quorvel_core_${name})
endfunction()

# quorvel_test_suite(<folder> LABEL <label> LIBS <libs...>)
# Every .cpp under tests/<folder> goes into one GoogleTest executable; each test case becomes
# a CTest test with the label.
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
  target_precompile_headers(${exe} REUSE_FROM quorvel_test_pch)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  target_compile_definitions(${exe} PRIVATE ${ARG_DEFINES})
  gtest_discover_tests(${exe}
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
endfunction()
