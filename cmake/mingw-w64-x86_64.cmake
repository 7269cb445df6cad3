# Cross-compiles Kestrune as a native 64-bit Windows program with MinGW-w64
# from a Debian host, and runs the resulting .exe tests under Wine.
#
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KESTRUNE_MINGW_TRIPLET x86_64-w64-mingw32)

# The -posix flavour gives std::thread and std::mutex (backed by winpthread);
# the -win32 flavour lacks them in GCC 12.
set(CMAKE_C_COMPILER ${KESTRUNE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTRUNE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTRUNE_MINGW_TRIPLET}-windres)

# Look for headers and libraries only in the MinGW sysroot, programs only on the host.
set(CMAKE_FIND_ROOT_PATH /usr/${KESTRUNE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A single self-contained .exe: libgcc, libstdc++ and winpthread are linked in,
# so nothing has to be copied next to it on Windows or in the Wine prefix.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# ctest (and add_custom_command on a target) runs .exe files through Wine.
# Debian installs the real 64-bit loader as /usr/lib/wine/wine64; /usr/bin/wine
# is a wrapper that falls back to it when wine32 is absent but prints a hint
# about wine32 on every run. Prefer the loader, keep the wrapper as a fallback.
find_program(KESTRUNE_WINE
  NAMES wine64 wine
  PATHS /usr/lib/wine /usr/lib64/wine /opt/wine-stable/bin
  DOC "Wine loader used to run cross-built 64-bit Windows programs")
if(KESTRUNE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTRUNE_WINE})
else()
  message(WARNING "Wine not found: Windows test programs build but cannot run here")
endif()
