# The API reference: Doxygen HTML of the installed headers, built by the target
# "docs" into <build>/docs/html. A public member without its comment fails the
# build, and the test api_reference builds it, so CI catches one.
find_package(Doxygen QUIET)
if(NOT DOXYGEN_FOUND)
  message(STATUS "Doxygen not found: no API reference (target docs)")
  return()
endif()

file(GLOB _keld_docs_headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/include/OstrelKeld/*.h")
list(APPEND _keld_docs_headers ${KELD_PUBLIC_CLASSLIB_HEADERS} ${KELD_PUBLIC_GUI_HEADERS})
list(JOIN _keld_docs_headers " " KELD_DOCS_INPUT)
set(KELD_DOCS_OUTPUT "${PROJECT_BINARY_DIR}/docs")
set(KELD_DOCS_STRIP "${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/platform")
configure_file("${PROJECT_SOURCE_DIR}/docs/Doxyfile.in" "${KELD_DOCS_OUTPUT}/Doxyfile" @ONLY)

set(_keld_docs_stamp "${KELD_DOCS_OUTPUT}/html/index.html")
add_custom_command(OUTPUT "${_keld_docs_stamp}"
  COMMAND "${CMAKE_COMMAND}" -E remove_directory "${KELD_DOCS_OUTPUT}/html"
  COMMAND Doxygen::doxygen "${KELD_DOCS_OUTPUT}/Doxyfile"
  DEPENDS ${_keld_docs_headers} "${PROJECT_SOURCE_DIR}/docs/Doxyfile.in"
  COMMENT "API reference: ${KELD_DOCS_OUTPUT}/html/index.html"
  VERBATIM)
add_custom_target(docs DEPENDS "${_keld_docs_stamp}")

if(KELD_BUILD_TESTS)
  enable_testing()
  add_test(NAME api_reference COMMAND "${CMAKE_COMMAND}" --build "${PROJECT_BINARY_DIR}" --target docs)
endif()
