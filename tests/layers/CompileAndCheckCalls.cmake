# Compiles the fixture's folders as the library's layer lays out its objects and
# runs the call check over them.
# Run as: cmake -DCXX=<compiler> -DNM=<nm> -DFIXTURE=<dir> -DWORK=<dir> -P ...
file(REMOVE_RECURSE "${WORK}")
file(GLOB_RECURSE sources RELATIVE "${FIXTURE}" "${FIXTURE}/*.cpp")
set(objects "")
foreach(source IN LISTS sources)
  set(object "${WORK}/keld_system.dir/${source}.o")
  get_filename_component(folder "${object}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  execute_process(COMMAND "${CXX}" -c "${FIXTURE}/${source}" -o "${object}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not compile ${source}")
  endif()
  string(APPEND objects "${object}\n")
endforeach()
file(WRITE "${WORK}/objects.txt" "${objects}")
execute_process(COMMAND "${CMAKE_COMMAND}" "-DNM=${NM}" "-DOBJECTS=${WORK}/objects.txt"
                        -P "${CMAKE_CURRENT_LIST_DIR}/../../cmake/CheckFolderCalls.cmake"
                ERROR_VARIABLE out RESULT_VARIABLE rc)
message("${out}")
