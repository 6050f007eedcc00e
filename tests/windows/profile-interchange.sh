#!/usr/bin/env bash
# Settings files pass between the Windows build (under Wine) and the Linux build:
# each reads what the other wrote alike, both write the same bytes (CRLF), and
# Wine's own GetPrivateProfileStringA reads them alike too.
# Usage: profile-interchange.sh WINE_RUN WINE_PREFIX WINDOWS_TOOL LINUX_TOOL WORK_DIR
set -euo pipefail
wine_run=$1 prefix=$2 windows_tool=$3 linux_tool=$4 work=$5
if [[ ! -x "$linux_tool" ]]; then
  echo "the Linux build's $linux_tool is missing: cmake --build --preset default --target keld_profile_writer" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work"
failures=0

windows() { "$wine_run" --prefix "$prefix" "$windows_tool" "$@" | tr -d '\r'; }
linux() { "$linux_tool" "$@"; }
# The Wine name of a file of this machine.
wine_path() { printf 'Z:%s' "${1//\//\\}"; }

# The writes: a second spelling of a section, quotes, '=' and blanks in values,
# a section name with a blank, a value rewritten empty and one rewritten.
writes=(Keld W0 39814
        keld Debug FILE
        KELD Quoted '"a quoted value"'
        Keld Equals 'a=b;c'
        Keld Spaced '  spaced  value  '
        'Site Policy' Url 'http://example.invalid/x?a=1'
        Keld Gone x
        Keld Gone ''
        keld W0 39815)
# What a host reads back, in other spellings, and the key list of the section.
queries=(KELD w0  keld DEBUG  Keld quoted  Keld EQUALS  keld spaced  'site policy' URL  Keld gone  Keld Missing  Keld -)
expected=$'39815\nFILE\na quoted value\na=b;c\nspaced  value\nhttp://example.invalid/x?a=1\n\n\nW0|Debug|Quoted|Equals|Spaced|Gone|'

# A write the checks depend on: a failure stops the run with what the writer said
# (its error code) instead of ending it silently.
step() {  # name command...
  local name=$1 output status=0
  shift
  output=$("$@" 2>&1) || status=$?
  if ((status)); then
    echo "FAIL: $name (exit $status)"
    printf '%s\n' "$output"
    exit 1
  fi
}

check() {  # name actual wanted
  if [[ "$2" != "$3" ]]; then
    echo "FAIL: $1"
    diff <(printf '%s\n' "$3") <(printf '%s\n' "$2") || true
    failures=$((failures + 1))
  else
    echo "ok: $1"
  fi
}

windows_file="$work/by-windows.ini" linux_file="$work/by-linux.ini"
step "the Windows build writes its file" windows write "$(wine_path "$windows_file")" "${writes[@]}"
step "the Linux build writes its file" linux write "$linux_file" "${writes[@]}"

check "the Windows build writes the bytes the Linux build writes" "$(od -c "$windows_file")" "$(od -c "$linux_file")"
check "the file has CRLF line ends" "$(head -c 8 "$linux_file" | od -An -c | tr -s ' ')" " [ K e l d ] \r \n"
check "Linux reads what Windows wrote" "$(linux read "$windows_file" "${queries[@]}")" "$expected"
check "Windows reads what Linux wrote" "$(windows read "$(wine_path "$linux_file")" "${queries[@]}")" "$expected"
check "Wine's GetPrivateProfileStringA reads what Linux wrote alike" \
  "$(windows sysread "$(wine_path "$linux_file")" "${queries[@]}")" "$expected"

# A file an editor left with bare LF line ends, blanks around '=' and a comment:
# read alike by both builds and by the system's functions.
edited="$work/edited.ini"
printf '[Keld]\nW0 = 39815\n; comment=1\nDebug= FILE \n[keld]\nQuoted="a quoted value"\nEquals =a=b;c\nSpaced=  spaced  value\n[Site Policy]\nUrl=http://example.invalid/x?a=1\n[Keld]\nGone=\n' >"$edited"
edited_expected=$'39815\nFILE\n\n\n\nhttp://example.invalid/x?a=1\n\n\nW0|Debug|'
linux_edited=$(linux read "$edited" "${queries[@]}")
check "the builds read an edited LF file alike" "$(windows read "$(wine_path "$edited")" "${queries[@]}")" "$linux_edited"
check "the system reads an edited LF file alike" "$(windows sysread "$(wine_path "$edited")" "${queries[@]}")" "$linux_edited"
check "an edited LF file reads as the first section of a name says" "$linux_edited" "$edited_expected"

# Each build changes a key in the other's file: the rest stays as it was.
step "the Windows build rewrites the Linux build's file" windows write "$(wine_path "$linux_file")" Keld Debug POPUP
step "the Linux build rewrites the Windows build's file" linux write "$windows_file" Keld Debug POPUP
check "a rewrite by either build leaves the same bytes" "$(od -c "$windows_file")" "$(od -c "$linux_file")"

if ((failures)); then
  echo "$failures failed"
  exit 1
fi
rm -rf "$work"
