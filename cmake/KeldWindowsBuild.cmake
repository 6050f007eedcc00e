# The cross build for Windows, so far: the portable parts of the lower layers as a
# static archive, and the suites that cover them, run under Wine through
# CMAKE_CROSSCOMPILING_EMULATOR. The layers' Windows backends come next; until they
# exist nothing that needs one (the DLL, keldhost, gui, the system's folders) is built.

include(KeldLayers)
enable_language(RC)
keld_add_layer(keld_classlib)
target_include_directories(keld_classlib PUBLIC
  "${PROJECT_SOURCE_DIR}/include"
  "${KELD_BUILD_INCLUDE}"
  "${PROJECT_SOURCE_DIR}")
target_sources(keld_classlib PRIVATE
  platform/classlib/String.cpp
  platform/classlib/ModuleState.cpp
  platform/classlib/OleDateTime.cpp
  platform/classlib/InternetSession.cpp
  platform/classlib/win32/LocalTime.cpp
  platform/classlib/win32/ModuleInstance.cpp)

# The os layer over the system's own functions; the INI engine without its file
# layer (ProfileStorage.h has no Windows side yet).
keld_add_layer(keld_os)
target_link_libraries(keld_os PUBLIC keld_classlib shell32 shlwapi advapi32 version user32)
target_sources(keld_os PRIVATE
  platform/os/CommandLine.cpp
  platform/os/LastError.cpp
  platform/os/ModuleFolder.cpp
  platform/os/OsVersionOverride.cpp
  platform/os/PathUtil.cpp
  platform/os/Profile.cpp
  platform/os/ProfileParser.cpp
  platform/os/SharedAccessSecurity.cpp
  platform/os/win32/ChildProcesses.cpp
  platform/os/win32/ModuleFileName.cpp
  platform/os/win32/OsVersion.cpp
  platform/os/win32/ProcessSpawn.cpp
  platform/os/win32/SharedAccessApply.cpp
  platform/os/win32/SharedAccessMode.cpp
  platform/os/win32/SharedAccessSecurity.cpp
  platform/os/win32/ShellExecute.cpp
  platform/os/win32/ShellFileOperation.cpp
  platform/os/win32/ShellFolder.cpp
  platform/os/win32/SystemInfo.cpp
  platform/os/win32/WholeWrite.cpp)

add_library(OstrelKeldPortable STATIC)
target_link_libraries(OstrelKeldPortable PUBLIC keld_classlib keld_os)

if(KELD_BUILD_TESTS)
  enable_testing()
  include(KeldGoogleTestSources)
  include(GoogleTest)
  # Discovery runs each program under Wine once at build time; a warm prefix answers
  # in well under a second, a fresh one is made by the first of them.
  function(keld_add_windows_test name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE OstrelKeldPortable GTest::gtest_main GTest::gmock)
    keld_set_warnings(${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 60)
  endfunction()
  keld_add_windows_test(classlib_tests
    tests/classlib/StringTest.cpp
    tests/classlib/ArrayTest.cpp
    tests/classlib/OleDateTimeTest.cpp
    tests/classlib/ModuleStateTest.cpp)
  # The INI engine's files need the file layer; its parser runs alone.
  keld_add_windows_test(profile_parser_tests tests/os/ProfileParserTest.cpp)
  keld_add_windows_test(path_rules_tests tests/windows/PathRulesTest.cpp)
  include(tests/windows/os/WindowsOsTests.cmake)
  set_property(SOURCE tests/classlib/OleDateTimeTest.cpp APPEND PROPERTY COMPILE_OPTIONS
    -include "${PROJECT_SOURCE_DIR}/tests/windows/PosixEnvironment.h")
endif()
