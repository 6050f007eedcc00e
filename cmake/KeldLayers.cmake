# The library's layers and the checks that keep them apart.

# Before any layer compiles, every include of the library's sources is checked
# against the layers (cmake/CheckLayerIncludes.cmake): a lower layer that includes a
# higher one's header, or an OS or outside library's header included outside the
# folder that owns it, fails the build. Headers on the compiler's default path
# (curl's, the C library's) would otherwise compile anywhere.
file(GLOB_RECURSE KELD_LAYER_SOURCES CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}"
  "${PROJECT_SOURCE_DIR}/platform/*.h" "${PROJECT_SOURCE_DIR}/platform/*.cpp"
  "${PROJECT_SOURCE_DIR}/module/*.h" "${PROJECT_SOURCE_DIR}/module/*.cpp"
  "${PROJECT_SOURCE_DIR}/files/*.h" "${PROJECT_SOURCE_DIR}/files/*.cpp"
  "${PROJECT_SOURCE_DIR}/upgrade/*.h" "${PROJECT_SOURCE_DIR}/upgrade/*.cpp"
  "${PROJECT_SOURCE_DIR}/ui/*.h" "${PROJECT_SOURCE_DIR}/ui/*.cpp"
  "${PROJECT_SOURCE_DIR}/diag/*.h" "${PROJECT_SOURCE_DIR}/diag/*.cpp"
  "${PROJECT_SOURCE_DIR}/res/*.h" "${PROJECT_SOURCE_DIR}/res/*.cpp"
  "${PROJECT_SOURCE_DIR}/include/*.h")
set(KELD_LAYER_STAMP "${CMAKE_CURRENT_BINARY_DIR}/layer-includes.stamp")
set(KELD_LAYER_FILE_LIST "${CMAKE_CURRENT_BINARY_DIR}/layer-includes.txt")
string(REPLACE ";" "\n" _keld_list "${KELD_LAYER_SOURCES}")
file(WRITE "${KELD_LAYER_FILE_LIST}" "${_keld_list}\n")
list(TRANSFORM KELD_LAYER_SOURCES PREPEND "${PROJECT_SOURCE_DIR}/" OUTPUT_VARIABLE _keld_paths)
add_custom_command(
  OUTPUT "${KELD_LAYER_STAMP}"
  COMMAND "${CMAKE_COMMAND}" "-DROOT=${PROJECT_SOURCE_DIR}" "-DFILE_LIST=${KELD_LAYER_FILE_LIST}"
          "-DSTAMP=${KELD_LAYER_STAMP}" -P "${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake"
  DEPENDS ${_keld_paths} "${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake"
          "${PROJECT_SOURCE_DIR}/cmake/KeldFolderOrder.cmake"
  COMMENT "Checking the includes against the layers"
  VERBATIM)
add_custom_target(keld_layer_includes DEPENDS "${KELD_LAYER_STAMP}")

# keld_add_layer(<name>): an object library of the library's own code.
function(keld_add_layer name)
  add_library(${name} OBJECT)
  set_target_properties(${name} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_compile_definitions(${name} PUBLIC OSTRELKELD_BUILDING)
  keld_set_warnings(${name})
  add_dependencies(${name} keld_layer_includes)
endfunction()

# Each layer, with only the layers below it, must link on its own: a call from a
# lower layer into a higher one is an undefined symbol here.
function(keld_check_layer_links)
  set(below "")
  foreach(layer IN LISTS KELD_LAYERS)
    list(APPEND below ${layer})
    add_library(${layer}_alone SHARED)
    target_link_libraries(${layer}_alone PRIVATE ${below})
    target_link_options(${layer}_alone PRIVATE "LINKER:--no-undefined")
    if(layer STREQUAL "keld_gui")
      # A module's build provides its resource section, as a linker provides .rsrc.
      target_sources(${layer}_alone PRIVATE "${PROJECT_SOURCE_DIR}/cmake/layer-check/NoResources.cpp")
    endif()
    # Out of the way of the library's own file (Windows finds a program's DLLs beside it).
    set_target_properties(${layer}_alone PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/layers"
      RUNTIME_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/layers"
      ARCHIVE_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/layers")
  endforeach()

  # Inside the system's own code the order of the folders holds for calls as for
  # includes: an object file that calls into a folder above it fails the build.
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/folder-call-objects.txt")
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/folder-calls.stamp")
  file(GENERATE OUTPUT "${list_file}" CONTENT "$<JOIN:$<TARGET_OBJECTS:keld_system>,\n>\n")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" "-DNM=${CMAKE_NM}" "-DOBJECTS=${list_file}" "-DSTAMP=${stamp}"
            -P "${PROJECT_SOURCE_DIR}/cmake/CheckFolderCalls.cmake"
    DEPENDS $<TARGET_OBJECTS:keld_system> "${list_file}" "${PROJECT_SOURCE_DIR}/cmake/CheckFolderCalls.cmake"
            "${PROJECT_SOURCE_DIR}/cmake/KeldFolderOrder.cmake"
    COMMENT "Checking the calls against the folder order"
    VERBATIM)
  add_custom_target(keld_folder_calls DEPENDS "${stamp}")
  add_dependencies(OstrelKeld keld_folder_calls)
  add_dependencies(OstrelKeldStatic keld_folder_calls)
endfunction()
