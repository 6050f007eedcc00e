# The INI engine's suites in the Windows build: the engine as callers see it, its
# Win32 file layer, writers in several processes, and files passed between this
# build and the Linux one.

# The private folder trees of the Linux suites, over the Windows runtime.
add_library(keld_windows_test_support STATIC tests/support/TempTree.cpp tests/windows/ProgramFolderWin32.cpp
  tests/windows/ChildProcessWin32.cpp tests/windows/LoggedOnUserWin32.cpp)
target_include_directories(keld_windows_test_support PUBLIC "${PROJECT_SOURCE_DIR}/tests/support")
target_compile_options(keld_windows_test_support PRIVATE
  -include "${PROJECT_SOURCE_DIR}/tests/windows/PosixEnvironment.h")
keld_set_warnings(keld_windows_test_support)

# The writer helper of the Linux suites; the tests start it beside themselves.
add_executable(keld_profile_writer tests/os/ProfileWriter.cpp)
target_link_libraries(keld_profile_writer PRIVATE OstrelKeldPortable)
keld_set_warnings(keld_profile_writer)

keld_add_windows_test(profile_tests
  tests/os/ProfileTest.cpp
  tests/windows/ProfileInPlaceTest.cpp
  tests/windows/ProfileWin32Test.cpp
  tests/windows/ProfileWritersTest.cpp
  tests/windows/HelperProcess.cpp)
target_link_libraries(profile_tests PRIVATE keld_windows_test_support)
target_include_directories(profile_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests/os")
add_dependencies(profile_tests keld_profile_writer)

# Files passed both ways between this build and the Linux one's helper.
set(KELD_LINUX_PROFILE_WRITER "${KELD_LINUX_BUILD_DIR}/tests/os/keld_profile_writer")
list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 _keld_wine_run)
add_test(NAME profile_interchange
  COMMAND "${PROJECT_SOURCE_DIR}/tests/windows/profile-interchange.sh" "${_keld_wine_run}" "${KELD_WINEPREFIX}"
    "$<TARGET_FILE:keld_profile_writer>" "${KELD_LINUX_PROFILE_WRITER}" "${CMAKE_CURRENT_BINARY_DIR}/interchange")
set_tests_properties(profile_interchange PROPERTIES TIMEOUT 120)

# The same as uid 65534, and that user's writer beside root's on one file. The
# writers' cases, the slow half, run apart, and each half in two shards (every case
# in a private tree of its own, as root's run them side by side), so that the
# cases that wait out a lock or a writer run side by side.
set(_keld_as_user_shards "")
foreach(half profile_tests ProfileWritersTest)
  set(filter -ProfileWritersTest.*)
  if(half STREQUAL "ProfileWritersTest")
    set(filter ProfileWritersTest.*)
  endif()
  foreach(shard 1 2)
    math(EXPR index "${shard} - 1")
    add_test(NAME ${half}.${shard}of2.AsUser65534
      COMMAND ${KELD_RUN_AS_USER} "${_keld_wine_run}" "$<TARGET_FILE:profile_tests>" --gtest_filter=${filter})
    set_tests_properties(${half}.${shard}of2.AsUser65534 PROPERTIES
      ENVIRONMENT "GTEST_TOTAL_SHARDS=2;GTEST_SHARD_INDEX=${index}")
    list(APPEND _keld_as_user_shards ${half}.${shard}of2.AsUser65534)
  endforeach()
endforeach()
add_test(NAME profile_interchange.AsUser65534
  COMMAND ${KELD_RUN_AS_USER} "${PROJECT_SOURCE_DIR}/tests/windows/profile-interchange.sh" "${_keld_wine_run}"
    "${CMAKE_BINARY_DIR}/as-user-65534/wineprefix" "$<TARGET_FILE:keld_profile_writer>" "${KELD_LINUX_PROFILE_WRITER}"
    "${CMAKE_BINARY_DIR}/as-user-65534/interchange")
add_test(NAME ProfileWriters.RootAndSecondUserAtOnce.AsUser65534
  COMMAND "${PROJECT_SOURCE_DIR}/tests/windows/mixed-user-writers.sh" 65534 "${CMAKE_BINARY_DIR}/as-user-65534"
    "${_keld_wine_run}" "${KELD_WINEPREFIX}" "$<TARGET_FILE:keld_profile_writer>")
set_tests_properties(${_keld_as_user_shards} profile_interchange.AsUser65534
  ProfileWriters.RootAndSecondUserAtOnce.AsUser65534 PROPERTIES TIMEOUT 240 SKIP_RETURN_CODE 77)
# Where that user cannot run, those say why.
add_test(NAME run_as_user_skips COMMAND "${PROJECT_SOURCE_DIR}/tests/windows/run-as-user-skips.sh")
unset(_keld_wine_run)
unset(_keld_as_user_shards)

# The engine against Wine's own profile functions (run it with tools/wine-run.sh).
if(KELD_BUILD_BENCHMARKS)
  include(KeldGoogleBenchmarkSources)
  add_executable(wine_profile_bench bench/WineProfileBench.cpp)
  target_link_libraries(wine_profile_bench PRIVATE OstrelKeldStatic keld_windows_test_support
                        benchmark::benchmark)
  target_include_directories(wine_profile_bench PRIVATE "${PROJECT_SOURCE_DIR}/bench")
  keld_set_warnings(wine_profile_bench)
endif()
