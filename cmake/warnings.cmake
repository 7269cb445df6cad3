# kestrune_warnings(<target>): the compiler warnings every Kestrune target builds
# with, and the sanitizers when KESTRUNE_SANITIZE is on. Only our own targets call
# it: GoogleTest's code keeps its own warnings.
#
# -Wpedantic stays on: the MinGW-w64 Windows headers (windows.h, windowsx.h,
# shellapi.h, commctrl.h and their macros such as MAKEINTRESOURCE and
# GET_X_LPARAM) compile clean with it under GCC 12, because they are system headers.
# The stricter set below holds for GCC, Clang and the MinGW-w64 cross build alike.

option(KESTRUNE_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
option(KESTRUNE_SANITIZE
  "Build with AddressSanitizer and UndefinedBehaviorSanitizer, halting on the first report" OFF)

if(KESTRUNE_SANITIZE AND (WIN32 OR MSVC))
  message(FATAL_ERROR "KESTRUNE_SANITIZE is for the native build")
endif()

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

  if(KESTRUNE_SANITIZE)
    set(sanitize -fsanitize=address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
    target_compile_options(${target} PRIVATE ${sanitize})
    target_link_options(${target} PRIVATE ${sanitize})
  endif()
endfunction()
