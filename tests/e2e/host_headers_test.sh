#!/bin/sh
# A host's view of the public headers, compiled as a host builds them (warnings as
# errors, -pedantic): every standard from C++11 to C++23 with the main header
# alone (a CWinApp of the host's own, a Format with %zu); beside X11's <X11/Xmd.h>
# in either order (Linux); under WIN32_LEAN_AND_MEAN with "interface" a plain name
# (mingw); and a host built with libstdc++'s old string ABI, which must be refused.
#   host_headers_test.sh CXX INCLUDE_DIR...
set -eu
cxx=$1
shift
includes=""
for dir in "$@"; do includes="$includes -I$dir"; done
work=$(mktemp -d "${TMPDIR:-/tmp}/keld-host-headers-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# compile NAME STANDARD SOURCE: the source must compile.
compile() {
  # shellcheck disable=SC2086
  if ! "$cxx" -std="$2" -Wall -Wextra -Werror -pedantic -fsyntax-only $includes "$3" > "$work/log" 2>&1; then
    echo "host headers: $1 ($2) does not compile:" >&2
    head -n 20 "$work/log" >&2
    failures=$((failures + 1))
  fi
}

cat > "$work/host.cpp" <<'SOURCE'
#include <OstrelKeld/OstrelKeld.h>
#include <cstddef>

class CHostApp : public CWinApp {
public:
  BOOL InitInstance() override { return TRUE; }
};

int main() {
  CHostApp app;
  CString text;
  text.Format("%zu settings", sizeof(std::size_t));
  return app.InitInstance() && !text.IsEmpty() ? 0 : 1;
}
SOURCE
for standard in c++11 c++14 c++17 c++20 c++23; do
  compile "the main header" "$standard" "$work/host.cpp"
done

case $("$cxx" -dumpmachine) in
  *mingw*)
    cat > "$work/lean.cpp" <<'SOURCE'
#define WIN32_LEAN_AND_MEAN
#include <OstrelKeld/OstrelKeld.h>
// Without the OLE headers "interface" is no macro.
int interface = 0;
int main() { return interface; }
SOURCE
    compile "WIN32_LEAN_AND_MEAN" c++17 "$work/lean.cpp" ;;
  *)
    # A host's own X11 code: the extension headers bring <X11/Xmd.h> and its BOOL,
    # and the protocol structures must keep their sizes.
    x11_code='#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#include <X11/Xproto.h>'
    host_code='#include <OstrelKeld/OstrelKeld.h>'
    use='static_assert(sizeof(xEvent) == 32, "the X protocol structures keep their sizes");
int main() { BOOL on = FALSE; CBitmap bitmap; on = bitmap.LoadBitmap(1); return on ? 1 : 0; }'
    printf '%s\n%s\n%s\n' "$x11_code" "$host_code" "$use" > "$work/x11-first.cpp"
    printf '%s\n%s\n%s\n' "$host_code" "$x11_code" "$use" > "$work/x11-after.cpp"
    compile "X11 headers first" c++17 "$work/x11-first.cpp"
    compile "X11 headers after" c++17 "$work/x11-after.cpp" ;;
esac

# The old string ABI links against the library and crashes: refused at compile time.
# shellcheck disable=SC2086
if "$cxx" -std=c++17 -D_GLIBCXX_USE_CXX11_ABI=0 -fsyntax-only $includes "$work/host.cpp" > "$work/log" 2>&1; then
  echo "host headers: a host with -D_GLIBCXX_USE_CXX11_ABI=0 compiles" >&2
  failures=$((failures + 1))
elif ! grep -q 'C++11 string ABI' "$work/log"; then
  echo "host headers: a host with -D_GLIBCXX_USE_CXX11_ABI=0 fails for another reason:" >&2
  head -n 20 "$work/log" >&2
  failures=$((failures + 1))
fi

[ "$failures" = 0 ] || exit 1
echo "host headers: all host builds as expected"
