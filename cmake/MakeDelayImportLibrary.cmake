# cmake -DNM=... -DDLLTOOL=... -DIMPORT_LIBRARY=libX.a -DDLL=X.dll -DOUTPUT=libX-delay.a -P
# The delay-import library of DLL with every function of its import library.
execute_process(COMMAND "${NM}" -g --defined-only "${IMPORT_LIBRARY}"
  OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} cannot read ${IMPORT_LIBRARY}")
endif()
# Each export has its import slot, __imp_<name>; a function also its call stub,
# <name>. Data cannot be loaded at first use, and is left out.
string(REGEX MATCHALL " I __imp_[A-Za-z0-9_@?$]+" slots "${symbols}")
list(TRANSFORM slots REPLACE " I __imp_" "")
string(REGEX MATCHALL " T [A-Za-z0-9_@?$]+" stubs "${symbols}")
list(TRANSFORM stubs REPLACE " T " "")
set(data ${slots})
list(REMOVE_ITEM data ${stubs})
if(data)
  list(REMOVE_ITEM slots ${data})
endif()
list(REMOVE_DUPLICATES slots)
list(LENGTH slots count)
if(count EQUAL 0)
  message(FATAL_ERROR "${IMPORT_LIBRARY} names no functions")
endif()
list(JOIN slots "\n" exports)
get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
set(definitions "${OUTPUT}.def")
file(WRITE "${definitions}" "LIBRARY ${DLL}\nEXPORTS\n${exports}\n")
execute_process(COMMAND "${DLLTOOL}" --input-def "${definitions}" --dllname "${DLL}" --output-delaylib "${OUTPUT}"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${DLLTOOL} cannot make ${OUTPUT}")
endif()
