# The library's dialog templates and bitmaps as resources of a Windows module. The
# programs of res/tools run on the build machine, so they are built as a project of
# their own with its compiler; they write the resource scripts (the templates from
# res/DialogTemplates.h, the bitmaps as 24-bit BMP files beside the PNGs the Linux
# build embeds), and windres compiles them into keld_resources, an object library
# for the DLL to link. The script holds the 96-dpi bitmaps only: Windows makes the
# library's dialogs at 96 dpi and stretches them whole on a scaled screen, so the
# sets the Linux build also embeds for 144 and 192 dpi would never be shown.
enable_language(RC)
include(ExternalProject)
set(KELD_HOST_TOOLS_DIR "${CMAKE_BINARY_DIR}/host-tools")
set(KELD_MAKE_BITMAPS "${KELD_HOST_TOOLS_DIR}/keld_make_bitmaps")
set(KELD_MAKE_DIALOG_SCRIPT "${KELD_HOST_TOOLS_DIR}/keld_make_dialog_script")
set(KELD_MAKE_QUOTED_DIALOG_SCRIPT "${KELD_HOST_TOOLS_DIR}/keld_make_quoted_dialog_script")
ExternalProject_Add(keld_host_tools
  SOURCE_DIR "${PROJECT_SOURCE_DIR}/res/tools"
  BINARY_DIR "${KELD_HOST_TOOLS_DIR}"
  CMAKE_ARGS
    -DCMAKE_BUILD_TYPE=Release
    -DKELD_WERROR=${KELD_WERROR}
    "-DKELD_BUILD_INCLUDE=${KELD_BUILD_INCLUDE}"
    "-DKELD_SETTINGS_INCLUDE=${CMAKE_BINARY_DIR}/generated"
    -DKELD_HOST_FIXTURES=${KELD_BUILD_TESTS}
  INSTALL_COMMAND ""
  # Its own build decides what is out of date (a changed template or drawing).
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS "${KELD_MAKE_BITMAPS}" "${KELD_MAKE_DIALOG_SCRIPT}" "${KELD_MAKE_QUOTED_DIALOG_SCRIPT}")

include("${PROJECT_SOURCE_DIR}/res/tools/BitmapInputs.cmake")
set(KELD_RESOURCE_DIR "${CMAKE_BINARY_DIR}/res")
set(KELD_BITMAP_DIR "${KELD_RESOURCE_DIR}/bitmaps")
set(KELD_DIALOG_SCRIPT "${KELD_RESOURCE_DIR}/KeldDialogs.rc")
set(KELD_BITMAP_SCRIPT "${KELD_RESOURCE_DIR}/KeldBitmaps.rc")
add_custom_command(
  OUTPUT "${KELD_DIALOG_SCRIPT}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${KELD_RESOURCE_DIR}"
  COMMAND "${KELD_MAKE_DIALOG_SCRIPT}" "${KELD_DIALOG_SCRIPT}"
  DEPENDS keld_host_tools "${KELD_MAKE_DIALOG_SCRIPT}"
  COMMENT "Writing the dialog templates' resource script"
  VERBATIM)
add_custom_command(
  OUTPUT "${KELD_BITMAP_SCRIPT}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${KELD_BITMAP_DIR}"
  COMMAND "${KELD_MAKE_BITMAPS}" --rc "${KELD_BITMAP_DIR}" "${KELD_BITMAP_SCRIPT}" "${KELD_CATALOGUE_SOURCE}"
          "${KELD_BRAND_NAME}" "${KELD_BRAND_TAGLINE}"
  DEPENDS keld_host_tools "${KELD_MAKE_BITMAPS}" "${KELD_CATALOGUE_SOURCE}"
  COMMENT "Drawing the library's bitmaps"
  VERBATIM)

add_library(keld_resources OBJECT "${KELD_DIALOG_SCRIPT}" "${KELD_BITMAP_SCRIPT}")
