# Cross-building Bevel for 64-bit Windows with Debian's mingw-w64 (the `windows` preset;
# tools/windows). The POSIX-threads flavour of the compiler, so std::thread works; every
# program links its C and C++ runtimes and the threads library statically and needs no DLL
# beyond Windows' own. Programs built here run on this machine under Wine, the emulator
# CMake's tests run them through.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(BEVEL_MINGW_TARGET x86_64-w64-mingw32)

set(CMAKE_CXX_COMPILER ${BEVEL_MINGW_TARGET}-g++-posix)
set(CMAKE_C_COMPILER ${BEVEL_MINGW_TARGET}-gcc-posix)
set(CMAKE_RC_COMPILER ${BEVEL_MINGW_TARGET}-windres)
set(CMAKE_AR ${BEVEL_MINGW_TARGET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${BEVEL_MINGW_TARGET}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers from the mingw-w64 tree only, programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${BEVEL_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# a DLL exports its own symbols only, none of the runtimes linked into it
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -Wl,--exclude-libs,ALL")

# Wine's 64-bit loader; without Wine the test programs are built but not run.
find_program(BEVEL_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(BEVEL_WINE NAMES wine64 wine)
if(BEVEL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BEVEL_WINE})
endif()
