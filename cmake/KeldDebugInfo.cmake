# keld_split_debug_info(<target>): the target's file ships without its debug
# information, which lies beside it as <file>.debug, named in the file's
# .gnu_debuglink so that gdb and winedbg find it there, as Debian's packages keep
# theirs. The file Wine maps at every start is then a fifth of the size. The
# .debug is installed with the SDK (component debug), not by the installer for
# users. On Linux the Debian package splits its own (dh_strip), and nothing is
# done here.
function(keld_split_debug_info target)
  if(NOT WIN32)
    return()
  endif()
  set(file "$<TARGET_FILE:${target}>")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_OBJCOPY}" --only-keep-debug "${file}" "${file}.debug"
    COMMAND "${CMAKE_OBJCOPY}" --strip-debug "--add-gnu-debuglink=${file}.debug" "${file}"
    COMMENT "Debug information of ${target} split off"
    VERBATIM)
  install(FILES "${file}.debug" DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT debug)
endfunction()
