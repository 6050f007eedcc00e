#!/bin/sh
# Every symbol the shared library exports must begin with an allowed prefix: the
# exported classes and the class-library types hosts use, nothing internal. The
# library is an ELF shared object (read with nm) or a Windows DLL (read with objdump).
# Given a second library, both must export the same classes and members (parameter
# types may be spelled differently on the two systems).
#   export_test.sh NM|OBJDUMP LIBRARY ALLOWED_PREFIXES_FILE [OTHER_NM OTHER_LIBRARY]
set -eu
tool=$1 library=$2 allowed=$3

# Demangled names of what LIBRARY exports, one a line.
exported_names() {
  case $2 in
    *.dll|*.DLL)
      "$1" -p "$2" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^\t\[ *[0-9]*\] //p' | c++filt ;;
    *)
      "$1" -D --defined-only -C "$2" | grep -v ' A ' | cut -d' ' -f3- | sed 's/@@*[A-Za-z0-9_.]*$//' ;;
  esac
}

# An ELF library keeps all it exports in one version node of its series.
case $library in
  *.dll|*.DLL) ;;
  *)
    nodes=$("$tool" -D --defined-only "$library" | sed -n 's/^.*@@*\([A-Za-z0-9_.]*\)$/\1/p' | sort -u)
    unversioned=$("$tool" -D --defined-only "$library" | grep -v " A " | grep -vc "@" || true)
    if [ "$unversioned" != 0 ] || [ "$(printf '%s\n' "$nodes" | grep -c .)" != 1 ]; then
      echo "export test: $library exports $unversioned symbols without a version and these nodes:" $nodes >&2
      exit 1
    fi
    case $nodes in
      OSTRELKELD_[0-9]*) ;;
      *) echo "export test: $library's version node is $nodes, not OSTRELKELD_<series>" >&2; exit 1 ;;
    esac ;;
esac

symbols=$(exported_names "$tool" "$library")
[ -n "$symbols" ] || { echo "export test: no symbols in $library" >&2; exit 1; }
bad=$(printf '%s\n' "$symbols" | awk -v list="$allowed" '
  BEGIN { while ((getline line < list) > 0) if (line !~ /^#/ && line != "") prefixes[++n] = line }
  {
    name = $0
    # The address sanitizer adds an ODR marker beside each exported global.
    if (name ~ /^__odr_asan[._]/) next
    # Type information and tables are checked by the class they belong to.
    sub(/^(typeinfo name for |typeinfo for |vtable for |VTT for |construction vtable for |non-virtual thunk to |virtual thunk to |guard variable for )/, "", name)
    # Function templates are shown with their return type first.
    sub(/^(void|bool|char|int|long|unsigned int|unsigned long) /, "", name)
    for (i = 1; i <= n; ++i) {
      p = prefixes[i]
      if (substr(p, 1, 1) == "=") { if (name == substr(p, 2)) next; continue }
      if (substr(name, 1, length(p)) == p || substr(name "::", 1, length(p)) == p) next
    }
    print $0
  }')
if [ -n "$bad" ]; then
  echo "export test: symbols exported that hosts must not see:" >&2
  printf '%s\n' "$bad" | sed 's/^/  /' >&2
  exit 1
fi
echo "export test: $(printf '%s\n' "$symbols" | wc -l) symbols, all allowed"

[ $# -ge 5 ] || exit 0
# Classes (from their tables and type information) and members by name: the
# system's headers name the ANSI forms of some members (LoadBitmap is LoadBitmapA),
# standard-library instances and the linker's markers differ by toolchain, and the
# last-error pair is the library's on Linux, kernel32's on Windows; an X11 window's
# handle is Linux's alone.
members() {
  sed -e '/^std::/d' -e '/^__odr_asan/d' -e '/^__bss_start$/d' -e '/^_edata$/d' -e '/^_end$/d' \
      -e '/^GetLastError$/d' -e '/^SetLastError$/d' -e '/^KeldHwndFromX11Window(/d' \
      -e 's/^\(typeinfo name for\|typeinfo for\|vtable for\) \(.*\)$/class \2/' \
      -e 's/(.*$//' -e 's/^\(.*::\(LoadBitmap\|CreateFontIndirect\|GetObject\)\)A$/\1/' | sort -u
}
other=$(mktemp)
trap 'rm -f "$other"' EXIT
exported_names "$4" "$5" | members > "$other"
this=$(printf '%s\n' "$symbols" | members)
# A DLL exports the whole of a marked class, private members too; the ELF library
# keeps those inside (its version script), so what it has only as a local symbol
# is no difference.
case $library in
  *.dll|*.DLL)
    inside=$(mktemp)
    trap 'rm -f "$other" "$inside"' EXIT
    "$4" -C --defined-only "$5" | awk '$2 ~ /^[tTdDbBrR]$/' | cut -d' ' -f3- | members |
      grep -vxF -f "$other" > "$inside" || true
    this=$(printf '%s\n' "$this" | grep -vxF -f "$inside" || true) ;;
esac
difference=$(printf '%s\n' "$this" | diff - "$other" || true)
if [ -n "$difference" ]; then
  echo "export test: $library and $5 differ (< only in the first, > only in the second):" >&2
  printf '%s\n' "$difference" | grep '^[<>]' | sed 's/^/  /' >&2
  exit 1
fi
echo "export test: the same $(printf '%s\n' "$this" | wc -l) classes and members as $5"
