# The system's own code over the Windows layers, the same sources as on Linux
# (res/ is the resource script of KeldWindowsResources here, not a table), and
# OstrelKeld.dll with its import library, linked by keldhost.exe.

keld_add_layer(keld_system)
target_link_libraries(keld_system PUBLIC keld_gui)
target_include_directories(keld_system PRIVATE "${CMAKE_BINARY_DIR}/generated")
foreach(folder module files upgrade ui diag)
  add_subdirectory(${folder})
endforeach()
set(KELD_LAYERS keld_classlib keld_os keld_gui keld_system)

add_library(OstrelKeld SHARED)
add_library(OstrelKeld::OstrelKeld ALIAS OstrelKeld)
target_link_libraries(OstrelKeld PRIVATE ${KELD_LAYERS} keld_resources)
target_include_directories(OstrelKeld INTERFACE
  "${PROJECT_SOURCE_DIR}/include"
  "${KELD_BUILD_INCLUDE}")
# OstrelKeld.dll beside libOstrelKeld.dll.a, as a mingw host links it. Only what
# the classes mark for export leaves the DLL; nothing of the static runtime.
set_target_properties(OstrelKeld PROPERTIES PREFIX "" IMPORT_PREFIX "lib")
target_link_options(OstrelKeld PRIVATE "LINKER:--no-undefined" "LINKER:--exclude-all-symbols")
keld_add_version_info(OstrelKeld PRODUCT_VERSION "${KELD_LIBRARY_VERSION}")

# The suites that look into the library's own pieces link them whole.
add_library(OstrelKeldStatic STATIC)
target_link_libraries(OstrelKeldStatic PUBLIC ${KELD_LAYERS})
target_sources(OstrelKeldStatic PRIVATE $<TARGET_OBJECTS:keld_resources>)

add_subdirectory(tools/keldhost)
# Windows finds a program's DLLs beside it.
set_target_properties(keldhost PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
