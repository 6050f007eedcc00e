#!/usr/bin/env bash
# Runs a command as an unprivileged user, so that what works only for root shows up.
# For the Windows suites: Wine refuses a prefix another user owns, so the user gets a
# folder of its own with its home and its prefix, which tools/wine-prefix.sh makes on
# first use (under its lock) as that user.
#
# Usage: tools/run-as-user.sh UID FOLDER COMMAND [ARGS...]
#   FOLDER   made here and given to the user: FOLDER/home is its HOME, FOLDER/tmp its
#            TMPDIR, FOLDER/wineprefix its KELD_WINEPREFIX.
# The exit status is the command's, or 77 (skipped; the reason on stderr) when this
# does not run as root, or the user cannot reach the command, FOLDER or a path among
# the arguments.
set -euo pipefail

if [[ $# -lt 3 ]]; then
  echo "usage: $0 UID FOLDER COMMAND [ARGS...]" >&2
  exit 2
fi
uid=$1 folder=$2
shift 2
as_user=(setpriv "--reuid=$uid" "--regid=$uid" --clear-groups)

if [[ $EUID -ne 0 ]]; then
  echo "skipped: only root can run this as uid $uid" >&2
  exit 77
fi

# Every folder on the way to what the user must open needs its search bit for that
# user; a clone under /root has none. Asked as the user itself, and never mended here:
# those folders are not ours to open up.
folder=$(realpath -m "$folder")
parent=$(dirname "$folder")
mkdir -p "$parent"
paths=("$parent")
program=$(type -P "$1" || true)
for arg in "$program" "$@"; do
  [[ "$arg" == /* ]] && paths+=("$(dirname "$(realpath -m "$arg")")")
done
folders=()
for path in "${paths[@]}"; do
  while [[ "$path" != / ]]; do
    folders+=("$path")
    path=$(dirname "$path")
  done
done
# Outermost first, so that the folder named is the one in the way.
mapfile -t folders < <(printf '%s\n' "${folders[@]}" | awk -F/ '!seen[$0]++ { print NF "\t" $0 }' | sort -s -n -k1,1 | cut -f2-)
if ! unreachable=$("${as_user[@]}" sh -c 'for d; do [ -x "$d" ] || { echo "$d"; exit 1; }; done' sh "${folders[@]}"); then
  echo "skipped: uid $uid cannot search $unreachable (no search bit for that user); put the build where it can, e.g. under /work or /tmp" >&2
  exit 77
fi

mkdir -p "$folder/home" "$folder/tmp"
chown "$uid:$uid" "$folder" "$folder/home" "$folder/tmp"

name=$(id -nu "$uid" 2>/dev/null || echo "$uid")
exec "${as_user[@]}" env -u XDG_RUNTIME_DIR HOME="$folder/home" TMPDIR="$folder/tmp" USER="$name" \
  LOGNAME="$name" PATH=/usr/local/bin:/usr/bin:/bin KELD_WINEPREFIX="$folder/wineprefix" "$@"
