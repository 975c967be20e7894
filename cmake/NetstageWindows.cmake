# The 32-bit Windows DLLs and their ABI host, cross-built with MinGW in a build tree of their own
# (the same sources, the toolchain of cmake/mingw-i686.cmake). The Linux test suite then runs the
# host under wine against rows that the Linux libraries computed for the same seeded batch.
include(ExternalProject)
string(REPLACE ";" "|" netstage_libs_arg "${NETSTAGE_LIBS}")
set(NETSTAGE_WINDOWS_BINARY_DIR ${PROJECT_BINARY_DIR}/windows)
ExternalProject_Add(netstage_windows
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${NETSTAGE_WINDOWS_BINARY_DIR}
  LIST_SEPARATOR |
  CMAKE_ARGS
    -DNETSTAGE_LIBS=${netstage_libs_arg}
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-i686.cmake
    -DCMAKE_BUILD_TYPE=Release
    -DNETSTAGE_BUILD_TESTS=ON
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD ON)
