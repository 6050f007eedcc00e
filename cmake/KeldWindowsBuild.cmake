# The cross build for Windows, so far: the portable parts of the lower layers as a
# static archive, and the suites that cover them, run under Wine through
# CMAKE_CROSSCOMPILING_EMULATOR. The layers' Windows backends come next; until they
# exist nothing that needs one (the DLL, keldhost, the system's folders) is built.

include(KeldLayers)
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
  platform/classlib/win32/LocalTime.cpp)

# The INI engine without its file layer (ProfileStorage.h has no Windows side yet).
keld_add_layer(keld_os)
target_link_libraries(keld_os PUBLIC keld_classlib)
target_sources(keld_os PRIVATE
  platform/os/LastError.cpp
  platform/os/PathUtil.cpp
  platform/os/Profile.cpp
  platform/os/ProfileParser.cpp)

# The window classes over real windows and GDI: the portable class-library code
# with the win32/ glue in place of the Linux stand-in.
keld_add_layer(keld_gui)
target_link_libraries(keld_gui PUBLIC keld_os)
include(platform/gui/PortableSources.cmake)
list(TRANSFORM KELD_GUI_PORTABLE_SOURCES PREPEND platform/gui/)
target_sources(keld_gui PRIVATE
  ${KELD_GUI_PORTABLE_SOURCES}
  platform/gui/win32/WindowRouting.cpp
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

if(KELD_BUILD_TESTS)
  enable_testing()
  include(KeldGoogleTestSources)
  include(GoogleTest)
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
  # The INI engine's files need the file layer; its parser runs alone.
  keld_add_windows_test(profile_parser_tests tests/os/ProfileParserTest.cpp)
  keld_add_windows_test(path_rules_tests tests/windows/PathRulesTest.cpp)
  set_property(SOURCE tests/classlib/OleDateTimeTest.cpp APPEND PROPERTY COMPILE_OPTIONS
    -include "${PROJECT_SOURCE_DIR}/tests/windows/PosixEnvironment.h")
endif()
