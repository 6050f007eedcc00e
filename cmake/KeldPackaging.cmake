# Installation: the library, its public headers, a CMake package and a pkg-config
# file, so that hosts outside this tree build against either.
include(CMakePackageConfigHelpers)

# The class-library headers the public headers stand on.
set(KELD_PUBLIC_CLASSLIB_HEADERS
  AfxExport.h Array.h Geometry.h ModuleState.h ObArray.h Object.h OleDateTime.h
  String.h StringArray.h TypedPtrArray.h WinApp.h WinTypes.h GdiObject.h)
list(TRANSFORM KELD_PUBLIC_CLASSLIB_HEADERS PREPEND "${PROJECT_SOURCE_DIR}/platform/classlib/")

set_property(TARGET keldhost PROPERTY INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")

install(TARGETS OstrelKeld EXPORT OstrelKeldTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY "${PROJECT_SOURCE_DIR}/include/OstrelKeld"
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h")
install(FILES ${KELD_PUBLIC_CLASSLIB_HEADERS}
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/OstrelKeld/classlib)

set(KELD_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/OstrelKeld)
install(EXPORT OstrelKeldTargets NAMESPACE OstrelKeld:: DESTINATION ${KELD_CMAKE_DIR})
configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/OstrelKeldConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/OstrelKeldConfig.cmake" INSTALL_DESTINATION ${KELD_CMAKE_DIR})
write_basic_package_version_file("${PROJECT_BINARY_DIR}/OstrelKeldConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/OstrelKeldConfig.cmake"
  "${PROJECT_BINARY_DIR}/OstrelKeldConfigVersion.cmake" DESTINATION ${KELD_CMAKE_DIR})

# The .pc file finds its prefix from where it lies, so that an install made with
# --prefix or moved elsewhere stays usable.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(KELD_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH KELD_PC_UP "/root/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/root")
  set(KELD_PC_PREFIX "\${pcfiledir}/${KELD_PC_UP}")
endif()
configure_file("${CMAKE_CURRENT_LIST_DIR}/OstrelKeld.pc.in" "${PROJECT_BINARY_DIR}/OstrelKeld.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/OstrelKeld.pc" DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# Hosts stamp their own product version with the same function.
install(FILES "${CMAKE_CURRENT_LIST_DIR}/KeldVersionInfo.cmake" DESTINATION ${KELD_CMAKE_DIR})
