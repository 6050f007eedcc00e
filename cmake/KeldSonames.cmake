# The sonames of libraries the library loads on demand, read from the files CMake
# found, so that the name loaded at run time is the one built against (libcurl.so.4
# of OpenSSL or of GnuTLS, say).

# keld_soname_of(<var> <library file or imported target>)
function(keld_soname_of var library)
  set(file "${library}")
  if(TARGET "${library}")
    get_target_property(file "${library}" IMPORTED_LOCATION)
    if(NOT file)
      get_target_property(configs "${library}" IMPORTED_CONFIGURATIONS)
      foreach(config IN LISTS configs)
        get_target_property(file "${library}" IMPORTED_LOCATION_${config})
        if(file)
          break()
        endif()
      endforeach()
    endif()
  endif()
  if(NOT file OR NOT EXISTS "${file}")
    message(FATAL_ERROR "No library file for ${library} to read its soname from")
  endif()
  execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${file}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  string(REGEX MATCH "SONAME +([^ \n]+)" found "${dump}")
  if(failed OR NOT found)
    message(FATAL_ERROR "${file} names no soname")
  endif()
  set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  # The package recommends what provides them (cmake/KeldPackaging.cmake).
  set_property(GLOBAL APPEND PROPERTY KELD_ON_DEMAND_LIBRARY_FILES "${file}")
endfunction()

# keld_library_file(<var> <name> <file>...): the file of lib<name> among a
# pkg-config module's link libraries.
function(keld_library_file var name)
  foreach(file IN LISTS ARGN)
    get_filename_component(base "${file}" NAME)
    if(base MATCHES "^lib${name}\\.so")
      set(${var} "${file}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "lib${name} is not among ${ARGN}")
endfunction()
