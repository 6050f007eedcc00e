# Installation: the library, its public headers, a CMake package and a pkg-config
# file, so that hosts outside this tree build against either.
include(CMakePackageConfigHelpers)

# The class-library headers the public headers stand on.
set(KELD_PUBLIC_CLASSLIB_HEADERS
  AfxExport.h Array.h Geometry.h ModuleState.h ObArray.h Object.h OleDateTime.h
  String.h StringArray.h TypedPtrArray.h WinApp.h WinTypes.h)
list(TRANSFORM KELD_PUBLIC_CLASSLIB_HEADERS PREPEND "${PROJECT_SOURCE_DIR}/platform/classlib/")
# The window-system headers they stand on.
set(KELD_PUBLIC_GUI_HEADERS GdiObject.h HostWindow.h)
list(TRANSFORM KELD_PUBLIC_GUI_HEADERS PREPEND "${PROJECT_SOURCE_DIR}/platform/gui/")

set_property(TARGET keldhost PROPERTY INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")

install(TARGETS OstrelKeld EXPORT OstrelKeldTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY "${PROJECT_SOURCE_DIR}/include/OstrelKeld"
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h")
install(FILES ${KELD_PUBLIC_CLASSLIB_HEADERS}
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/OstrelKeld/classlib)
install(FILES ${KELD_PUBLIC_GUI_HEADERS}
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/OstrelKeld/gui)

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

# keldhost's manual page; on Linux compressed, as man pages are installed there
# (and as Debian's policy asks of a package).
set(KELD_MAN_PAGE "${PROJECT_SOURCE_DIR}/docs/man/keldhost.1")
if(WIN32)
  install(FILES "${KELD_MAN_PAGE}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  set(KELD_MAN_PAGE_GZ "${PROJECT_BINARY_DIR}/keldhost.1.gz")
  add_custom_command(OUTPUT "${KELD_MAN_PAGE_GZ}"
    COMMAND sh -c "gzip -9 -n -c \"$0\" > \"$1\"" "${KELD_MAN_PAGE}" "${KELD_MAN_PAGE_GZ}"
    DEPENDS "${KELD_MAN_PAGE}" VERBATIM)
  add_custom_target(keld_man_page ALL DEPENDS "${KELD_MAN_PAGE_GZ}")
  install(FILES "${KELD_MAN_PAGE_GZ}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# Hosts stamp their own product version with the same function.
install(FILES "${CMAKE_CURRENT_LIST_DIR}/KeldVersionInfo.cmake" DESTINATION ${KELD_CMAKE_DIR})

# The package's maker and summary, the same for the .deb and the Windows installer.
set(CPACK_PACKAGE_NAME ostrelkeld)
set(CPACK_PACKAGE_VENDOR "VORN Ostrel Redevizedo Inc")
set(CPACK_PACKAGE_CONTACT "OstrelKeld maintainers <keld@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Shared services library of the Vorn family of engineering programs")
set(CPACK_STRIP_FILES ON)

# Windows: an installer that makes the shared folders, and a ZIP of the same files.
if(WIN32)
  include(KeldWindowsInstaller)
  return()
endif()

# What follows is the Linux machine's: its shared folders and its package.

# The shared folders every user's first family program needs, which only root can
# make under /var/lib and /opt: a systemd-tmpfiles entry (applied at every boot,
# and by the Debian package when it is installed), and at "cmake --install" the
# same folders made by the installed keldhost, in the installer's environment.
install(FILES "${CMAKE_CURRENT_LIST_DIR}/ostrelkeld-tmpfiles.conf" DESTINATION lib/tmpfiles.d RENAME ostrelkeld.conf)
option(KELD_INSTALL_SHARED_FOLDERS "Make the shared folders at cmake --install (keldhost repair-folders)" ON)
if(KELD_INSTALL_SHARED_FOLDERS)
  install(CODE "set(KELD_INSTALLED_KELDHOST \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/keldhost\")")
  # Not into a staging tree (DESTDIR, as CPack and package builds use): the
  # package applies the tmpfiles entry when it is installed.
  install(CODE [[
    if("$ENV{DESTDIR}" STREQUAL "")
      execute_process(COMMAND "${KELD_INSTALLED_KELDHOST}" repair-folders RESULT_VARIABLE keld_result
                      OUTPUT_VARIABLE keld_report ERROR_VARIABLE keld_error)
      message(STATUS "Shared folders:
${keld_report}${keld_error}")
      if(NOT keld_result EQUAL 0)
        message(WARNING "The shared folders are not all shared; run as root: ${KELD_INSTALLED_KELDHOST} repair-folders")
      endif()
    endif()
  ]])
endif()

# Debian packages, cpack -G DEB in the build folder: the library with everything
# else, and the accessibility bridge apart, so that a machine without a desktop
# gets no ATK or GLib with the library.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${CMAKE_INSTALL_DEFAULT_COMPONENT_NAME})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ostrelkeld)
# Each package's description starts with its own summary line (CPack would put the
# common one before each).
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
The product catalogue, the fixed folder layout, the per-application settings
shared by all users of the machine, the start-up splash with its daily check for
a newer version, the about box and the debug trace of the family's programs, with
keldhost to try and administer them.")
if(TARGET OstrelKeldAtk)
  list(APPEND CPACK_COMPONENTS_ALL accessibility)
  set(CPACK_DEBIAN_ACCESSIBILITY_PACKAGE_NAME ostrelkeld-accessibility)
  set(CPACK_DEBIAN_ACCESSIBILITY_DESCRIPTION "Screen-reader bridge of the OstrelKeld library
Puts the library's windows on the desktop's accessibility bus (AT-SPI, through
ATK), so that a screen reader reads them. The library loads it only when the
desktop has assistive technology on.")
  # The bridge speaks the interface of the library of its own version.
  set(CPACK_DEBIAN_ACCESSIBILITY_PACKAGE_DEPENDS "ostrelkeld (= ${PROJECT_VERSION})")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)  # and the ldconfig trigger
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA "${CMAKE_CURRENT_LIST_DIR}/debian/postinst")
# The libraries loaded on demand are no dependency of the library file: a host
# that neither draws nor asks the web site runs without them. The package
# recommends them, so that a desktop install has every feature.
find_program(KELD_DPKG_QUERY dpkg-query)
get_property(_keld_on_demand GLOBAL PROPERTY KELD_ON_DEMAND_LIBRARY_FILES)
set(_keld_recommends "")
foreach(file IN LISTS _keld_on_demand)
  file(REAL_PATH "${file}" real)
  set(package "")
  if(KELD_DPKG_QUERY)
    # With merged /usr, dpkg may know the file by its /lib name.
    string(REGEX REPLACE "^/usr/lib/" "/lib/" alias "${real}")
    foreach(candidate IN ITEMS "${real}" "${alias}")
      execute_process(COMMAND "${KELD_DPKG_QUERY}" -S "${candidate}" OUTPUT_VARIABLE owner
                      ERROR_QUIET RESULT_VARIABLE failed)
      if(NOT failed AND owner MATCHES "^([^:, ]+)")
        set(package "${CMAKE_MATCH_1}")
        break()
      endif()
    endforeach()
  endif()
  if(package)
    list(APPEND _keld_recommends "${package}")
  endif()
endforeach()
list(REMOVE_DUPLICATES _keld_recommends)
if(NOT _keld_recommends)
  set(_keld_recommends libcurl4 libcairo2 libfontconfig1 libx11-6 libxrandr2)
endif()
if(TARGET OstrelKeldAtk)
  list(APPEND _keld_recommends ostrelkeld-accessibility)
endif()
list(JOIN _keld_recommends ", " CPACK_DEBIAN_LIBRARY_PACKAGE_RECOMMENDS)
unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)  # each description above has its own

find_program(KELD_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KELD_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libacl1")
endif()
include(CPack)
