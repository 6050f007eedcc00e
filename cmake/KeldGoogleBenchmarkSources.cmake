# Google Benchmark built from its Debian sources (tools/fetch-benchmark-sources.sh)
# with the project's own toolchain, as GoogleTest is: a cross build cannot link the
# build machine's libbenchmark.
set(KELD_BENCHMARK_SOURCE_DIR "/usr/local/src/benchmark" CACHE PATH
    "Google Benchmark sources (tools/fetch-benchmark-sources.sh)")

if(NOT TARGET benchmark::benchmark)
  if(NOT EXISTS "${KELD_BENCHMARK_SOURCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "No Google Benchmark sources in ${KELD_BENCHMARK_SOURCE_DIR} "
                        "(run tools/install-deps.sh windows)")
  endif()
  set(BENCHMARK_ENABLE_TESTING OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_ENABLE_GTEST_TESTS OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_ENABLE_INSTALL OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_ENABLE_WERROR OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_INSTALL_DOCS OFF CACHE BOOL "" FORCE)
  set(BUILD_SHARED_LIBS OFF)
  add_subdirectory("${KELD_BENCHMARK_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/benchmark"
                   EXCLUDE_FROM_ALL SYSTEM)
endif()
