#!/bin/sh
# Takes the README's picture of the program in a real terminal: build/velmor
# in xterm (TERM=xterm-256color, a UTF-8 locale, the YellowOnBlue scheme) on
# a virtual X display, with 10 typed into the Pi worksheet's loss and Enter,
# the README's first calculation and the browser picture's; saved as a PNG.
#   terminal-screenshot.sh VELMOR OUT.png
# Needs xterm, Xvfb, xwininfo (x11-utils), xdotool and imagemagick's import;
# `make screenshot` runs it, outside `make test`.
set -eu
velmor=$(realpath "$1")
out=$2
for tool in xterm Xvfb xwininfo xdotool import; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "terminal-screenshot: $tool is missing (apt-get install xterm xvfb x11-utils xdotool imagemagick)" >&2
    exit 1
  }
done

scratch=$(mktemp -d)
xvfb=""
term=""
cleanup() {
  [ -n "$term" ] && kill "$term" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

# The settings file of a first "Y" answer, on the Pi worksheet at 1%.
printf '30\r\n126\r\n112\r\n30\r\nYel\r\n1%%\r\nPi\r\n' >"$scratch/velmor33.opt"

# Xvfb picks a free display and writes its number on the given descriptor.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
xvfb=$!
deadline=$(($(date +%s) + 10))
until [ -s "$scratch/display" ]; do
  [ "$(date +%s)" -lt "$deadline" ] || { echo "terminal-screenshot: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
DISPLAY=:$(cat "$scratch/display")
export DISPLAY

(cd "$scratch" && LANG=C.UTF-8 LC_ALL=C.UTF-8 exec xterm -T velmor-shot -geometry 80x25 \
  -fa 'DejaVu Sans Mono' -fs 13 -bg black -fg gray -cr black -b 0 -tn xterm-256color \
  -xrm 'XTerm*cursorBlink: false' -xrm 'XTerm*forceBoxChars: true' -e "$velmor") &
term=$!

# A picture of the window once it stays the same for half a second.
steady() {
  deadline=$(($(date +%s) + 20))
  last=""
  while :; do
    [ "$(date +%s)" -lt "$deadline" ] || { echo "terminal-screenshot: no steady screen" >&2; exit 1; }
    sleep 0.5
    import -window "$window" "$scratch/shot.png"
    sum=$(cksum <"$scratch/shot.png")
    [ "$sum" = "$last" ] && return 0
    last=$sum
  done
}

deadline=$(($(date +%s) + 20))
window=""
until [ -n "$window" ]; do
  [ "$(date +%s)" -lt "$deadline" ] || { echo "terminal-screenshot: no xterm window" >&2; exit 1; }
  sleep 0.2
  window=$(xwininfo -name velmor-shot 2>/dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
done
steady
# There is no window manager: the keys go to the window given the focus.
xdotool windowfocus --sync "$window"
xdotool type --delay 50 10
xdotool key Return
steady
cp "$scratch/shot.png" "$out"
echo "wrote $out"
