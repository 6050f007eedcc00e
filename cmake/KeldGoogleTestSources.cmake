# GoogleTest built from Debian's googletest sources with the project's own toolchain.
# A cross build cannot link the build machine's libgtest, so it compiles its own.
set(KELD_GOOGLETEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH
    "GoogleTest sources (Debian package googletest)")

if(NOT TARGET GTest::gtest_main)
  if(NOT EXISTS "${KELD_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "No GoogleTest sources in ${KELD_GOOGLETEST_SOURCE_DIR} "
                        "(install the googletest package)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  # SYSTEM: its headers are outside our warnings-as-errors.
  add_subdirectory("${KELD_GOOGLETEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest"
                   EXCLUDE_FROM_ALL SYSTEM)
endif()
