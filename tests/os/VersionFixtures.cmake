# keld_version_fixture(<name> [keld_add_version_info arguments]): a module with
# nothing in it but the version stamp; without arguments, one without a stamp.
function(keld_version_fixture name)
  add_library(${name} SHARED "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fixtures/VersionFixture.c")
  set_target_properties(${name} PROPERTIES PREFIX "lib")
  if(ARGN)
    keld_add_version_info(${name} ${ARGN})
  endif()
endfunction()
