# cmake --install puts the shared libraries, the public headers and a package configuration in
# place, so that a host project can find_package(netstage) and link netstage::netstage1 (and the
# others).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

get_property(netstage_libs GLOBAL PROPERTY NETSTAGE_LIBRARIES)
install(TARGETS ${netstage_libs} EXPORT netstageTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/netstage DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(netstage_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/netstage)
install(EXPORT netstageTargets NAMESPACE netstage:: DESTINATION ${netstage_cmake_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/netstageConfig.cmake.in
  ${PROJECT_BINARY_DIR}/netstageConfig.cmake INSTALL_DESTINATION ${netstage_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/netstageConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/netstageConfig.cmake
  ${PROJECT_BINARY_DIR}/netstageConfigVersion.cmake DESTINATION ${netstage_cmake_dir})
