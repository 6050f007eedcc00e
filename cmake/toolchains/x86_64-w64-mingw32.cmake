# Cross build for 64-bit Windows with Debian's mingw-w64 (posix thread model, so
# std::thread and std::mutex work). The programs it makes run on a Windows that has
# nothing of mingw: libgcc, libstdc++ and winpthread are linked in statically.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KELD_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KELD_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELD_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KELD_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${KELD_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${KELD_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers of the target come from the mingw sysroot only; programs
# (code generators, tools run during the build) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${KELD_MINGW_TRIPLE})
# A host's own prefixes of Windows packages (an installed OstrelKeld SDK) are target
# roots as well; else find_package would look for them inside the sysroot only.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -static makes the driver pick libgcc, libstdc++ and libwinpthread archives; the
# system DLLs (kernel32, msvcrt, ...) are import libraries and stay dynamic.
# Sections start on a page of the file, so that Wine maps an image instead of reading
# it whole at every start (debug information included): a build with it starts as
# quickly as a stripped one.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--file-alignment=4096")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -Wl,--file-alignment=4096")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -Wl,--file-alignment=4096")

# Tests and try_run programs run under Wine, in a prefix private to the build folder
# (made by the first program that runs; a fresh one takes some seconds).
set(KELD_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH "Wine prefix for running tests")
get_filename_component(_keld_wine_run "${CMAKE_CURRENT_LIST_DIR}/../../tools/wine-run.sh" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_keld_wine_run};--prefix;${KELD_WINEPREFIX}")
unset(_keld_wine_run)
