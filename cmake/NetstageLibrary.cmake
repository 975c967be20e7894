# netstage_add_library(<name> SOURCES <src>... EXPORTS <name>@<bytes>...)
#
# Builds <name>_core, a static library of the sources that the tests link to reach the internal
# classes, and <name>, the shared library that exports exactly the listed entry points:
# - Linux: lib<name>.so, hidden visibility and a version script that keeps only the entry points.
# - Windows (MinGW, 32-bit): <name>.dll with the undecorated stdcall names of <name>.def, runtime
#   linked statically, SSE2 doubles so that the rows are bitwise those of the Linux build.
function(netstage_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;EXPORTS" ${ARGN})

  add_library(${name}_core STATIC ${ARG_SOURCES})
  target_include_directories(${name}_core PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/common>
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>)
  target_compile_definitions(${name}_core PUBLIC NETSTAGE_BUILDING)
  set_target_properties(${name}_core PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  netstage_common_options(${name}_core)

  add_library(${name} SHARED ${ARG_SOURCES})
  add_library(netstage::${name} ALIAS ${name})
  target_include_directories(${name}
    PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include> $<INSTALL_INTERFACE:include>
    PRIVATE ${PROJECT_SOURCE_DIR}/common ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE NETSTAGE_BUILDING)
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    EXPORT_NAME ${name})
  netstage_common_options(${name})

  if(WIN32)
    set_target_properties(${name} PROPERTIES PREFIX "" IMPORT_PREFIX "lib")
    target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${name}.def)
    target_link_options(${name} PRIVATE -static -static-libgcc -static-libstdc++)
  else()
    set(map "${CMAKE_CURRENT_BINARY_DIR}/${name}.map")
    set(globals "")
    foreach(sym IN LISTS ARG_EXPORTS)
      string(REGEX REPLACE "@.*$" "" plain "${sym}")
      string(APPEND globals " ${plain};")
    endforeach()
    file(WRITE "${map}" "{\n  global:${globals}\n  local: *;\n};\n")
    target_link_options(${name} PRIVATE "LINKER:--version-script=${map}" "LINKER:--no-undefined")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS "${map}")
  endif()
  set_property(GLOBAL APPEND PROPERTY NETSTAGE_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY NETSTAGE_EXPORTS_${name} "${ARG_EXPORTS}")
endfunction()

# Flags every netstage target shares. Doubles are IEEE binary64 on both platforms: no x87 extended
# precision and no contraction into fused multiply-adds, so sums (and therefore ties) agree bit for bit.
function(netstage_common_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -ffp-contract=off)
  if(WIN32)
    target_compile_options(${target} PRIVATE -msse2 -mfpmath=sse)
  endif()
endfunction()
