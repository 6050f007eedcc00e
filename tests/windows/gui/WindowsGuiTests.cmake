# The window classes over real windows need a screen: one process under a
# private Xvfb (Wine starts slowly per process, and a display is chosen once per
# Wine session, so this suite has a prefix of its own).
enable_language(RC)
# With the library's own link control and picture dialog on top, as its windows
# use them.
add_executable(gui_real_window_tests tests/windows/gui/RealWindowsTest.cpp tests/windows/gui/ResourceTest.cpp
  tests/windows/gui/ProbeResources.rc tests/gui/BlitTest.cpp tests/gui/DialogUnitsTest.cpp
  tests/windows/gui/LinkButtonOnRealWindowsTest.cpp ui/LinkButton.cpp ui/LinkControl.cpp ui/StaticFont.cpp
  tests/windows/gui/BitmapDialogOnRealWindowsTest.cpp ui/BitmapDialog.cpp
  tests/windows/gui/AccessibilityOnRealWindowsTest.cpp)
target_link_libraries(gui_real_window_tests PRIVATE OstrelKeldPortable GTest::gtest_main oleaut32)
keld_set_warnings(gui_real_window_tests)
add_test(NAME gui_real_window_tests
  COMMAND "${PROJECT_SOURCE_DIR}/tools/wine-xvfb-run.sh" "${KELD_WINEPREFIX}-display"
          $<TARGET_FILE:gui_real_window_tests>)
set_tests_properties(gui_real_window_tests PROPERTIES TIMEOUT 180)
# A host's own window owns the about box: the DLL as a host links it, beside it,
# in a prefix of its own.
add_executable(owned_about_box_host tests/windows/gui/OwnedAboutBoxHost.cpp)
target_link_libraries(owned_about_box_host PRIVATE OstrelKeld)
keld_set_warnings(owned_about_box_host)
set_target_properties(owned_about_box_host PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
add_test(NAME windows_owned_about_box
  COMMAND "${PROJECT_SOURCE_DIR}/tools/wine-xvfb-run.sh" "${KELD_WINEPREFIX}-owned"
          $<TARGET_FILE:owned_about_box_host>)
set_tests_properties(windows_owned_about_box PROPERTIES TIMEOUT 180)
include(tests/windows/gui/WindowsUiSuites.cmake)
