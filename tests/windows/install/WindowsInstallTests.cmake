# What a host developer and a user install: the SDK from cmake --install, and the
# installer CPack makes. Included by KeldWindowsTests.cmake.
list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 _keld_wine_run)

# The headers are held against the Linux build's install.
add_test(NAME windows_sdk_install
  COMMAND "${CMAKE_CURRENT_LIST_DIR}/sdk-install.sh" "${_keld_wine_run}" "${PROJECT_BINARY_DIR}"
          "${KELD_LINUX_BUILD_DIR}" "${PROJECT_SOURCE_DIR}/tests/e2e/host" "${CMAKE_TOOLCHAIN_FILE}"
          "${KELD_LIBRARY_VERSION}")
set_tests_properties(windows_sdk_install PROPERTIES TIMEOUT 240
                     ENVIRONMENT "KELD_WINEPREFIX=${KELD_WINEPREFIX};KELD_OBJDUMP=${CMAKE_OBJDUMP}")

# The installer, in a prefix it makes afresh (cpack needs the whole build).
add_test(NAME windows_installer
  COMMAND "${CMAKE_CURRENT_LIST_DIR}/installer.sh" "${_keld_wine_run}" "${PROJECT_BINARY_DIR}"
          "${KELD_WINEPREFIX}-installer" "${PROJECT_SOURCE_DIR}/tests/e2e/host" "${CMAKE_TOOLCHAIN_FILE}"
          "${KELD_LIBRARY_VERSION}")
set_tests_properties(windows_installer PROPERTIES TIMEOUT 300)
unset(_keld_wine_run)
