# What makes the builds fast without changing what they build:
#
# - ccache, when installed, in front of every compiler (KESTRUNE_CCACHE, on by
#   default). Its cache is the user's (~/.cache/ccache unless CCACHE_DIR says
#   otherwise), outside the clone, so a second build of the same sources in
#   another clone on the same machine compiles almost nothing: paths are hashed
#   relative to the source tree.
# - kestrune_unity_tests(<target>): a test program compiled in a few batches
#   (a unity build), so that each batch parses the heavy headers once.

option(KESTRUNE_CCACHE "Compile through ccache when it is installed" ON)

if(KESTRUNE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(KESTRUNE_CCACHE_PROGRAM ccache)
  if(KESTRUNE_CCACHE_PROGRAM)
    # Through "cmake -E env" so that these hold for every build of the tree,
    # whoever starts it, without touching the user's ccache settings.
    set(kestrune_launcher ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=include_file_mtime,include_file_ctime
      ${KESTRUNE_CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${kestrune_launcher})
    set(CMAKE_C_COMPILER_LAUNCHER ${kestrune_launcher})
  endif()
endif()

option(KESTRUNE_UNITY_TESTS "Compile the test programs' units in batches" ON)

# kestrune_unity_tests(<target>): compiles a test program's sources in batches
# of six, each batch one unit, so that GoogleTest's headers and the standard
# library are parsed once a batch instead of once a test file. (Precompiled
# headers were tried: GCC's are 60 to 140 MB each and cost more to load than
# they save here.)
function(kestrune_unity_tests target)
  if(KESTRUNE_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
  endif()
endfunction()
