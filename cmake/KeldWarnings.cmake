# Warnings for our own targets; CI (and the presets) turn them into errors.
option(KELD_WERROR "Treat warnings as errors" OFF)

function(keld_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${KELD_WERROR}>:-Werror>)
endfunction()
