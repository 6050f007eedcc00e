cmake_minimum_required(VERSION 3.25)

# Fails when a source includes across the layers:
#   classlib < os < gui < the system's own code (module files upgrade ui diag res,
#   and the public headers);
# a layer may include its own headers and those of the layers below it, and an OS or
# third-party header only in the folder that owns it.
# Run as: cmake -DROOT=<source dir> [-DFILE_LIST=<file of paths>] [-DSTAMP=<file>]
#   -P CheckLayerIncludes.cmake
# The paths are relative to ROOT; without a list every source of the library is read.

# The folders that own an outside header, by the header's path prefix. A header that
# matches none of these is the C or C++ standard library's and free to include.
set(owners
  "unistd.h|fcntl.h|dirent.h|dlfcn.h|link.h|pthread.h|spawn.h|pwd.h|grp.h|poll.h|termios.h|strings.h|sys/|acl/"
      "^platform/(classlib|os|gui)/posix/|^platform/gui/(x11|headless)/"
      "a platform layer's posix/ folder (or gui's x11/ and headless/ backends)"
  # The stand-in headers take the SDK's own declarations where there is an SDK.
  "windows.h|winsock2.h|shlobj.h|shellapi.h|shlwapi.h|lmcons.h|wininet.h|commctrl.h|winver.h|wingdi.h|winuser.h|aclapi.h|sddl.h"
      "^platform/(classlib|os|gui)/(win32/|[^/]+[.]h$)"
      "a platform layer's win32/ folder or its stand-in headers"
  "curl/" "^platform/classlib/posix/" "platform/classlib/posix/"
  "nlohmann/" "^platform/os/posix/" "platform/os/posix/"
  "cairo|ft2build.h|freetype/|fontconfig/" "^platform/gui/(cairo|x11|headless)/"
      "platform/gui's cairo/, x11/ or headless/ backends"
  "X11/" "^platform/gui/x11/" "platform/gui/x11/"
  "dbus/" "^platform/gui/x11/" "platform/gui/x11/"
  "atk/|atk-bridge.h|glib.h|glib/|glib-object.h" "^platform/gui/atk/" "platform/gui/atk/")

# Inside the system's own code the folders include each other in one direction
# only (cmake/KeldFolderOrder.cmake).
include("${CMAKE_CURRENT_LIST_DIR}/KeldFolderOrder.cmake")

function(layer_of_path path out)
  if(path MATCHES "^platform/classlib/" OR path MATCHES "^OstrelKeld/classlib/")
    set(${out} 1 PARENT_SCOPE)
  elseif(path MATCHES "^platform/os/")
    set(${out} 2 PARENT_SCOPE)
  elseif(path MATCHES "^platform/gui/" OR path MATCHES "^OstrelKeld/gui/")
    set(${out} 3 PARENT_SCOPE)
  elseif(path MATCHES "^(module|files|upgrade|ui|diag|res|include)/" OR path MATCHES "^OstrelKeld/"
         OR path STREQUAL "KeldBuildSettings.h")
    set(${out} 4 PARENT_SCOPE)
  else()
    set(${out} 0 PARENT_SCOPE)
  endif()
endfunction()

set(names classlib os gui system)
if(FILE_LIST)
  file(STRINGS "${FILE_LIST}" FILES)
else()
  file(GLOB_RECURSE FILES RELATIVE "${ROOT}"
    "${ROOT}/platform/*.h" "${ROOT}/platform/*.cpp"
    "${ROOT}/module/*.h" "${ROOT}/module/*.cpp" "${ROOT}/files/*.h" "${ROOT}/files/*.cpp"
    "${ROOT}/upgrade/*.h" "${ROOT}/upgrade/*.cpp" "${ROOT}/ui/*.h" "${ROOT}/ui/*.cpp"
    "${ROOT}/diag/*.h" "${ROOT}/diag/*.cpp" "${ROOT}/res/*.h" "${ROOT}/res/*.cpp"
    "${ROOT}/include/*.h")
endif()

set(faults "")
foreach(file IN LISTS FILES)
  # res/tools draws the bitmaps at build time; it is a program of its own.
  if(file MATCHES "^res/tools/")
    continue()
  endif()
  layer_of_path("${file}" mine)
  file(STRINGS "${ROOT}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" header "${line}")
    layer_of_path("${header}" theirs)
    if(theirs GREATER mine)
      math(EXPR a "${mine} - 1")
      math(EXPR b "${theirs} - 1")
      list(GET names ${a} lower)
      list(GET names ${b} higher)
      list(APPEND faults "${file}: includes ${header} (${higher}) from the ${lower} layer")
      continue()
    endif()
    if(theirs EQUAL 4 AND mine EQUAL 4 AND file MATCHES "^(module|files|upgrade|ui|diag|res)/"
       AND header MATCHES "^(module|files|upgrade|ui|diag|res)/")
      string(REGEX REPLACE "/.*" "" from "${file}")
      string(REGEX REPLACE "/.*" "" to "${header}")
      list(FIND system_folders "${from}" at)
      math(EXPR at "${at} + 1")
      list(GET system_folders ${at} allowed)
      if(NOT from STREQUAL to AND (allowed STREQUAL "-" OR NOT to MATCHES "^(${allowed})$"))
        list(APPEND faults "${file}: includes ${header}; ${from}/ may include only its own headers and those of: ${allowed}")
      endif()
    endif()
    if(theirs GREATER 0)
      continue()
    endif()
    set(i 0)
    list(LENGTH owners n)
    while(i LESS n)
      list(GET owners ${i} headers)
      math(EXPR j "${i} + 1")
      list(GET owners ${j} places)
      math(EXPR j "${i} + 2")
      list(GET owners ${j} owner)
      math(EXPR i "${i} + 3")
      string(REPLACE "." "\\." pattern "${headers}")
      if(header MATCHES "^(${pattern})" AND NOT file MATCHES "${places}")
        list(APPEND faults "${file}: includes <${header}>, which belongs in ${owner}")
      endif()
    endwhile()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes across the layers:\n  ${text}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
