#!/usr/bin/env bash
# keldhost.exe's windows under Wine on a private Xvfb: the about box opens at
# 500x286, shows its texts where the layout puts them, its web link and its three
# buttons open their pages while it stays open, and Esc closes it; at start-up
# without a newer version the splash shows its texts, its web link opens the site,
# and it closes itself; with one, the new-version window shows its texts where the
# Linux frame has them, "Go to Download Page" goes to the opener and "Remind Me
# Later" puts the next check 30 days on. Each window is held against the Linux
# frame of it in docs/.
#   keldhost-windows.sh WINE_RUN PREFIX KELDHOST_EXE DIALOG_METRICS_EXE DOCS_DIR [DPI]
#   PREFIX   "-": $KELD_WINEPREFIX-keldhost, e.g. for the second user's own prefix.
#   DPI      the desktop's resolution (the prefix's LogPixels; default 96), in a
#            prefix kept for it. Held to what the Linux build promises at any
#            resolution: laid out in 96-dpi units, the same places and texts, like
#            the Linux frame scaled to the window's size.
set -euo pipefail
wine_run=$1 prefix=$2 keldhost=$3 dialog_metrics=$4 docs=$5 dpi=${6:-96}
[[ "$prefix" != - ]] || prefix="${KELD_WINEPREFIX:?}-keldhost"
source "$(dirname "$0")/screen-probes.sh"
if ((dpi != 96)); then
  "$wine_run" --prefix "$prefix" reg.exe add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
    >/dev/null 2>&1 || fail "cannot set LogPixels to $dpi"
fi
# The pictures taken, with the resolution in their names unless it is 96 dpi.
suffix=""
((dpi == 96)) || suffix="-${dpi}dpi"
about_frame="$docs/about-box$suffix.png"
[[ -e "$about_frame" ]] || about_frame="$docs/about-box.png"

# Today's day number as the settings count days: whole days since 30 December 1899.
today() { python3 -c 'import datetime; print((datetime.date.today() - datetime.date(1899, 12, 30)).days)'; }
# KELD_WINE_SHOTS keeps the pictures taken.
shots=${KELD_WINE_SHOTS:-$scratch}
mkdir -p "$shots"

# The shell opens a "www." target as a web page: it is handed on as http, its
# spaces escaped, and the bare host as the site's root page, "/".
site_page() { echo "http://www.ostrelkeld.example$1"; }
bitmaps="$(dirname "$keldhost")/res/bitmaps"
about_texts=$(about_box_texts about 500 286 96)
splash_texts=$(about_box_texts splash 500 286 96)
labels=$(grep '^label-' <<<"$about_texts")
# The new-version window's texts where its layout puts them at 96 dpi: the message
# in blue at (189, 108), both links in grey at the height of 157, the white [X].
new_version_texts="message 189 108 306 22 rgb(0,125,195)
remind-me-later 189 155 111 20 rgb(128,128,128)
go-to-download-page 320 155 156 20 rgb(128,128,128)
[X] 470 0 30 20 rgb(255,255,255)"
# Every probe fails on the picture alone: a text missing is seen.
texts_at_places "$bitmaps/bitmap-1224.png" absent <<<"$about_texts"
texts_at_places "$bitmaps/bitmap-4016.png" absent <<<"$splash_texts"
texts_at_places "$bitmaps/bitmap-4016.png" absent <<<"$new_version_texts"
# A point on the first letters of text $1 in table $2.
on_text() { awk -v n="$1" '$1 == n { print $2 + 15, int($3 + $5 / 2) }' <<<"$2"; }

fresh_tree about
host about >"$host_log" 2>&1 &
pid=$!
about=$(window_named "About Keld Test Bench") || fail "no about box"
park_pointer "$about"
[[ "$(size_of "$about")" == 500x286 ]] || fail "about box is $(size_of "$about"), not 500x286"
painted_like "$about" "$shots/wine-about-box$suffix.png" "$about_frame"
texts_at_places "$shots/wine-about-box$suffix.png" <<<"$about_texts"
# The web link opens the site and turns to its followed green; the box stays.
click_at "$about" $(on_text web-link "$about_texts")
[[ "$(opened_after 1)" == "$(site_page /)" ]] || fail "the web link opened '$(opened_after 1)', not $(site_page /)"
park_pointer "$about"
sleep 0.5
visible "About Keld Test Bench" || fail "the about box closed after its web link"
shoot "$about" "$scratch/followed.png"
sed -n 's/^web-link \(.*\) rgb.*/web-link \1 rgb(83,110,83)/p' <<<"$about_texts" | texts_at_places "$scratch/followed.png"
# Each button opens its page on release and leaves the box open.
calls=1
for button in "115 /aboutus/techlibrary.asp" "139 /courses/index.asp" "164 /software/support.asp"; do
  read -r y page <<<"$button"
  click_at "$about" 83 $((y + 10))
  calls=$((calls + 1))
  last=$(opened_after $calls | tail -n 1)
  [[ "$last" == "$(site_page "$page")" ]] || fail "the button at $y opened '$last', not $(site_page "$page")"
  visible "About Keld Test Bench" || fail "the about box closed after the button at $y"
done
[[ $(opened_after $calls | wc -l) == "$calls" ]] || fail "the opener was called $(wc -l <"$opened_file") times, not $calls"
# No window manager: the box has the keyboard focus of the screen.
DISPLAY=":$display" xdotool key Escape
ended_within "$pid" 10 || fail "about exited $?"
rm -f "$opened_file"

fresh_tree splash
host startup >"$host_log" 2>&1 &
pid=$!
splash=$(window_named "Keld Test Bench") || fail "no splash"
park_pointer "$splash"
shown=$(date +%s%N)
[[ "$(size_of "$splash")" == 500x286 ]] || fail "splash is $(size_of "$splash"), not 500x286"
painted_like "$splash" "$shots/wine-splash$suffix.png" "$docs/splash.png"
texts_at_places "$shots/wine-splash$suffix.png" <<<"$splash_texts"
# The splash shows no button labels.
texts_at_places "$shots/wine-splash$suffix.png" absent <<<"$labels"
# Its web link opens the site; it stays its 5 seconds all the same, then closes itself.
click_at "$splash" $(on_text web-link "$splash_texts")
[[ "$(opened_after 1)" == "$(site_page /)" ]] || fail "the splash's web link opened '$(opened_after 1)'"
while (($(date +%s%N) - shown < 3000000000)); do sleep 0.1; done
visible "Keld Test Bench" || fail "splash closed before 3 s"
ended_within "$pid" 20 || fail "startup exited $?"
rm -f "$opened_file"

# A loopback site that publishes version 9.0.0.0 of the program.
rm -f "$host_log"  # the splash's output says nothing of the site
mkdir -p "$scratch/site/SW"
printf '9.0.0.0\r\n' >"$scratch/site/SW/KELD TEST BENCH.txt"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$scratch/site" >/dev/null 2>&1 &
site=$!
export KELD_WEB_BASE_URL="http://127.0.0.1:$port" no_proxy=127.0.0.1
# A start-up checks once, within its own bound: the site must already answer with
# the version, or keldhost would rightly show no window and the test say nothing
# of why. A busy machine may take seconds to start the server.
python3 - "$KELD_WEB_BASE_URL/SW/KELD%20TEST%20BENCH.txt" <<'PY' || fail "the loopback site did not publish 9.0.0.0 within 30 s"
import sys, time, urllib.request
deadline = time.monotonic() + 30
while True:
    try:
        if urllib.request.urlopen(sys.argv[1], timeout=2).read().startswith(b"9.0.0.0"):
            break
    except OSError:
        pass
    if time.monotonic() > deadline:
        sys.exit(1)
    time.sleep(0.1)
PY

# Waits up to 30 s for keldhost's ($1) visible 500x286 window; its id. A keldhost
# that ended first fails at once, with what it said.
new_version_window() {
  local id=""
  for _ in $(seq 1 150); do
    for id in $(DISPLAY=":$display" xdotool search --onlyvisible --class keldhost 2>/dev/null); do
      [[ "$(size_of "$id")" == 500x286 ]] && { echo "$id"; return 0; }
    done
    kill -0 "$1" 2>/dev/null || fail "keldhost ended without a 500x286 new-version window"
    sleep 0.2
  done
  fail "no 500x286 new-version window"
}

fresh_tree remind
host startup >"$host_log" 2>&1 &
pid=$!
notify=$(new_version_window "$pid")
park_pointer "$notify"
picture="$shots/wine-new-version$suffix.png"
painted_like "$notify" "$picture" "$docs/new-version.png"
texts_at_places "$picture" <<<"$new_version_texts"
before=$(today)
DISPLAY=":$display" xdotool mousemove --window "$notify" 219 164 click 1
ended_within "$pid" 10 || fail "startup exited $? after Remind Me Later"
after=$(today)
w0=$(host get W0 | tr -d '\r')
[[ "$w0" == $((before + 30)) || "$w0" == $((after + 30)) ]] || fail "W0 is '$w0' after Remind Me Later, not $((before + 30))"
[[ ! -e "$opened_file" ]] || fail "Remind Me Later opened $(cat "$opened_file")"

fresh_tree download
host startup >"$host_log" 2>&1 &
pid=$!
notify=$(new_version_window "$pid")
park_pointer "$notify"
DISPLAY=":$display" xdotool mousemove --window "$notify" 400 164 click 1
ended_within "$pid" 10 || fail "startup exited $? after Go to Download Page"
opened=$(opened_after 1)
page=$(site_page "/software/KELD%20TEST%20BENCH/description.asp")
[[ "$opened" == "$page" ]] || fail "the opener was given '$opened', not '$page'"
echo "keldhost windows: about, splash and new-version window at $dpi dpi"
