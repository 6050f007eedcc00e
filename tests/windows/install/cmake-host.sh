# Sourced by the install tests. cmake_host SDK_PREFIX DLL_FOLDER RUN...: builds the
# host of $host against the SDK in SDK_PREFIX with find_package, through the mingw
# toolchain $toolchain, in $work/cmake-host, and runs it with RUN and the DLL on
# PATH (DLL_FOLDER as Wine names it); it must print what the library says of it.
cmake_host() {
  local sdk=$1 dll_folder=$2 out
  shift 2
  cmake -S "$host" -B "$work/cmake-host" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$sdk" \
    >"$work/cmake.log" 2>&1 || { cat "$work/cmake.log" >&2; fail "host configure failed"; }
  cmake --build "$work/cmake-host" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; fail "host build failed"; }
  [[ ! -e "$work/cmake-host/OstrelKeld.dll" ]] || fail "the DLL was copied beside the host"
  out=$(WINEPATH="$dll_folder" "$@" "$work/cmake-host/keld_e2e_host.exe") || fail "host exited $?"
  expect "$out" "application: Brakvell"
  expect "$out" "host version: 3.4.5.6"
  expect "$out" "library version: $version"
}
