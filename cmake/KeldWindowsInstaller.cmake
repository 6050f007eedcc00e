# The Windows installer (NSIS, Debian's makensis) and a ZIP of the same files:
# cpack in the build folder. Included by KeldPackaging.cmake, which has set the
# package's name and maker.
#
# The installer puts the SDK install (bin\OstrelKeld.dll, bin\keldhost.exe, the
# import library, headers and CMake package) under Program Files\OstrelKeld,
# registers its uninstaller with Programs and Features, and makes the shared
# folders by running the installed keldhost.exe repair-folders, so that their
# rules stay in the library. Its uninstaller removes what it installed and nothing
# of the shared folders: every settings file stays. The debug information beside
# the DLL and keldhost.exe (component debug) is the SDK's, not a user's.
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};${CMAKE_INSTALL_DEFAULT_COMPONENT_NAME};/")
# The texts below hold NSIS's $ and backslashes as they stand.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY OstrelKeld)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY OstrelKeld)
set(CPACK_NSIS_PACKAGE_NAME "OstrelKeld ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "OstrelKeld ${PROJECT_VERSION}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# A 64-bit installer: keldhost.exe is one, and a Windows without 32-bit support
# (or a 64-bit Wine alone) runs it.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS [=[
  DetailPrint "Making the shared folders"
  nsExec::ExecToLog '"$INSTDIR\bin\keldhost.exe" repair-folders'
  Pop $0
  StrCmp $0 "0" keld_folders_shared
    MessageBox MB_OK|MB_ICONEXCLAMATION "The shared folders are not all shared; run as administrator:$\r$\n$\"$INSTDIR\bin\keldhost.exe$\" repair-folders" /SD IDOK
    SetErrorLevel 2
  keld_folders_shared:
]=])
include(CPack)
