# Cross build for 32-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-i686); tests run under wine.
# The posix thread model's compiler: its std::thread (winpthreads, linked statically like the rest
# of the runtime) serves netstage3's searches ahead; the DLLs still need nothing beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
find_program(NETSTAGE_WINE NAMES wine)
if(NETSTAGE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${NETSTAGE_WINE})
endif()
