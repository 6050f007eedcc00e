# The floor bench/windows-startup.sh holds keldhost.exe's start against, built with
# the same toolchain and flags.
if(KELD_BUILD_BENCHMARKS)
  add_executable(keld_empty_program "${CMAKE_CURRENT_LIST_DIR}/EmptyProgram.c")
  set_target_properties(keld_empty_program PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bench")
endif()
