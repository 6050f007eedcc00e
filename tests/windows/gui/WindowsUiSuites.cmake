# The ui and dialog-flow suites over real windows, the same sources as on Linux,
# each one process per screen resolution on a private Xvfb (ui-suite.sh). They
# share one prefix, so they take turns.
set(KELD_UI_PREFIX "${KELD_WINEPREFIX}-ui")

# keld_add_windows_ui_suite(<name> <dpis> <sources>...)
function(keld_add_windows_ui_suite name dpis)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE OstrelKeldStatic keld_resources keld_windows_test_support
    GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE "${PROJECT_BINARY_DIR}/generated")
  target_compile_options(${name} PRIVATE "SHELL:-include ${PROJECT_SOURCE_DIR}/tests/windows/PosixEnvironment.h")
  keld_set_warnings(${name})
  add_test(NAME ${name}
    COMMAND "${PROJECT_SOURCE_DIR}/tests/windows/gui/ui-suite.sh" "${KELD_UI_PREFIX}" "${dpis}"
            $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 RESOURCE_LOCK wine-ui-prefix)
endfunction()

keld_add_windows_ui_suite(UpgradeNotifyTest 96 tests/upgrade/UpgradeNotifyTest.cpp)
keld_add_windows_ui_suite(ScaledDialogsTest 96,120,144,192 tests/ui/ScaledDialogsTest.cpp)
keld_add_windows_ui_suite(SecSplashDlgTest 96 tests/ui/SecSplashDlgTest.cpp)
keld_add_windows_ui_suite(BMPDialogHelperTest 96 tests/ui/BMPDialogHelperTest.cpp)
keld_add_windows_ui_suite(LinkControlsTest 96 tests/ui/LinkControlsTest.cpp)
keld_add_windows_ui_suite(PicturesTest 96 tests/ui/PicturesTest.cpp)
