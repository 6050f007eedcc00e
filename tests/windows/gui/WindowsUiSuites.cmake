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

keld_add_windows_ui_suite(UpgradeNotifyTest 96 tests/upgrade/UpgradeNotifyTest.cpp tests/upgrade/KeyboardCuesTest.cpp)
keld_add_windows_ui_suite(ScaledDialogsTest 96,120,144,192 tests/ui/ScaledDialogsTest.cpp)
keld_add_windows_ui_suite(SecSplashDlgTest 96 tests/ui/SecSplashDlgTest.cpp)
keld_add_windows_ui_suite(BMPDialogHelperTest 96 tests/ui/BMPDialogHelperTest.cpp)
keld_add_windows_ui_suite(LinkControlsTest 96 tests/ui/LinkControlsTest.cpp)
keld_add_windows_ui_suite(PicturesTest 96 tests/ui/PicturesTest.cpp)

# The start-up flow against a loopback site. The program it runs as, brakvell.exe
# at 5.2.1.0, is a resource-only module on the run's search path.
keld_add_windows_ui_suite(AboutBoxFlowTest 96 tests/upgrade/AboutBoxFlowTest.cpp)
target_link_libraries(AboutBoxFlowTest PRIVATE ws2_32)
add_library(keld_flow_program SHARED tests/os/fixtures/VersionFixture.c)
set_target_properties(keld_flow_program PROPERTIES OUTPUT_NAME brakvell PREFIX "" SUFFIX ".exe"
  RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/flow-program")
keld_add_version_info(keld_flow_program PRODUCT_VERSION "5.2.1.0")
add_dependencies(AboutBoxFlowTest keld_flow_program)
set_tests_properties(AboutBoxFlowTest PROPERTIES ENVIRONMENT "WINEPATH=Z:${CMAKE_BINARY_DIR}/flow-program")

# The suites that write the shared settings once more as uid 65534, in a prefix of
# that user's own (tools/run-as-user.sh; 77 when not root).
foreach(suite UpgradeNotifyTest AboutBoxFlowTest)
  add_test(NAME ${suite}.AsUser65534
    COMMAND ${KELD_RUN_AS_USER} "${PROJECT_SOURCE_DIR}/tests/windows/gui/ui-suite.sh" - 96 $<TARGET_FILE:${suite}>)
  set_tests_properties(${suite}.AsUser65534 PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77
    RESOURCE_LOCK wine-ui-prefix-as-user)
endforeach()
set_tests_properties(AboutBoxFlowTest.AsUser65534 PROPERTIES
  ENVIRONMENT "WINEPATH=Z:${CMAKE_BINARY_DIR}/flow-program")
