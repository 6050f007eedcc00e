#!/bin/sh
# Builds the Debian package, unpacks it into a private root and runs its postinst
# there as dpkg --root would (DPKG_ROOT), once through systemd-tmpfiles and once
# through keldhost where systemd-tmpfiles is missing. Then an unprivileged user and
# root each write a setting through the packaged keldhost and read the other's;
# nothing but the postinst made the family's folders.
#   package_test.sh BUILD_DIR
set -eu
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/keld-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
unset LD_LIBRARY_PATH KELD_COMMON_APPDATA KELD_COMMON_FILES

fail() { echo "package test: $*" >&2; exit 1; }

cpack -B "$work/pkg" --config "$build/CPackConfig.cmake" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(find "$work/pkg" -maxdepth 1 -name 'ostrelkeld_*.deb' | head -n 1)
[ -n "$deb" ] || fail "no package made: $(ls "$work/pkg")"
contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for path in ./usr/lib/libOstrelKeld.so.5 ./usr/include/OstrelKeld/OstrelKeld.h \
    ./usr/include/OstrelKeld/classlib/String.h ./usr/lib/cmake/OstrelKeld/OstrelKeldConfig.cmake \
    ./usr/lib/pkgconfig/OstrelKeld.pc ./usr/bin/keldhost ./usr/lib/tmpfiles.d/ostrelkeld.conf \
    ./usr/share/man/man1/keldhost.1.gz; do
  printf '%s\n' "$contents" | grep -qxF "$path" || fail "$path is not in the package"
done
depends=$(dpkg-deb -f "$deb" Depends)
printf '%s\n' "$depends" | grep -q 'libc6' || fail "dependencies not declared: $depends"
# libcurl, cairo and Xlib are loaded when a feature needs them: recommended, not required.
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in libcurl libcairo libx11; do
  printf '%s\n' "$recommends" | grep -q "$package" || fail "$package not recommended: $recommends"
  if printf '%s\n' "$depends" | grep -q "$package"; then fail "$package required: $depends"; fi
done
# The screen-reader bridge is a package of its own: the library's brings no ATK.
case $depends in *libatk* | *libglib*) fail "the library's package requires the bridge's libraries: $depends" ;; esac
if printf '%s\n' "$contents" | grep -q 'libOstrelKeldAtk'; then fail "the library's package holds the bridge"; fi
bridge=$(find "$work/pkg" -maxdepth 1 -name 'ostrelkeld-accessibility_*.deb' | head -n 1)
if [ -n "$bridge" ]; then
  printf '%s\n' "$recommends" | grep -q 'ostrelkeld-accessibility' || fail "the bridge is not recommended: $recommends"
  bridge_contents=$(dpkg-deb -c "$bridge" | awk '{ print $6 }')
  printf '%s\n' "$bridge_contents" | grep -qxF ./usr/lib/OstrelKeld/libOstrelKeldAtk.so ||
    fail "the bridge package lacks the plugin: $bridge_contents"
  if printf '%s\n' "$bridge_contents" | grep -q 'libOstrelKeld\.so'; then fail "the bridge package holds the library"; fi
  bridge_depends=$(dpkg-deb -f "$bridge" Depends)
  version=$(dpkg-deb -f "$deb" Version)
  for package in "ostrelkeld (= $version)" libatk-bridge; do
    printf '%s\n' "$bridge_depends" | grep -qF "$package" || fail "the bridge does not require $package: $bridge_depends"
  done
else
  echo "package test: built without the accessibility bridge"
fi

company="VORN Ostrel Redevizedo Inc"
# Whatever the postinst does inside its root must not reach this machine's folders.
untouched=""
for folder in "/var/lib/$company" /var/lib/WinVornSys "/opt/$company"; do
  [ -e "$folder" ] || untouched="$untouched$folder
"
done
check_untouched() {
  printf '%s' "$untouched" | while IFS= read -r folder; do
    [ ! -e "$folder" ] || fail "the postinst made $folder on this machine"
  done
}

# keldhost of the unpacked package, as uid, with the package root's folders.
keldhost() {  # keldhost ROOT UID ARGS...
  root=$1 uid=$2
  shift 2
  docs="$work/docs-$uid"
  [ -d "$docs" ] || { mkdir -p "$docs"; chown "$uid:$uid" "$docs"; }
  env KELD_COMMON_APPDATA="$root/var/lib" KELD_COMMON_FILES="$root/opt" KELD_DOCUMENTS="$docs" HOME="$docs" \
    setpriv --reuid="$uid" --regid="$uid" --clear-groups "$root/usr/bin/keldhost" "$@"
}
expect() {  # expect WHAT GOT WANTED
  [ "$2" = "$3" ] || fail "$1: got '$2', wanted '$3'"
}

check_root() {  # check_root ROOT HOW
  root=$1 how=$2
  for folder in "var/lib/$company" var/lib/WinVornSys "opt/$company" "opt/$company/VornSys"; do
    mode=$(stat -c %a "$root/$folder" 2>/dev/null) || fail "$how: $folder was not made"
    expect "$how: mode of $folder" "$mode" 777
    getfacl -p "$root/$folder" 2>/dev/null | grep -q '^default:other::rwx' || fail "$how: $folder has no default ACL"
  done
  # The user writes first, root reads it; root writes, the user reads and changes it.
  keldhost "$root" 65534 set W0 41000 || fail "$how: the unprivileged user cannot store a setting"
  expect "$how: the user's own value" "$(keldhost "$root" 65534 get W0)" 41000
  expect "$how: root reads the user's value" "$(keldhost "$root" 0 get W0)" 41000
  keldhost "$root" 0 set "Check For Upgrade" NO || fail "$how: root cannot store a setting"
  expect "$how: the user reads root's value" "$(keldhost "$root" 65534 get "Check For Upgrade")" NO
  keldhost "$root" 65534 set "Check For Upgrade" YES || fail "$how: the user cannot change root's setting"
  expect "$how: root reads the change" "$(keldhost "$root" 0 get "Check For Upgrade")" YES
  # The entry made the very folders the library asks for.
  report=$(keldhost "$root" 65534 repair-folders) || fail "$how: not every folder is shared: $report"
  expect "$how: folders already shared" "$(printf '%s\n' "$report" | grep -c '^already shared: ')" 4
  echo "package test: $how: the folders are shared, root and uid 65534 share their settings"
}

install_into() {  # install_into ROOT: the package's files and its maintainer scripts
  dpkg-deb -x "$deb" "$1"
  dpkg-deb -e "$deb" "$1.control"
}

if command -v systemd-tmpfiles >/dev/null 2>&1; then
  root="$work/root-tmpfiles"
  install_into "$root"
  DPKG_ROOT="$root" /bin/sh "$root.control/postinst" configure > "$work/postinst.log" 2>&1 ||
    { cat "$work/postinst.log" >&2; fail "postinst failed"; }
  check_untouched
  check_root "$root" "through systemd-tmpfiles"
else
  echo "package test: systemd-tmpfiles is not installed; only the keldhost way is tested"
fi

root="$work/root-keldhost"
install_into "$root"
env PATH="$work/no-such-folder" DPKG_ROOT="$root" /bin/sh "$root.control/postinst" configure \
  > "$work/postinst.log" 2>&1 || { cat "$work/postinst.log" >&2; fail "postinst without systemd-tmpfiles failed"; }
grep -q "^created: $root/var/lib/WinVornSys\$" "$work/postinst.log" || { cat "$work/postinst.log" >&2; fail "keldhost did not report"; }
check_untouched
check_root "$root" "through keldhost repair-folders"
