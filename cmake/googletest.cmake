# GoogleTest for both builds, under the same target names:
#   GTest::gtest, GTest::gtest_main, GTest::gmock, GTest::gmock_main
# and kestrune_add_gtest(<target> <sources>...) to declare a test program.
#
# Native Linux build: the installed libgtest-dev / libgmock-dev packages.
# Windows cross build: compiled here from Debian's sources in /usr/src/googletest,
# because the packaged libraries are Linux objects.

enable_testing()
include(GoogleTest)

set(KESTRUNE_GOOGLETEST_SOURCE_DIR /usr/src/googletest
  CACHE PATH "GoogleTest sources built for the Windows cross build")
set(KESTRUNE_TEST_TIMEOUT 300
  CACHE STRING "Seconds before ctest gives up on one test program")

function(kestrune_build_googletest_from_source)
  if(NOT EXISTS "${KESTRUNE_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR
      "GoogleTest sources not found in ${KESTRUNE_GOOGLETEST_SOURCE_DIR}; "
      "run scripts/install-deps.sh (package googletest)")
  endif()

  # Static CRT to match the -static link of the program; no install rules.
  # CMP0077: let these plain variables set GoogleTest's option()s, which its
  # old cmake_minimum_required() would otherwise ignore with a warning.
  set(CMAKE_POLICY_DEFAULT_CMP0077 NEW)
  set(gtest_force_shared_crt OFF)
  set(BUILD_GMOCK ON)
  set(INSTALL_GTEST OFF)
  set(BUILD_SHARED_LIBS OFF)

  # SYSTEM: our tests include gtest headers without inheriting its warnings.
  add_subdirectory("${KESTRUNE_GOOGLETEST_SOURCE_DIR}"
    "${CMAKE_BINARY_DIR}/_deps/googletest" EXCLUDE_FROM_ALL SYSTEM)

  # Third-party code: its warnings are not ours to fix.
  foreach(lib IN ITEMS gtest gtest_main gmock gmock_main)
    target_compile_options(${lib} PRIVATE -w)
  endforeach()

  # GoogleTest's own CMake names its targets GTest::*, but keep the names
  # guaranteed even if a future release stops doing so.
  foreach(lib IN ITEMS gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
endfunction()

if(CMAKE_CROSSCOMPILING AND WIN32)
  kestrune_build_googletest_from_source()
else()
  find_package(GTest REQUIRED)
endif()

# Declares a GoogleTest program and registers it with ctest.
#
# Windows cross build: one ctest entry per program (add_test). Listing the
# test cases means starting Wine at build time (POST_BUILD discovery) or once
# more per ctest run (PRE_TEST), which is slow and, when Wine's helper
# processes keep the output pipe open, hangs. CMake runs the .exe through
# CMAKE_CROSSCOMPILING_EMULATOR because COMMAND names a target.
#
# Native build: one ctest entry per test case, discovered when ctest runs
# (PRE_TEST) so a program that crashes while listing fails the test run
# instead of the build.
function(kestrune_add_gtest target)
  if(ARGC LESS 2)
    message(FATAL_ERROR "kestrune_add_gtest(${target}) needs at least one source file")
  endif()

  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE GTest::gtest_main)

  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES TIMEOUT ${KESTRUNE_TEST_TIMEOUT})
  else()
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES TIMEOUT ${KESTRUNE_TEST_TIMEOUT})
  endif()
endfunction()
