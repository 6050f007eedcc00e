# What the on-screen tests of keldhost.exe under Wine share; sourced, with
# wine_run, prefix and keldhost set. Starts a private Xvfb, makes the windows of
# the prefix unmanaged, puts a stand-in opener on PATH and gives each window a
# private folder tree of its own.
for tool in Xvfb xdotool import compare convert python3; do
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
# The pointer in a corner, off every window: nothing starts out hovered.
DISPLAY=":$display" xdotool mousemove 0 0
# The windows are their own: no window manager to wait for.
"$(dirname "$wine_run")/wine-prefix.sh" unmanaged "$prefix" >/dev/null 2>&1
# Start-ups see a site that refuses at once (nothing listens on port 9) unless
# they are given a loopback site.
export KELD_WEB_BASE_URL=http://127.0.0.1:9
# A private tree of its own for each run: every start-up is then the day's first.
fresh_tree() {
  local dir="$scratch/tree-$1"
  mkdir -p "$dir/appdata" "$dir/common" "$dir/documents"
  export KELD_COMMON_APPDATA="Z:$dir/appdata" KELD_COMMON_FILES="Z:$dir/common" KELD_DOCUMENTS="Z:$dir/documents"
}
# Wine hands web pages to winebrowser, which starts xdg-open from PATH: this one
# only writes down what it was given, a line each.
mkdir -p "$scratch/bin"
opened_file="$scratch/opener.args"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$opened_file" >"$scratch/bin/xdg-open"
chmod +x "$scratch/bin/xdg-open"
export PATH="$scratch/bin:$PATH"

# What the keldhost started last said (started with >"$host_log" 2>&1), shown
# with a failure.
host_log="$scratch/keldhost.log"
fail() {
  echo "keldhost windows: $*" >&2
  if [[ -s "$host_log" ]]; then
    echo "keldhost said:" >&2
    cat "$host_log" >&2
  fi
  exit 1
}
# Waits up to 30 s for a visible window named $1; its id.
window_named() {
  DISPLAY=":$display" timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}
# Wine takes the pointer for the screen's centre until it sees it move over one of
# its windows: moved onto an empty part of window $1's panel, nothing is hovered.
park_pointer() { DISPLAY=":$display" xdotool mousemove --window "$1" 300 250; }
size_of() { DISPLAY=":$display" xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: //p'; }
visible() { DISPLAY=":$display" xdotool search --onlyvisible --name "^$1\$" >/dev/null; }
click_at() { DISPLAY=":$display" xdotool mousemove --window "$1" "$2" "$3" click 1; }
# Waits up to $2 s for process $1 to end; its exit status, or fails.
ended_within() {
  for _ in $(seq 1 $(($2 * 10))); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; return $?; }
    sleep 0.1
  done
  kill "$1" 2>/dev/null || true
  fail "still running after $2 s"
}
# Waits up to 10 s for the opener to have been called $1 times in all; what it
# was given, a line each.
opened_after() {
  for _ in $(seq 1 100); do
    [[ -s "$opened_file" && $(wc -l <"$opened_file") -ge $1 ]] && break
    sleep 0.1
  done
  cat "$opened_file" 2>/dev/null || true
}
# Pixels of window picture $1 within 10 % of colour $6 in the box at ($2, $3), $4 x $5.
# The others go black before the near ones go white: a light picture under the
# text is not counted as the text.
count_colour() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -fuzz 10% -fill black +opaque "$6" -fill white -opaque "$6" \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}
# Pixels of window picture $1 that differ from picture $2 by more than 25 %.
differing() { { compare -metric AE -fuzz 25% "$1" "$2" null: 2>&1 || true; } | awk '{ print int($1) }'; }
# Fonts differ between Wine and our Linux frames, so the texts' pixels do; the
# pictures under them and the places of the texts must not. At most 3 % of the
# window's pixels may differ from the Linux frame: a window under Wine differs by 2
# to 2.5 %, another window over the same picture by 4 % and more.
most_differing=$((500 * 286 * 3 / 100))
# Takes pictures of window $1 into $2 until it is painted like the Linux frame $3,
# scaled to the window's size (up to 10 s); fails with the last count.
painted_like() {
  local count="" frame="$scratch/frame-$(basename "$3")"
  convert "$3" -resize "$(size_of "$1")!" "$frame"
  for _ in $(seq 1 50); do
    DISPLAY=":$display" import -window "$1" "$2" 2>/dev/null && count=$(differing "$2" "$frame")
    [[ -n "$count" && "$count" -le "$most_differing" ]] && { echo "$(basename "$3"): $count pixels differ"; return 0; }
    sleep 0.2
  done
  fail "$(basename "$3"): ${count:-no picture}: more than $most_differing pixels differ from the Linux frame (see $2)"
}
shoot() { DISPLAY=":$display" import -window "$1" "$2"; }
host() { "$wine_run" --prefix "$prefix" "$keldhost" "$@"; }

# Where the about box (or the splash, $1 = splash) of W x H pixels ($2, $3) puts
# its texts at the screen's resolution $4: "<text> <x> <y> <width> <height>
# <colour>" a line. The places come from the layout rules, "[X]"'s size from the
# template as Wine's dialog manager makes it, the height of a fitted line from its
# font. A fitted text is looked for in its first letters only (a quarter inch), so
# one moved along its line is missed there.
about_box_texts() {
  local mode=$1 W=$2 H=$3 dpi=$4 metrics id x y w h face points weight
  metrics=$("$wine_run" --prefix "$prefix" "$dialog_metrics" "Z:$(dirname "$keldhost")/OstrelKeld.dll" 4013 \
    Verdana 7 400 Arial 7 700 | tr -d '\r') || fail "no dialog metrics"
  declare -A cw ch th
  while read -r kind a b c d e; do
    if [[ $kind == control ]]; then cw[$a]=$d ch[$a]=$e; else th[$a.$b.$c]=$d; fi
  done <<<"$metrics"
  local s32=$((dpi / 32)) s4=$((dpi / 4)) s16=$((dpi / 16)) line=${th[Verdana.7.400]} link=${th[Arial.7.700]}
  # "[X]" keeps its template size in the top right corner.
  echo "[X] $((W - cw[4047] - s32)) $s32 ${cw[4047]} ${ch[4047]} rgb(255,255,255)"
  # The module's version, bottom left, one Arial line high.
  echo "module-version $((s4 - s16)) $((H - link - s16 - s32)) $s4 $link rgb(255,255,255)"
  # The green block from design (165, 75), a line under the other.
  x=$(python3 -c "print(int($W * (165 / 500) + $s4))")
  y=$((H * 75 / 286))
  for id in 4033 4034 4035; do
    echo "line-$id $x $y $s4 $line rgb(91,158,98)"
    y=$((y + line + s32))
  done
  echo "web-link $x $y $s4 $link rgb(65,113,70)"
  # The labels of the three buttons, each from design (23 + 26, y + 2) of its button.
  [[ $mode == splash ]] && return 0
  for y in 115 139 164; do
    echo "label-$y $((W * 23 / 500 + W * 26 / 500)) $((H * y / 286 + H * 2 / 286)) $s4 $line rgb(127,171,157)"
  done
}

# Holds window picture $1 against the texts of the table on stdin: each is found
# in its box (more than 5 of its pixels), or with $2 = absent, none is (the
# picture under the texts alone must fail every probe).
texts_at_places() {
  local name x y w h colour count found=""
  while read -r name x y w h colour; do
    count=$(count_colour "$1" "$x" "$y" "$w" "$h" "$colour")
    if [[ ${2:-} == absent ]]; then
      ((count <= 5)) || fail "$(basename "$1"): $count pixels of $name's colour in its box without the text"
    else
      ((count > 5)) || fail "$(basename "$1"): no $name at ($x, $y), $w x $h"
    fi
    found+=" $name $count"
  done
  echo "$(basename "$1") ${2:-texts}:$found"
}
