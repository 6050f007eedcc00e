# The os layer's Windows backends under Wine. Included by KeldWindowsTests.cmake.

# Modules stamped with a version resource, and one without.
include(tests/os/VersionFixtures.cmake)
keld_version_fixture(keldvi_multi PRODUCT_VERSION "4.5.6.7"
  TRANSLATIONS "040904b0=1.0.0.1" "040704b0=" "040c04e4")
keld_version_fixture(keldvi_plain)

add_executable(keld_argument_echo tests/windows/os/ArgumentEcho.cpp)
keld_set_warnings(keld_argument_echo)

keld_add_windows_test(os_backend_tests
  tests/os/CommandLineTest.cpp
  tests/windows/os/LaunchWin32Test.cpp
  tests/windows/os/FolderMoveWin32Test.cpp
  tests/windows/os/ModuleAndSystemWin32Test.cpp
  tests/windows/os/OsVersionWin32Test.cpp
  tests/windows/os/SharedAccessSecurityWin32Test.cpp
  tests/windows/os/ShellFolderWin32Test.cpp
  tests/windows/os/VersionResourceWin32Test.cpp)
add_dependencies(os_backend_tests keldvi_multi keldvi_plain keld_argument_echo)
# Wine reaches the build folder through drive Z:, the Unix root.
target_compile_definitions(os_backend_tests PRIVATE
  KELDVI_MULTI="Z:$<TARGET_FILE:keldvi_multi>"
  KELDVI_PLAIN="Z:$<TARGET_FILE:keldvi_plain>"
  KELD_ARGUMENT_ECHO="Z:$<TARGET_FILE:keld_argument_echo>")

# The move over links planted from outside Wine.
add_test(NAME WindowsFolderMove.PlantedFolderLinks
  COMMAND sh "${PROJECT_SOURCE_DIR}/tests/windows/os/with-planted-links.sh"
          ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:os_backend_tests>
          --gtest_filter=WindowsFolderMove.PlantedFolderLinksAreLeftWhereTheyStand)
set_tests_properties(WindowsFolderMove.PlantedFolderLinks PROPERTIES TIMEOUT 60 FAIL_REGULAR_EXPRESSION "SKIPPED")

# The whole suite as uid 65534, the planted links too.
list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 _keld_wine_run)
add_test(NAME os_backend_tests.AsUser65534
  COMMAND ${KELD_RUN_AS_USER} sh "${PROJECT_SOURCE_DIR}/tests/windows/os/with-planted-links.sh"
          "${_keld_wine_run}" "$<TARGET_FILE:os_backend_tests>")
set_tests_properties(os_backend_tests.AsUser65534 PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77)
unset(_keld_wine_run)
