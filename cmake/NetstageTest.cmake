# netstage_add_test(<name> SOURCES <src>... [LIBS <target>...] [INCLUDES <dir>...]
#                   [DISCOVERY_TIMEOUT <seconds>] [TIMEOUT <seconds>])
#
# A GoogleTest program <name> from SOURCES, linked to LIBS, the shared test helpers of tests/support
# (and the threads their small-stack runner uses), and GoogleTest's main; it is built with the
# libraries' own warnings and floating-point flags, and CTest runs each of its tests as one test.
# DISCOVERY_TIMEOUT bounds the listing of its tests, TIMEOUT each test.
include_guard(GLOBAL)
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)
include(GoogleTest)

if(NOT TARGET netstage_testsupport)
  add_library(netstage_testsupport INTERFACE)
  target_include_directories(netstage_testsupport INTERFACE ${PROJECT_SOURCE_DIR}/tests/support)
endif()

function(netstage_add_test name)
  cmake_parse_arguments(ARG "" "DISCOVERY_TIMEOUT;TIMEOUT" "SOURCES;LIBS;INCLUDES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} netstage_testsupport Threads::Threads
                        GTest::gtest_main)
  netstage_common_options(${name})
  set(discover)
  if(ARG_DISCOVERY_TIMEOUT)
    list(APPEND discover DISCOVERY_TIMEOUT ${ARG_DISCOVERY_TIMEOUT})
  endif()
  if(ARG_TIMEOUT)
    list(APPEND discover PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  endif()
  gtest_discover_tests(${name} ${discover})
endfunction()
