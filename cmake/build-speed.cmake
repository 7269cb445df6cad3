# What makes the builds fast without changing what they build:
#
# - ccache, when installed, in front of every compiler (KESTRUNE_CCACHE, on by
#   default). Its cache is the user's (~/.cache/ccache unless CCACHE_DIR says
#   otherwise), outside the clone, so a second build of the same sources in
#   another clone on the same machine compiles almost nothing: paths are hashed
#   relative to the source tree, and the PCH sloppiness lets it cache units
#   built with the precompiled headers below.
# - kestrune_precompile(<target> <header>...): precompiles the heavy headers a
#   target's units share (GoogleTest, the standard library, the Windows
#   headers), so each unit no longer parses them anew.

option(KESTRUNE_CCACHE "Compile through ccache when it is installed" ON)

if(KESTRUNE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(KESTRUNE_CCACHE_PROGRAM ccache)
  if(KESTRUNE_CCACHE_PROGRAM)
    # Through "cmake -E env" so that these hold for every build of the tree,
    # whoever starts it, without touching the user's ccache settings.
    set(kestrune_launcher ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${KESTRUNE_CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${kestrune_launcher})
    set(CMAKE_C_COMPILER_LAUNCHER ${kestrune_launcher})
  endif()
endif()

option(KESTRUNE_PCH "Precompile the headers that many units share" ON)

# The standard headers most units include.
set(KESTRUNE_STD_PCH <algorithm> <cstdint> <functional> <map> <memory> <optional>
  <sstream> <stdexcept> <string> <vector>)

function(kestrune_precompile target)
  if(NOT KESTRUNE_PCH)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${ARGN})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Without it Clang stamps the PCH with its build time and ccache cannot
    # reuse the units that include it.
    target_compile_options(${target} PRIVATE -Xclang -fno-pch-timestamp)
  endif()
endfunction()
