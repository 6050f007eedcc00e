# Windows' own DLLs that only windows, drawing or the shell need, imported so that
# the first call of one of their functions loads them (dlltool's delay-import
# form): a command that opens no window starts without them, as the Linux build
# starts without cairo and Xlib. The code keeps calling the functions by their
# names.
#
# keld_delay_import(<dll>) makes the target keld_delay_<dll>, linked in place of
# <dll>. Its list of functions is mingw's import library's, read at build time, so
# nothing here lists them by hand.
set(KELD_DELAY_IMPORT_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/MakeDelayImportLibrary.cmake")

function(keld_delay_import dll)
  find_library(KELD_IMPORT_LIBRARY_${dll} NAMES "lib${dll}.a" REQUIRED NO_CACHE)
  set(library "${PROJECT_BINARY_DIR}/delay-imports/lib${dll}-delay.a")
  add_custom_command(OUTPUT "${library}"
    COMMAND "${CMAKE_COMMAND}" "-DNM=${CMAKE_NM}" "-DDLLTOOL=${CMAKE_DLLTOOL}"
            "-DIMPORT_LIBRARY=${KELD_IMPORT_LIBRARY_${dll}}" "-DDLL=${dll}.dll" "-DOUTPUT=${library}"
            -P "${KELD_DELAY_IMPORT_SCRIPT}"
    DEPENDS "${KELD_IMPORT_LIBRARY_${dll}}" "${KELD_DELAY_IMPORT_SCRIPT}"
    COMMENT "Delay-import library of ${dll}.dll"
    VERBATIM)
  add_custom_target(keld_delay_${dll}_library DEPENDS "${library}")
  # Whatever links the interface target waits for the library to be made.
  add_library(keld_delay_${dll} INTERFACE)
  target_link_libraries(keld_delay_${dll} INTERFACE "${library}")
  add_dependencies(keld_delay_${dll} keld_delay_${dll}_library)
endfunction()

# What a start without a window never calls. (Wine's shlwapi and shell32 bring
# user32 and gdi32 in themselves.)
foreach(dll IN ITEMS user32 gdi32 msimg32 shell32 shlwapi)
  keld_delay_import(${dll})
endforeach()
