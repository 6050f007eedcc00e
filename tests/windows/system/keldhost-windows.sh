#!/usr/bin/env bash
# keldhost.exe's windows under Wine on a private Xvfb: the about box opens at
# 500x286 and Esc closes it; at start-up without a newer version the splash shows
# and closes itself; with one, the new-version window shows its texts where the
# Linux frame has them, "Go to Download Page" goes to the opener and "Remind Me
# Later" puts the next check 30 days on. Each window is held against the Linux
# frame of it in docs/.
#   keldhost-windows.sh WINE_RUN PREFIX KELDHOST_EXE DOCS_DIR
#   PREFIX   "-": $KELD_WINEPREFIX-keldhost, e.g. for the second user's own prefix.
set -euo pipefail
wine_run=$1 prefix=$2 keldhost=$3 docs=$4
[[ "$prefix" != - ]] || prefix="${KELD_WINEPREFIX:?}-keldhost"
for tool in Xvfb xdotool import compare python3; do
  command -v $tool >/dev/null || { echo "needs Xvfb, xdotool, ImageMagick and python3"; exit 77; }
done

scratch=$(mktemp -d)
mkfifo "$scratch/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/displayfd" </dev/null >/dev/null 2>&1 &
server=$!
site=""
trap 'kill "$server" $site 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$scratch"' EXIT
read -r -t 20 display <"$scratch/displayfd" || { echo "Xvfb did not start" >&2; exit 1; }
export KELD_WINE_DISPLAY=":$display"
# The windows are their own: no window manager to wait for.
if [[ ! -e "$prefix/.keld-unmanaged" ]]; then
  "$wine_run" --prefix "$prefix" reg.exe add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  touch "$prefix/.keld-unmanaged"
fi
# Start-ups see a site that refuses at once (nothing listens on port 9) unless
# they are given the loopback site below.
export KELD_WEB_BASE_URL=http://127.0.0.1:9
# A private tree of its own for each run: every start-up is then the day's first.
fresh_tree() {
  local dir="$scratch/tree-$1"
  mkdir -p "$dir/appdata" "$dir/common" "$dir/documents"
  export KELD_COMMON_APPDATA="Z:$dir/appdata" KELD_COMMON_FILES="Z:$dir/common" KELD_DOCUMENTS="Z:$dir/documents"
}
# Wine hands web pages to winebrowser, which starts xdg-open from PATH: this one
# only writes down what it was given.
mkdir -p "$scratch/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/opener.args"\n' "$scratch" >"$scratch/bin/xdg-open"
chmod +x "$scratch/bin/xdg-open"
export PATH="$scratch/bin:$PATH"

fail() { echo "keldhost windows: $*" >&2; exit 1; }
# Waits up to 30 s for a visible window named $1; its id.
window_named() {
  DISPLAY=":$display" timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}
size_of() { DISPLAY=":$display" xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: //p'; }
# Waits up to $2 s for process $1 to end; its exit status, or fails.
ended_within() {
  for _ in $(seq 1 $(($2 * 10))); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; return $?; }
    sleep 0.1
  done
  kill "$1" 2>/dev/null || true
  fail "still running after $2 s"
}
# Pixels of window picture $1 within 10 % of colour $6 in the box at ($2, $3), $4 x $5.
count_colour() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -fuzz 10% -fill white -opaque "$6" -fill black +opaque white \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}
# Pixels of window picture $1 that differ from picture $2 by more than 25 %.
differing() { { compare -metric AE -fuzz 25% "$1" "$2" null: 2>&1 || true; } | awk '{ print int($1) }'; }
# Fonts differ between Wine and our Linux frames, so the texts' pixels do; the
# pictures under them and the places of the texts must not. At most 3 % of the
# 500x286 pixels may differ from the Linux frame: a window under Wine differs by 2 to
# 2.5 %, another window over the same picture by 4 % and more.
most_differing=$((500 * 286 * 3 / 100))
# Takes pictures of window $1 into $2 until it is painted like the Linux frame $3
# (up to 10 s); fails with the last count.
painted_like() {
  local count=""
  for _ in $(seq 1 50); do
    DISPLAY=":$display" import -window "$1" "$2" 2>/dev/null && count=$(differing "$2" "$3")
    [[ -n "$count" && "$count" -le "$most_differing" ]] && { echo "$(basename "$3"): $count pixels differ"; return 0; }
    sleep 0.2
  done
  fail "$(basename "$3"): ${count:-no picture}: more than $most_differing pixels differ from the Linux frame (see $2)"
}
# Today's day number as the settings count days: whole days since 30 December 1899.
today() { python3 -c 'import datetime; print((datetime.date.today() - datetime.date(1899, 12, 30)).days)'; }
host() { "$wine_run" --prefix "$prefix" "$keldhost" "$@"; }
# KELD_WINE_SHOTS keeps the pictures taken.
shots=${KELD_WINE_SHOTS:-$scratch}
mkdir -p "$shots"

fresh_tree about
host about &
pid=$!
about=$(window_named "About Keld Test Bench") || fail "no about box"
[[ "$(size_of "$about")" == 500x286 ]] || fail "about box is $(size_of "$about"), not 500x286"
painted_like "$about" "$shots/wine-about-box.png" "$docs/about-box.png"
# No window manager: the box has the keyboard focus of the screen.
DISPLAY=":$display" xdotool key Escape
ended_within "$pid" 10 || fail "about exited $?"

fresh_tree splash
host startup &
pid=$!
splash=$(window_named "Keld Test Bench") || fail "no splash"
shown=$(date +%s%N)
[[ "$(size_of "$splash")" == 500x286 ]] || fail "splash is $(size_of "$splash"), not 500x286"
painted_like "$splash" "$shots/wine-splash.png" "$docs/splash.png"
# Nothing pressed: it stays its 5 seconds, then closes itself.
while (($(date +%s%N) - shown < 3000000000)); do sleep 0.1; done
DISPLAY=":$display" xdotool search --onlyvisible --name '^Keld Test Bench$' >/dev/null || fail "splash closed before 3 s"
ended_within "$pid" 20 || fail "startup exited $?"

# A loopback site that publishes version 9.0.0.0 of the program.
mkdir -p "$scratch/site/SW"
printf '9.0.0.0\r\n' >"$scratch/site/SW/KELD TEST BENCH.txt"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$scratch/site" >/dev/null 2>&1 &
site=$!
export KELD_WEB_BASE_URL="http://127.0.0.1:$port" no_proxy=127.0.0.1
for _ in $(seq 50); do
  python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
  sleep 0.1
done

# Waits up to 30 s for keldhost's visible 500x286 window; its id.
new_version_window() {
  local id=""
  for _ in $(seq 1 150); do
    for id in $(DISPLAY=":$display" xdotool search --onlyvisible --class keldhost 2>/dev/null); do
      [[ "$(size_of "$id")" == 500x286 ]] && { echo "$id"; return 0; }
    done
    sleep 0.2
  done
  fail "no 500x286 new-version window"
}

fresh_tree remind
host startup &
pid=$!
notify=$(new_version_window)
picture="$shots/wine-new-version.png"
painted_like "$notify" "$picture" "$docs/new-version.png"
# The message in blue, both links in grey at the height of 157, the white [X].
(($(count_colour "$picture" 189 108 306 22 'rgb(0,125,195)') > 20)) || fail "no blue message at (189, 108)"
(($(count_colour "$picture" 189 155 111 20 'rgb(128,128,128)') > 5)) || fail "no Remind Me Later at (189, 157)"
(($(count_colour "$picture" 320 155 156 20 'rgb(128,128,128)') > 5)) || fail "no Go to Download Page at 157"
(($(count_colour "$picture" 470 0 30 20 'rgb(255,255,255)') > 3)) || fail "no [X] in the top right corner"
before=$(today)
DISPLAY=":$display" xdotool mousemove --window "$notify" 219 164 click 1
ended_within "$pid" 10 || fail "startup exited $? after Remind Me Later"
after=$(today)
w0=$(host get W0 | tr -d '\r')
[[ "$w0" == $((before + 30)) || "$w0" == $((after + 30)) ]] || fail "W0 is '$w0' after Remind Me Later, not $((before + 30))"
[[ ! -e "$scratch/opener.args" ]] || fail "Remind Me Later opened $(cat "$scratch/opener.args")"

fresh_tree download
host startup &
pid=$!
notify=$(new_version_window)
DISPLAY=":$display" xdotool mousemove --window "$notify" 400 164 click 1
ended_within "$pid" 10 || fail "startup exited $? after Go to Download Page"
for _ in $(seq 1 100); do [[ -s "$scratch/opener.args" ]] && break; sleep 0.1; done
opened=$(cat "$scratch/opener.args" 2>/dev/null || true)
# The shell hands the page on as a URL, its spaces escaped.
page="http://www.ostrelkeld.example/software/KELD%20TEST%20BENCH/description.asp"
[[ "$opened" == "$page" ]] || fail "the opener was given '$opened', not '$page'"
echo "keldhost windows: about, splash and new-version window"
