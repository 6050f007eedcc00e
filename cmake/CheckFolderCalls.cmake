cmake_minimum_required(VERSION 3.25)

# Fails when an object file of one of the system's own folders calls a function
# (or takes an object) that only a folder above it or beside it defines, as
# CheckLayerIncludes.cmake fails on such an include. All six folders build into one
# layer, so their link cannot tell; their object files' symbols can.
# Run as: cmake -DNM=<nm> -DOBJECTS=<file listing the object files> [-DSTAMP=<file>]
#   -P CheckFolderCalls.cmake
include("${CMAKE_CURRENT_LIST_DIR}/KeldFolderOrder.cmake")

file(STRINGS "${OBJECTS}" objects)
set(folders "")
foreach(object IN LISTS objects)
  # <build>/CMakeFiles/keld_system.dir/<folder>/<file>.o (or .obj)
  if(NOT object MATCHES "/keld_system[.]dir/([.]/)?([a-z]+)/[^/]+$")
    continue()
  endif()
  set(folder "${CMAKE_MATCH_2}")
  list(APPEND folders ${folder})
  list(APPEND objects_${folder} "${object}")
endforeach()
list(REMOVE_DUPLICATES folders)

# What each folder defines: strong and weak definitions alike.
foreach(folder IN LISTS folders)
  execute_process(COMMAND "${NM}" --defined-only --format=posix ${objects_${folder}}
                  OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} failed on the objects of ${folder}/")
  endif()
  string(REGEX MATCHALL "\n[^ \n]+ [TDBRVW] " rows "\n${out}")
  set(defined_${folder} "")
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "^\n([^ ]+) .*" "\\1" name "${row}")
    list(APPEND defined_${folder} "${name}")
  endforeach()
endforeach()

set(faults "")
foreach(folder IN LISTS folders)
  list(FIND system_folders "${folder}" at)
  if(at LESS 0)
    list(APPEND faults "${folder}/ is not in the folder order (cmake/KeldFolderOrder.cmake)")
    continue()
  endif()
  math(EXPR at "${at} + 1")
  list(GET system_folders ${at} allowed)
  foreach(object IN LISTS objects_${folder})
    execute_process(COMMAND "${NM}" --undefined-only --format=posix "${object}"
                    OUTPUT_VARIABLE out RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${NM} failed on ${object}")
    endif()
    string(REGEX MATCHALL "[^ \n]+ [Uw]" rows "${out}")
    foreach(row IN LISTS rows)
      string(REGEX REPLACE " [Uw]$" "" name "${row}")
      # A class's type information and virtual table are emitted beside its first
      # virtual member, wherever that lives; the sanitizers' checks refer to them
      # from every member. They are no call.
      if(name MATCHES "^_ZT[ISV]")
        continue()
      endif()
      foreach(other IN LISTS folders)
        if(other STREQUAL folder OR (NOT allowed STREQUAL "-" AND other MATCHES "^(${allowed})$"))
          continue()
        endif()
        if(name IN_LIST defined_${other})
          get_filename_component(file "${object}" NAME)
          list(APPEND faults "${folder}/${file}: calls ${name}, defined in ${other}/; ${folder}/ may call only its own and: ${allowed}")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Calls against the folder order:\n  ${text}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
