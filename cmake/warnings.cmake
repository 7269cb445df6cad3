# kestrune_warnings(<target>): the compiler warnings every Kestrune target builds
# with. Only our own targets call it: GoogleTest's code keeps its own warnings.
#
# -Wpedantic stays on: the MinGW-w64 Windows headers (windows.h, windowsx.h,
# shellapi.h, commctrl.h and their macros such as MAKEINTRESOURCE and
# GET_X_LPARAM) compile clean with it under GCC 12, because they are system headers.
# The stricter set below holds for GCC, Clang and the MinGW-w64 cross build alike.

option(KESTRUNE_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

function(kestrune_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
  else()
    target_compile_options(${target} PRIVATE
      -Wall -Wextra -Wpedantic
      -Wconversion -Wsign-conversion -Wshadow -Wold-style-cast
      -Wnon-virtual-dtor -Woverloaded-virtual)
  endif()

  if(KESTRUNE_WARNINGS_AS_ERRORS)
    if(MSVC)
      target_compile_options(${target} PRIVATE /WX)
    else()
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()

endfunction()
