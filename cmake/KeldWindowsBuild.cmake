# The cross build for Windows: the four layers over their win32/ backends, the
# resources, OstrelKeld.dll and keldhost.exe (KeldWindowsLibrary.cmake), and the
# suites, run under Wine through CMAKE_CROSSCOMPILING_EMULATOR.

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
# The internet session over WinInet.
target_sources(keld_classlib PRIVATE
  platform/classlib/HttpRequestRules.cpp
  platform/classlib/LibraryLoader.cpp
  platform/classlib/win32/LibraryLoader.cpp
  platform/classlib/win32/InternetSessionWinInet.cpp)
target_link_libraries(keld_classlib PRIVATE wininet)

# The os layer over the system's own functions; the INI engine, its parser and
# semantics shared, over its Windows file layer.
keld_add_layer(keld_os)
target_link_libraries(keld_os PUBLIC keld_classlib shell32 shlwapi advapi32 version user32)
target_sources(keld_os PRIVATE
  platform/os/CommandLine.cpp
  platform/os/LastError.cpp
  platform/os/ModuleFolder.cpp
  platform/os/OsVersionOverride.cpp
  platform/os/PathUtil.cpp
  platform/os/Profile.cpp
  platform/os/ProfileFileNames.cpp
  platform/os/ProfileJournalFormat.cpp
  platform/os/ProfileLockWait.cpp
  platform/os/ProfileParser.cpp
  platform/os/SharedAccessSecurity.cpp
  platform/os/win32/ChildProcesses.cpp
  platform/os/win32/ModuleFileName.cpp
  platform/os/win32/OsVersion.cpp
  platform/os/win32/ProcessSpawn.cpp
  platform/os/win32/ProfileFile.cpp
  platform/os/win32/ProfileFileIo.cpp
  platform/os/win32/ProfileJournal.cpp
  platform/os/win32/SharedAccessApply.cpp
  platform/os/win32/SharedAccessMode.cpp
  platform/os/win32/SharedAccessSecurity.cpp
  platform/os/win32/ShellExecute.cpp
  platform/os/win32/ShellFileOperation.cpp
  platform/os/win32/ShellFolder.cpp
  platform/os/win32/SystemInfo.cpp
  platform/os/win32/WholeWrite.cpp)

# The window classes over real windows and GDI: the portable class-library code
# with the win32/ glue in place of the Linux stand-in.
keld_add_layer(keld_gui)
target_link_libraries(keld_gui PUBLIC keld_os)
include(platform/gui/PortableSources.cmake)
list(TRANSFORM KELD_GUI_PORTABLE_SOURCES PREPEND platform/gui/)
target_sources(keld_gui PRIVATE
  ${KELD_GUI_PORTABLE_SOURCES}
  platform/gui/win32/WindowRouting.cpp
  platform/gui/win32/DpiContext.cpp
  platform/gui/win32/Wnd.cpp
  platform/gui/win32/MonitorPlacement.cpp
  platform/gui/win32/DialogTemplateBlock.cpp
  platform/gui/win32/Dialog.cpp
  platform/gui/win32/PaintDC.cpp
  platform/gui/win32/GdiHandles.cpp
  platform/gui/win32/ToolTip.cpp
  platform/gui/win32/MessageBox.cpp
  platform/gui/win32/WindowRole.cpp)
target_link_libraries(keld_gui PUBLIC user32 gdi32 msimg32 comctl32)

add_library(OstrelKeldPortable STATIC)
target_link_libraries(OstrelKeldPortable PUBLIC keld_classlib keld_os keld_gui)

# The dialog templates and bitmaps as resources (keld_resources) for the DLL.
include(KeldWindowsResources)

# The system's own code, OstrelKeld.dll, keldhost.exe.
include(KeldWindowsLibrary)

if(KELD_BUILD_TESTS)
  enable_testing()
  include(KeldGoogleTestSources)
  include(GoogleTest)
  # The suites that touch shared files run once more as an unprivileged user, with a
  # prefix of its own (tools/run-as-user.sh; skipped with code 77 unless run as root).
  set(KELD_RUN_AS_USER "${PROJECT_SOURCE_DIR}/tools/run-as-user.sh" 65534 "${CMAKE_BINARY_DIR}/as-user-65534")
  include(tests/windows/gui/WindowsGuiTests.cmake)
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
  keld_add_windows_test(profile_parser_tests tests/os/ProfileParserTest.cpp)
  include(KeldWindowsProfileTests)
  keld_add_windows_test(path_rules_tests tests/windows/PathRulesTest.cpp)
  include(tests/windows/os/WindowsOsTests.cmake)
  set_property(SOURCE tests/classlib/OleDateTimeTest.cpp APPEND PROPERTY COMPILE_OPTIONS
    -include "${PROJECT_SOURCE_DIR}/tests/windows/PosixEnvironment.h")
  add_subdirectory(tests/windows/res)
  # The transport against the loopback servers, the same suite as on Linux.
  keld_add_windows_test(classlib_internet_tests tests/classlib/InternetSessionTest.cpp)
  target_include_directories(classlib_internet_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
  target_link_libraries(classlib_internet_tests PRIVATE ws2_32)
  set_property(SOURCE tests/classlib/InternetSessionTest.cpp APPEND PROPERTY COMPILE_OPTIONS
    -include "${PROJECT_SOURCE_DIR}/tests/windows/PosixEnvironment.h")
  # A hung name lookup, in a private network namespace with a silent name server.
  add_executable(silent_resolver_tests tests/windows/SilentResolverTest.cpp)
  target_link_libraries(silent_resolver_tests PRIVATE OstrelKeldPortable GTest::gtest_main)
  keld_set_warnings(silent_resolver_tests)
  add_test(NAME windows_silent_resolver
    COMMAND "${PROJECT_SOURCE_DIR}/tests/windows/silent-resolver.sh" ${CMAKE_CROSSCOMPILING_EMULATOR}
            "$<TARGET_FILE:silent_resolver_tests>")
  set_tests_properties(windows_silent_resolver PROPERTIES TIMEOUT 90 SKIP_RETURN_CODE 77)
  # The system's suites, over the DLL and its pieces.
  include(tests/windows/system/WindowsSystemTests.cmake)
endif()
