#!/usr/bin/env bash
# The window under a real window manager (Openbox, on the Xvfb server this is
# started in): once the manager has given it a frame, the frame, title bar
# included, stands centred on the screen, halves rounded down.
#
# usage: centred_under_wm.sh PIK OPENBOX   (run under xvfb-run)
set -uo pipefail
pik=$1 openbox=$2
source "$(dirname "$0")/under_wm.sh"
title="PIK V2.0 Demo"

wm="" app=""
trap 'kill $app $wm 2>/dev/null' EXIT
start_openbox "$openbox"
"$pik" &
app=$!

read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
id=$(framed_window "$title")
seen=""
exactly_centred() {
    local x y w h
    read -r x y w h < <(frame_of "$id")
    local want_x=$(((screen_w - w) / 2)) want_y=$(((screen_h - h) / 2))
    seen="frame at $x,$y, size ${w}x${h}; centred would be $want_x,$want_y"
    [ "$x" -eq "$want_x" ] && [ "$y" -eq "$want_y" ]
}
# The program moves the window once the frame is known; until then it may
# stand where the manager first put it.
what="the frame centred" PIK_WAIT_SECONDS=${PIK_WAIT_SECONDS:-30} wait_until exactly_centred
echo "$seen"
