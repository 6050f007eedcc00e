# The ABI of libOstrelKeld.so.5 against its baseline abi/libOstrelKeld.so.5.abi
# (abidw of abigail-tools): the test abi_baseline fails on any change until the
# baseline moves on purpose with "cmake --build <dir> --target abi-baseline".
# Sanitized builds add symbols of their own, so the check runs in plain builds
# only (the default preset).
if(WIN32)
  return()
endif()
find_program(KELD_ABIDW abidw)
find_program(KELD_ABIDIFF abidiff)
if(NOT KELD_ABIDW OR NOT KELD_ABIDIFF)
  message(STATUS "abigail-tools not found: no ABI baseline (tools/install-deps.sh test installs them)")
  if(KELD_BUILD_TESTS)
    enable_testing()
    add_test(NAME abi_baseline COMMAND sh -c "echo 'abi check: abidw and abidiff (abigail-tools) are missing' >&2; exit 1")
  endif()
  return()
endif()
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  return()
endif()

# The public headers as the library's sources reach them: the build tree's
# OstrelKeld/classlib and OstrelKeld/gui links, and their targets.
set(_keld_abi_headers ${KELD_PUBLIC_CLASSLIB_HEADERS} ${KELD_PUBLIC_GUI_HEADERS})
list(TRANSFORM _keld_abi_headers REPLACE "^${PROJECT_SOURCE_DIR}/platform/" "${KELD_BUILD_INCLUDE}/OstrelKeld/"
     OUTPUT_VARIABLE _keld_abi_linked)
file(GLOB _keld_abi_own CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/include/OstrelKeld/*.h")
set(_keld_abi_args
  "$<TARGET_FILE:OstrelKeld>" "${PROJECT_SOURCE_DIR}/abi/$<TARGET_SONAME_FILE_NAME:OstrelKeld>.abi"
  "${PROJECT_SOURCE_DIR}/abi/abi.suppr" ${_keld_abi_own} ${_keld_abi_headers} ${_keld_abi_linked})

add_custom_target(abi-baseline
  COMMAND sh "${PROJECT_SOURCE_DIR}/abi/abi-baseline.sh" update ${_keld_abi_args}
  DEPENDS OstrelKeld
  COMMENT "ABI baseline of the library"
  VERBATIM)

if(KELD_BUILD_TESTS)
  enable_testing()
  add_test(NAME abi_baseline COMMAND sh "${PROJECT_SOURCE_DIR}/abi/abi-baseline.sh" check ${_keld_abi_args})
endif()
