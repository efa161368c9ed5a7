# `cmake --install`: the library the host loads, the desktop host, the page
# that says what the library and its host owe each other, and a CMake
# package to build against:
#   lib/libdapplo.so (+ libdapplo.so.debug when the debug information is split)
#   bin/dapplo
#   share/doc/dapplo/host-contract.md
#   lib/cmake/dapplo/dapploConfig.cmake, its version file and dapploTargets.cmake
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

if(NOT TARGET dapplo_jni)
  return()
endif()

# Consumers name it dapplo::dapplo; the library keeps the file name the host's
# System.loadLibrary("dapplo") looks for, without a version suffix.
set_target_properties(dapplo_jni PROPERTIES EXPORT_NAME dapplo)
install(TARGETS dapplo_jni EXPORT dapploTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(DAPPLO_SPLIT_DEBUG)
  install(FILES $<TARGET_FILE:dapplo_jni>.debug DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
if(TARGET dapplo)
  install(TARGETS dapplo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/docs/host-contract.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/dapplo)
install(EXPORT dapploTargets NAMESPACE dapplo:: DESTINATION ${config_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/dapploConfig.cmake.in
  ${PROJECT_BINARY_DIR}/dapploConfig.cmake
  INSTALL_DESTINATION ${config_dir}
  PATH_VARS CMAKE_INSTALL_DOCDIR CMAKE_INSTALL_BINDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/dapploConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/dapploConfig.cmake ${PROJECT_BINARY_DIR}/dapploConfigVersion.cmake
  DESTINATION ${config_dir})
