#!/bin/sh
# Every symbol the shared library exports must begin with an allowed prefix: the
# exported classes and the class-library types hosts use, nothing internal.
#   export_test.sh NM LIBRARY ALLOWED_PREFIXES_FILE
set -eu
nm=$1 library=$2 allowed=$3
symbols=$("$nm" -D --defined-only -C "$library" | cut -d' ' -f3-)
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
