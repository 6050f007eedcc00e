# The stand-in headers of the platform layers must compile against the Windows SDK,
# so that the system's code compiles unchanged against either: each header after
# <windows.h> (as a host includes it), after <windows.h> under WIN32_LEAN_AND_MEAN,
# and alone; then every source of the system's own folders. Compiled with mingw-w64; without it the check says
# "skipped:" and passes (tools/install-deps.sh windows installs it). The SDK is
# parsed once for each of the two preludes, as a precompiled header each header's
# check then starts from.
#   cmake -DROOT=<source> -DBUILD_INCLUDE=<build>/include -DWORK=<folder>
#         [-DCXX=x86_64-w64-mingw32-g++-posix] -P cmake/CheckHeadersBesideSdk.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT CXX)
  set(CXX x86_64-w64-mingw32-g++-posix)
endif()
find_program(_keld_mingw NAMES "${CXX}")
if(NOT _keld_mingw)
  message(STATUS "skipped: ${CXX} is not installed")
  return()
endif()

# The window tree's own handle structure: the Linux window system's, never beside the SDK.
set(_keld_left_alone platform/gui/standin/WndInternal.h)

# The posix/ folders are the POSIX backends, never compiled for Windows; win32/ are
# the Windows ones.
file(GLOB _keld_headers RELATIVE "${ROOT}" "${ROOT}/platform/classlib/*.h" "${ROOT}/platform/os/*.h"
     "${ROOT}/platform/gui/*.h" "${ROOT}/platform/gui/standin/*.h" "${ROOT}/platform/classlib/win32/*.h" "${ROOT}/platform/os/win32/*.h")
list(REMOVE_ITEM _keld_headers ${_keld_left_alone})
list(SORT _keld_headers)

file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/sdk.h" "#include <windows.h>\n")
file(WRITE "${WORK}/sdk-lean.h" "#define WIN32_LEAN_AND_MEAN\n#include <windows.h>\n")
# A job: what it checks, the prelude it starts from (a precompiled header, or "-"
# for none) and the source.
set(_keld_prelude_headers "${WORK}/sdk.h" "${WORK}/sdk-lean.h" "-")
set(_keld_prelude_names "after <windows.h>" "after <windows.h> lean" "alone")

set(_keld_jobs "")
set(_keld_index 0)
foreach(header IN LISTS _keld_headers)
  foreach(kind RANGE 2)
    list(GET _keld_prelude_headers ${kind} prelude)
    list(GET _keld_prelude_names ${kind} name)
    set(source "${WORK}/check${_keld_index}.cpp")
    file(WRITE "${source}" "#include \"${header}\"\n")
    list(APPEND _keld_jobs "${header} (${name})|${prelude}|${source}")
    math(EXPR _keld_index "${_keld_index} + 1")
  endforeach()
endforeach()

# The constants the stand-ins define where the SDK does not must have the SDK's
# values: one source that includes every header and compares them.
set(_keld_values "")
foreach(header IN LISTS _keld_headers)
  string(APPEND _keld_values "#include \"${header}\"\n")
endforeach()
foreach(header IN LISTS _keld_headers)
  file(STRINGS "${ROOT}/${header}" lines
       REGEX "^(#define [A-Za-z_][A-Za-z0-9_]* +|  [A-Z_][A-Z0-9_]* = |constexpr DWORD [A-Z_]+ = )(0x[0-9A-Fa-f]+|[0-9]+)u?[,;]?$")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^(#define |constexpr DWORD )?[ ]*([A-Za-z0-9_]+)[ =]+([0-9A-Fa-fx]+)u?[,;]?$" "\\2;\\3" pair
           "${line}")
    list(GET pair 0 name)
    list(GET pair 1 value)
    string(APPEND _keld_values "static_assert((${name}) == (${value}), \"${name} in ${header}\");\n")
  endforeach()
endforeach()
file(WRITE "${WORK}/values.cpp" "${_keld_values}")
list(APPEND _keld_jobs "the stand-ins' constants against the SDK's|-|${WORK}/values.cpp")

file(GLOB_RECURSE _keld_system_sources RELATIVE "${ROOT}" "${ROOT}/module/*.cpp" "${ROOT}/files/*.cpp"
     "${ROOT}/upgrade/*.cpp" "${ROOT}/ui/*.cpp" "${ROOT}/diag/*.cpp")
list(SORT _keld_system_sources)
foreach(source IN LISTS _keld_system_sources)
  list(APPEND _keld_jobs "${source}|-|${ROOT}/${source}")
endforeach()

set(_keld_flags -std=c++20 -Wall -Wextra -Werror -DOSTRELKELD_BUILDING
    "-I${ROOT}" "-I${BUILD_INCLUDE}" "-I${ROOT}/include" "-I${BUILD_INCLUDE}/../generated")
set(_keld_compile "${_keld_mingw}" -fsyntax-only ${_keld_flags})

# The two preludes, precompiled side by side; a check that cannot use its
# precompiled prelude fails (-Winvalid-pch) rather than quietly parsing it again.
execute_process(
  COMMAND "${_keld_mingw}" ${_keld_flags} -x c++-header "${WORK}/sdk.h" -o "${WORK}/sdk.h.gch"
  COMMAND "${_keld_mingw}" ${_keld_flags} -x c++-header "${WORK}/sdk-lean.h" -o "${WORK}/sdk-lean.h.gch"
  RESULTS_VARIABLE _keld_results ERROR_VARIABLE _keld_errors)
foreach(result IN LISTS _keld_results)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The Windows SDK does not compile as a prelude:\n${_keld_errors}")
  endif()
endforeach()

# The command of a job, in out.
function(keld_job_command job out)
  string(REPLACE "|" ";" parts "${job}")
  list(GET parts 1 prelude)
  list(GET parts 2 source)
  set(command ${_keld_compile})
  if(NOT prelude STREQUAL "-")
    list(APPEND command -Winvalid-pch -include "${prelude}")
  endif()
  set(${out} ${command} "${source}" PARENT_SCOPE)
endfunction()

# Eight compilers at a time: commands of one execute_process run side by side, and
# a batch lasts as long as its slowest. The checks that parse the SDK themselves
# go first, those over a precompiled prelude (a tenth of the time) after them.
set(_keld_quick "${_keld_jobs}")
list(FILTER _keld_jobs INCLUDE REGEX "^[^|]*[|]-[|]")
list(FILTER _keld_quick EXCLUDE REGEX "^[^|]*[|]-[|]")
list(APPEND _keld_jobs ${_keld_quick})
set(_keld_failed "")
list(LENGTH _keld_jobs _keld_count)
set(_keld_start 0)
while(_keld_start LESS _keld_count)
  set(commands "")
  set(batch "")
  foreach(offset RANGE 7)
    math(EXPR i "${_keld_start} + ${offset}")
    if(i LESS _keld_count)
      list(GET _keld_jobs ${i} job)
      list(APPEND batch "${job}")
      keld_job_command("${job}" command)
      list(APPEND commands COMMAND ${command})
    endif()
  endforeach()
  execute_process(${commands} RESULTS_VARIABLE results OUTPUT_QUIET ERROR_QUIET)
  foreach(job result IN ZIP_LISTS batch results)
    if(NOT result EQUAL 0)
      string(REGEX REPLACE "\\|.*$" "" what "${job}")
      keld_job_command("${job}" command)
      # Again on its own, for its messages.
      execute_process(COMMAND ${command} ERROR_VARIABLE errors OUTPUT_QUIET)
      string(REGEX MATCHALL "[^\n]*error:[^\n]*" first "${errors}")
      list(SUBLIST first 0 3 first)
      list(JOIN first "\n      " first)
      list(APPEND _keld_failed "  ${what}:\n      ${first}")
    endif()
  endforeach()
  math(EXPR _keld_start "${_keld_start} + 8")
endwhile()

list(LENGTH _keld_headers _keld_header_count)
if(_keld_failed)
  list(JOIN _keld_failed "\n" report)
  message(FATAL_ERROR "What does not compile beside the Windows SDK:\n${report}")
endif()
list(LENGTH _keld_system_sources _keld_source_count)
message(STATUS "${_keld_header_count} headers and ${_keld_source_count} sources of the system compile beside "
               "the Windows SDK (${_keld_count} checks); not checked: ${_keld_left_alone}")
