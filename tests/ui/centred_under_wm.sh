#!/usr/bin/env bash
# The window under a real window manager (Openbox, on the Xvfb server this is
# started in): once the manager has given it a frame, the frame, title bar
# included, stands centred on the screen, halves rounded down.
#
# usage: centred_under_wm.sh PIK OPENBOX   (run under xvfb-run)
set -uo pipefail
pik=$1 openbox=$2
title="PIK V2.0 Demo"

"$openbox" --config-file /dev/null >/dev/null 2>&1 &
wm=$!
"$pik" &
app=$!
trap 'kill $app $wm 2>/dev/null' EXIT

read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
seen=""
for _ in $(seq 100); do
    sleep 0.1
    id=$(xwininfo -name "$title" 2>/dev/null | awk '/Window id:/ { print $4 }')
    [ -n "$id" ] || continue
    # left, right, top, bottom
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
    [ -n "$extents" ] || continue
    read -r left right top bottom <<<"$extents"
    read -r x y w h < <(xwininfo -id "$id" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
    outer_w=$((w + left + right)) outer_h=$((h + top + bottom))
    want_x=$(((screen_w - outer_w) / 2)) want_y=$(((screen_h - outer_h) / 2))
    seen="frame at $((x - left)),$((y - top)), size ${outer_w}x${outer_h}; centred would be $want_x,$want_y"
    if [ $((x - left)) -eq $want_x ] && [ $((y - top)) -eq $want_y ]; then
        echo "$seen"
        exit 0
    fi
done
echo "not centred by its frame: ${seen:-no framed window appeared}" >&2
exit 1
