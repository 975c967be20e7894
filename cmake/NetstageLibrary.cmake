# netstage_add_library(<name> SOURCES <src>... EXPORTS <name>@<bytes>...)
#
# The sources are compiled once, into <name>_core, an object library that the tests and the fuzz
# targets link to reach the internal classes, and whose objects make <name>, the shared library
# that exports exactly the listed entry points. EXPORTS is the one list of those entry points, each
# with the bytes of its stdcall arguments; everything that names the exports is generated from it:
# - Linux: lib<name>.so, hidden visibility and a version script that keeps only the entry points;
#   tests/abi checks the dynamic symbols against the list.
# - Windows (MinGW, 32-bit): <name>.dll with a module definition file that exports the undecorated
#   names (Kruskal = Kruskal@40), runtime linked statically, SSE2 doubles so that the rows are
#   bitwise those of the Linux build.
function(netstage_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;EXPORTS" ${ARGN})

  add_library(${name}_core OBJECT ${ARG_SOURCES})
  target_include_directories(${name}_core PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/common>
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>)
  set_target_properties(${name}_core PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  netstage_common_options(${name}_core)

  add_library(${name} SHARED)
  add_library(netstage::${name} ALIAS ${name})
  target_link_libraries(${name} PRIVATE ${name}_core)
  target_include_directories(${name}
    PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include> $<INSTALL_INTERFACE:include>)
  set_target_properties(${name} PROPERTIES EXPORT_NAME ${name})

  if(WIN32)
    set(def "${CMAKE_CURRENT_BINARY_DIR}/${name}.def")
    set(lines "")
    foreach(sym IN LISTS ARG_EXPORTS)
      string(REGEX REPLACE "@.*$" "" plain "${sym}")
      string(APPEND lines "    ${plain} = ${sym}\n")
    endforeach()
    file(WRITE "${def}" "LIBRARY ${name}\nEXPORTS\n${lines}")
    set_target_properties(${name} PROPERTIES PREFIX "" IMPORT_PREFIX "lib")
    target_sources(${name} PRIVATE "${def}")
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
