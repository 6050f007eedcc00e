# The suites of the Windows build, run under Wine through CMAKE_CROSSCOMPILING_EMULATOR.

# The Linux build the suites that compare the two builds read from (run-tests.sh builds
# its pieces first); every path into it is taken from here.
set(KELD_LINUX_BUILD_DIR "${PROJECT_SOURCE_DIR}/build" CACHE PATH
  "The Linux build whose library, helpers and install the Windows suites compare against")

# The platform layers alone, for the suites that test them without the system's code.
add_library(OstrelKeldPortable STATIC)
target_link_libraries(OstrelKeldPortable PUBLIC keld_classlib keld_os keld_gui)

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
# The public headers as a mingw host compiles them (WIN32_LEAN_AND_MEAN, %zu).
add_test(NAME windows_host_headers
  COMMAND sh "${PROJECT_SOURCE_DIR}/tests/e2e/host_headers_test.sh" "${CMAKE_CXX_COMPILER}"
          "${PROJECT_SOURCE_DIR}/include" "${KELD_BUILD_INCLUDE}")
# The system's suites, over the DLL and its pieces.
include(tests/windows/system/WindowsSystemTests.cmake)
# The SDK and the installer, each into a place of its own.
include(tests/windows/install/WindowsInstallTests.cmake)
include(bench/windows/StartupBenchmark.cmake)
