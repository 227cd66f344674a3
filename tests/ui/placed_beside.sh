#!/usr/bin/env bash
# The waveform window under a real window manager (Openbox, on the Xvfb
# server this is started in), opened by F2 from the real program: it stands
# on the screen and beside the main window where the screen has room, else
# at least off the main window's right half (the results, the status line and
# the buttons); moved and closed, it opens at its new place in the next run.
#
# usage: placed_beside.sh PIK OPENBOX SCALE beside|off-results  (under xvfb-run)
set -uo pipefail
pik=$1 openbox=$2 scale=$3 expect=$4
config=$(mktemp -d)
export XDG_CONFIG_HOME=$config QT_SCALE_FACTOR=$scale
unset QT_QPA_PLATFORM
main_title="PIK V2.0 Demo" waveform_title="Форма импульса тока"

"$openbox" --config-file /dev/null >/dev/null 2>&1 &
wm=$!
app=""
trap 'kill $app $wm 2>/dev/null; rm -rf "$config"' EXIT
fail() { echo "$*" >&2; exit 1; }

read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')

# "x y w h" of the frame of the window titled $1, once framed and still for 0.3 s.
frame_of() {
    local last="" now id extents left right top bottom x y w h
    for _ in $(seq 100); do
        sleep 0.1
        id=$(xwininfo -root -tree | awk -v t="\"$1\":" 'index($0, t) { print $1; exit }')
        [ -n "$id" ] || continue
        extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
        [ -n "$extents" ] || continue
        read -r left right top bottom <<<"$extents"
        read -r x y w h < <(xwininfo -id "$id" | awk '/Absolute upper-left X:/ { x = $4 }
            /Absolute upper-left Y:/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 }
            END { print x, y, w, h }')
        now="$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
        if [ "$now" = "$last" ]; then
            echo "$now $id"
            return 0
        fi
        last=$now
        sleep 0.2
    done
    return 1
}

start_and_open() {
    "$pik" &
    app=$!
    read -r mx my mw mh main_id < <(frame_of "$main_title") || fail "no main window"
    xdotool windowactivate --sync "$main_id" key F2
    read -r wx wy ww wh waveform_id < <(frame_of "$waveform_title") || fail "no waveform window"
}

start_and_open
seen="screen ${screen_w}x${screen_h}, main ${mw}x${mh}+${mx}+${my}, waveform ${ww}x${wh}+${wx}+${wy}"
echo "$seen"
[ "$wx" -ge 0 ] && [ "$wy" -ge 0 ] && [ $((wx + ww)) -le "$screen_w" ] && [ $((wy + wh)) -le "$screen_h" ] ||
    fail "off the screen: $seen"
overlap_x() { [ "$wx" -lt $(($2)) ] && [ $((wx + ww)) -gt $(($1)) ]; }
overlap_y() { [ "$wy" -lt $((my + mh)) ] && [ $((wy + wh)) -gt "$my" ]; }
case $expect in
    beside) ! { overlap_x "$mx" "$mx + $mw" && overlap_y; } || fail "over the main window: $seen" ;;
    # The results group starts 336 of the window's 617 units from its left.
    off-results) ! { overlap_x "$mx + $mw * 330 / 617" "$mx + $mw" && overlap_y; } ||
        fail "over the results: $seen" ;;
esac

# Moved, closed with Escape, the program ended: the next run opens it there.
xdotool windowmove --sync "$waveform_id" 40 30
read -r wx wy ww wh waveform_id < <(frame_of "$waveform_title")
moved="$wx $wy $ww $wh"
xdotool windowactivate --sync "$waveform_id" key Escape
sleep 0.5
kill "$app"
wait "$app" 2>/dev/null
start_and_open
# Within a pixel or two: Qt keeps the place in logical pixels, which a scale
# of 1.5 rounds.
read -r mvx mvy mvw mvh <<<"$moved"
near() { [ $(($1 - $2)) -le 2 ] && [ $(($2 - $1)) -le 2 ]; }
near "$wx" "$mvx" && near "$wy" "$mvy" && near "$ww" "$mvw" && near "$wh" "$mvh" ||
    fail "not where it was left: $moved, now $wx $wy $ww $wh"
echo "reopened at $wx $wy $ww $wh, left at $moved"
