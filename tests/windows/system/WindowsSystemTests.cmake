# The system's suites under Wine, the same sources as on Linux. Included by
# KeldWindowsTests.cmake after the DLL.

# keld_add_windows_system_test(<name> <sources>... [INTERNAL]): against the DLL as a
# host links it, or (INTERNAL) against the library's pieces with its resources.
function(keld_add_windows_system_test name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "INTERNAL" "" "")
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  if(ARG_INTERNAL)
    target_link_libraries(${name} PRIVATE OstrelKeldStatic keld_resources)
    target_include_directories(${name} PRIVATE "${PROJECT_BINARY_DIR}/generated")
  else()
    target_link_libraries(${name} PRIVATE OstrelKeld)
  endif()
  target_link_libraries(${name} PRIVATE keld_windows_test_support GTest::gtest_main GTest::gmock)
  target_compile_options(${name} PRIVATE "SHELL:-include ${PROJECT_SOURCE_DIR}/tests/windows/PosixEnvironment.h")
  keld_set_warnings(${name})
  # In a folder of their own, finding the DLL on the path as a host installed
  # elsewhere does, so the program's folder and the library's differ as on Linux.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/system-tests"
    CROSSCOMPILING_EMULATOR "env;WINEPATH=Z:${PROJECT_BINARY_DIR};${CMAKE_CROSSCOMPILING_EMULATOR}")
  # A suite that forgets its private tree lands in the build folder (drive Z: is
  # the Unix root under Wine).
  set(machine "Z:${PROJECT_BINARY_DIR}/test-machine")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 60 ENVIRONMENT
    "KELD_COMMON_APPDATA=${machine}/appdata;KELD_COMMON_FILES=${machine}/common;KELD_DOCUMENTS=${machine}/documents")
endfunction()

keld_add_windows_system_test(module_tests tests/module/CatalogueTest.cpp tests/module/KeldModuleTest.cpp)
target_compile_definitions(module_tests PRIVATE KELD_TEST_LIBRARY_NAME="$<TARGET_FILE_NAME:OstrelKeld>")
keld_add_windows_system_test(last_error_tests tests/module/LastErrorTest.cpp)
keld_add_windows_system_test(module_internal_tests tests/module/CatalogueLookupsTest.cpp INTERNAL)
keld_add_windows_system_test(upgrade_policy_tests tests/upgrade/UpgradePolicyTest.cpp INTERNAL)
keld_add_windows_system_test(upgrade_inifile_tests tests/upgrade/IniFileTest.cpp INTERNAL)
keld_add_windows_system_test(upgrade_webcheck_tests tests/upgrade/WebCheckTest.cpp INTERNAL)
# The loopback servers' sockets before the library's headers bring in windows.h.
target_link_libraries(upgrade_webcheck_tests PRIVATE ws2_32)
target_compile_options(upgrade_webcheck_tests BEFORE PRIVATE "SHELL:-include winsock2.h")

# The DLL exports what the Linux library does and nothing internal (the Linux
# library).
set(KELD_LINUX_LIBRARY "${KELD_LINUX_BUILD_DIR}/libOstrelKeld.so")
find_program(KELD_HOST_NM nm REQUIRED)
add_test(NAME e2e_exports
  COMMAND sh "${PROJECT_SOURCE_DIR}/tests/e2e/export_test.sh" "${CMAKE_OBJDUMP}" "$<TARGET_FILE:OstrelKeld>"
          "${PROJECT_SOURCE_DIR}/tests/e2e/exported-prefixes.txt" "${KELD_HOST_NM}" "${KELD_LINUX_LIBRARY}")

# Both programs run on a Windows machine without mingw: they import the system's
# DLLs and the library only.
add_test(NAME windows_library_imports
  COMMAND "${CMAKE_COMMAND}" "-DOBJDUMP=${CMAKE_OBJDUMP}"
          "-DFILES=$<TARGET_FILE:OstrelKeld>;$<TARGET_FILE:keldhost>;$<TARGET_FILE:module_tests>"
          -P "${PROJECT_SOURCE_DIR}/tests/windows/smoke/CheckSystemImports.cmake")

# What only windows and web requests need is not loaded by a command without them.
list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 _keld_wine_run)
add_test(NAME keldhost_start_libraries
  COMMAND "${PROJECT_SOURCE_DIR}/tests/windows/system/start-libraries.sh" "${_keld_wine_run}" "$<TARGET_FILE:keldhost>")
set_tests_properties(keldhost_start_libraries PROPERTIES ENVIRONMENT "KELD_WINEPREFIX=${KELD_WINEPREFIX}")
unset(_keld_wine_run)

# keldhost.exe as a user runs it: its commands, and its upgrade commands against a
# site on 127.0.0.1.
keld_add_windows_system_test(keldhost_tests tests/e2e/KeldhostTest.cpp
  tests/windows/system/KeldhostFoldersWin32Test.cpp tests/windows/system/KeldhostSettingsWin32Test.cpp
  tests/windows/system/KeldhostWhoamiWin32Test.cpp)
keld_add_windows_system_test(upgrade_keldhost_tests tests/upgrade/KeldhostUpgradeTest.cpp)
target_link_libraries(upgrade_keldhost_tests PRIVATE ws2_32)
target_compile_options(upgrade_keldhost_tests BEFORE PRIVATE "SHELL:-include winsock2.h")
foreach(suite keldhost_tests upgrade_keldhost_tests)
  add_dependencies(${suite} keldhost)
  target_compile_definitions(${suite} PRIVATE "KELDHOST_FILE=\"Z:$<TARGET_FILE:keldhost>\""
                             KELD_LIBRARY_VERSION="${KELD_LIBRARY_VERSION}")
endforeach()

# keldhost.exe's launch, whoami and defaults; the argument echo program records a launch.
keld_add_windows_system_test(process_commands_tests tests/diag/ProcessCommandsTest.cpp
  tests/windows/ArgvRecorderWin32.cpp)
add_dependencies(process_commands_tests keldhost keld_argument_echo)
target_compile_definitions(process_commands_tests PRIVATE "KELDHOST_FILE=\"Z:$<TARGET_FILE:keldhost>\""
                           "KELD_ARGUMENT_ECHO=\"Z:$<TARGET_FILE:keld_argument_echo>\"")
# keldhost.exe's folder, settings and trace commands, the suite Linux runs.
keld_add_windows_system_test(keldhost_settings_tests tests/e2e/SettingsHostTest.cpp
  tests/windows/system/SettingsHostWin32.cpp tests/windows/FolderLinkWin32.cpp)
target_include_directories(keldhost_settings_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests/e2e")
add_dependencies(keldhost_settings_tests keldhost)
target_compile_definitions(keldhost_settings_tests PRIVATE "KELDHOST_FILE=\"Z:$<TARGET_FILE:keldhost>\"")
keld_add_windows_system_test(settings_store_tests tests/module/SettingsStoreTest.cpp)
keld_add_windows_system_test(debug_trace_tests tests/diag/DebugTraceTest.cpp)
keld_add_windows_system_test(host_app_dir_tests tests/files/HostAppDirTest.cpp)
target_compile_definitions(host_app_dir_tests PRIVATE "KELD_LIBRARY_FILE=\"Z:$<TARGET_FILE:OstrelKeld>\"")
keld_add_windows_system_test(defaults_files_tests tests/files/DefaultsFilesTest.cpp)
keld_add_windows_system_test(system_info_tests tests/diag/SystemInfoTest.cpp tests/diag/OsTypeTest.cpp INTERNAL)
# The DLL's version by the name the windows ask for; the DLL is found on the path.
keld_add_windows_system_test(library_version_tests tests/windows/system/LibraryVersionWin32Test.cpp INTERNAL)
add_dependencies(library_version_tests OstrelKeld)

# keldhost.exe's three windows on a private screen, held against the Linux frames
# in docs/, in a Wine prefix of their own (Wine keeps the display a server session
# chose). Where the dialog manager puts a template's controls is asked of Wine.
add_executable(keld_dialog_metrics tests/windows/system/DialogMetrics.cpp)
target_link_libraries(keld_dialog_metrics PRIVATE user32 gdi32)
keld_set_warnings(keld_dialog_metrics)
add_dependencies(keldhost keld_dialog_metrics)
list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 _keld_wine_run)
set(_keld_screen_args "$<TARGET_FILE:keldhost>" "$<TARGET_FILE:keld_dialog_metrics>" "${PROJECT_SOURCE_DIR}/docs")
add_test(NAME keldhost_windows_on_screen
  COMMAND "${PROJECT_SOURCE_DIR}/tests/windows/system/keldhost-windows.sh" "${_keld_wine_run}"
          "${KELD_WINEPREFIX}-keldhost" ${_keld_screen_args})
# The same as uid 65534, who writes W0 into its own tree.
add_test(NAME keldhost_windows_on_screen.AsUser65534
  COMMAND ${KELD_RUN_AS_USER} "${PROJECT_SOURCE_DIR}/tests/windows/system/keldhost-windows.sh" "${_keld_wine_run}"
          - ${_keld_screen_args})
set_tests_properties(keldhost_windows_on_screen keldhost_windows_on_screen.AsUser65534
                     PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)
set_tests_properties(keldhost_windows_on_screen PROPERTIES
                     ENVIRONMENT "KELD_WINE_SHOTS=${CMAKE_BINARY_DIR}/keldhost-windows-shots")
unset(_keld_wine_run)
keld_add_windows_system_test(folder_layout_tests tests/files/FoldersTest.cpp tests/files/SharedFilesTest.cpp
  tests/files/SettingsReadsTest.cpp tests/windows/FolderLinkWin32.cpp INTERNAL)

# The suites that touch shared files once more as uid 65534, each whole in one run,
# with the fallback tree in that user's own folder.
list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 _keld_wine_run)
set(_keld_user_machine "Z:${CMAKE_BINARY_DIR}/as-user-65534/test-machine")
foreach(suite settings_store_tests folder_layout_tests debug_trace_tests keldhost_tests keldhost_settings_tests)
  add_test(NAME ${suite}.AsUser65534
    COMMAND ${KELD_RUN_AS_USER} env "WINEPATH=Z:${PROJECT_BINARY_DIR}"
      "KELD_COMMON_APPDATA=${_keld_user_machine}/appdata" "KELD_COMMON_FILES=${_keld_user_machine}/common"
      "KELD_DOCUMENTS=${_keld_user_machine}/documents" "${_keld_wine_run}" "$<TARGET_FILE:${suite}>")
  set_tests_properties(${suite}.AsUser65534 PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77)
endforeach()
unset(_keld_user_machine)
unset(_keld_wine_run)

# The former folder's move against a native attacker swapping links beside Wine
# (the Linux build's swapper).
set(KELD_LINUX_LINK_SWAPPER "${KELD_LINUX_BUILD_DIR}/tests/files/keld_link_swapper")
keld_add_windows_system_test(former_folder_attack_tests tests/windows/system/FormerFolderAttackWin32Test.cpp INTERNAL)
target_include_directories(former_folder_attack_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests/files"
                           "${PROJECT_SOURCE_DIR}/tests/windows")
target_compile_definitions(former_folder_attack_tests PRIVATE "KELD_LINUX_LINK_SWAPPER=\"${KELD_LINUX_LINK_SWAPPER}\"")

# A function imported for loading at its first call, whose DLL or whose name is
# missing, ends the program with a message naming both, not with a crash.
set(_keld_absent_libraries)
foreach(def keld_absent kernel32_absent)
  set(library "${CMAKE_CURRENT_BINARY_DIR}/delay-import/lib${def}-delay.a")
  set(source "${PROJECT_SOURCE_DIR}/tests/windows/system/delay-import/${def}.def")
  add_custom_command(OUTPUT "${library}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/delay-import"
    COMMAND "${CMAKE_DLLTOOL}" --input-def "${source}" --output-delaylib "${library}"
    DEPENDS "${source}" VERBATIM)
  list(APPEND _keld_absent_libraries "${library}")
endforeach()
add_executable(keld_delay_import_failure tests/windows/system/DelayImportFailure.cpp ${_keld_absent_libraries})
# The loader's hooks as the DLL has them (the class library's objects).
target_link_libraries(keld_delay_import_failure PRIVATE keld_classlib ${_keld_absent_libraries})
keld_set_warnings(keld_delay_import_failure)
foreach(case IN ITEMS "dll;keld_absent\\.dll \\(function KeldAbsentFunction\\): ."
                      "function;kernel32\\.dll \\(function KeldAbsentKernelFunction\\): .")
  list(GET case 0 what)
  list(GET case 1 message)
  add_test(NAME delay_import_missing_${what} COMMAND keld_delay_import_failure ${what})
  set_tests_properties(delay_import_missing_${what} PROPERTIES
    PASS_REGULAR_EXPRESSION "OstrelKeld cannot use ${message}"
    FAIL_REGULAR_EXPRESSION "Unhandled exception;the call returned")
endforeach()
unset(_keld_absent_libraries)
