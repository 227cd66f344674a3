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
source "$(dirname "$0")/under_wm.sh"
config=$(mktemp -d)
export XDG_CONFIG_HOME=$config QT_SCALE_FACTOR=$scale
unset QT_QPA_PLATFORM
main_title="PIK V2.0 Demo" waveform_title="Форма импульса тока"
settings=$config/pik/waveform-window.conf

wm="" app=""
trap 'kill $app $wm 2>/dev/null; rm -rf "$config"' EXIT
start_openbox "$openbox"

read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')

# F2 places the waveform window by the main window's frame: only once that
# stands where it stays.
start_and_open() {
    "$pik" &
    app=$!
    main_id=$(framed_window "$main_title")
    centred_on_screen "$main_id"
    read -r mx my mw mh < <(frame_of "$main_id")
    xdotool windowactivate --sync "$main_id" key F2
    waveform_id=$(framed_window "$waveform_title")
    read -r wx wy ww wh < <(frame_of "$waveform_id")
}

start_and_open
placed="screen ${screen_w}x${screen_h}, main ${mw}x${mh}+${mx}+${my}, waveform ${ww}x${wh}+${wx}+${wy}"
echo "$placed"
[ "$wx" -ge 0 ] && [ "$wy" -ge 0 ] && [ $((wx + ww)) -le "$screen_w" ] && [ $((wy + wh)) -le "$screen_h" ] ||
    fail "off the screen: $placed"
overlap_x() { [ "$wx" -lt $(($2)) ] && [ $((wx + ww)) -gt $(($1)) ]; }
overlap_y() { [ "$wy" -lt $((my + mh)) ] && [ $((wy + wh)) -gt "$my" ]; }
case $expect in
    beside) ! { overlap_x "$mx" "$mx + $mw" && overlap_y; } || fail "over the main window: $placed" ;;
    # The results group starts 336 of the window's 617 units from its left.
    off-results) ! { overlap_x "$mx + $mw * 330 / 617" "$mx + $mw" && overlap_y; } ||
        fail "over the results: $placed" ;;
esac

# Moved, closed with Escape, the program ended once the window has written
# down its place: the next run opens it there.
xdotool windowmove --sync "$waveform_id" 40 30
read -r wx wy ww wh < <(frame_of "$waveform_id")
moved="$wx $wy $ww $wh"
[ ! -e "$settings" ] || fail "a place remembered before the window was ever closed: $settings"
xdotool windowactivate --sync "$waveform_id" key Escape
what="the place written to $settings" wait_until grep -q '^geometry=' "$settings"
window_gone "$waveform_id"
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
