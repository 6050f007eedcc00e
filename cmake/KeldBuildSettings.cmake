# Values fixed when the library is built. They default to a reserved example
# domain; a site's own build sets them on the cmake command line.
set(KELD_WEB_HOST "www.ostrelkeld.example" CACHE STRING "Host name of the family web site")
set(KELD_WEB_DOMAIN "ostrelkeld.example" CACHE STRING "Domain name of the family web site")
set(KELD_WEB_BASE_URL "http://www.ostrelkeld.example" CACHE STRING
    "Base URL of the family web site (the version files live under it)")
set(KELD_HOME_PAGE_URL "http://www.ostrelkeld.example/" CACHE STRING "Home page of the family web site")
set(KELD_MAIL_DOMAIN "ostrelkeld.example" CACHE STRING "Mail domain of the product addresses")

# The library's file as the loader knows it: the DLL's name, or the SONAME with the
# major version.
if(WIN32)
  set(KELD_LIBRARY_FILE_NAME "OstrelKeld.dll")
else()
  set(KELD_LIBRARY_FILE_NAME "libOstrelKeld.so.${PROJECT_VERSION_MAJOR}")
endif()

configure_file("${CMAKE_CURRENT_LIST_DIR}/KeldBuildSettings.h.in"
               "${CMAKE_CURRENT_BINARY_DIR}/generated/KeldBuildSettings.h" @ONLY)
