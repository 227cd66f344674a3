# Sourced by the scripts that drive the real program under Xvfb and Openbox.
# Each wait is on a condition and polls until it holds: a loaded machine only
# makes it slower. A condition that never comes fails the script after
# PIK_WAIT_SECONDS (default 120), well before ctest's own time-out.

fail() {
    echo "$*" >&2
    exit 1
}

# Waits until the command "$@" succeeds; $what names it in the failure.
wait_until() {
    local deadline=$((SECONDS + ${PIK_WAIT_SECONDS:-120}))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "waited in vain for: ${what:-$*}${seen:+ (last seen: $seen)}"
        sleep 0.05
    done
}

# Starts Openbox and returns once it manages the screen: a window mapped
# before that is framed late, or not at all.
start_openbox() {
    "$1" --config-file /dev/null >/dev/null 2>&1 &
    wm=$!
    what="the window manager" wait_until eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
}

# The id of the viewable top-level window titled exactly $1, once the window
# manager has framed it.
framed_window() {
    local id=""
    find_framed() {
        id=$(xwininfo -root -tree | awk -v t="\"$1\":" 'index($0, t) { print $1; exit }')
        [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' &&
            xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='
    }
    what="a framed window titled $1" wait_until find_framed "$1"
    echo "$id"
}

# "x y w h" of the frame of window $1, title bar and borders included.
frame_of() {
    local extents left right top bottom x y w h
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
    read -r left right top bottom <<<"$extents"
    read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 }
        /Absolute upper-left Y:/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 }
        END { print x, y, w, h }')
    echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}

# Waits until the frame of window $1 stands where it will stay: the main
# window centres itself by its frame once the frame is known (see
# centred_under_wm.sh), so it is waited for there. Within a pixel: at a
# scale of 1.5 the place, kept in logical pixels, is rounded.
centred_on_screen() {
    local screen_w screen_h
    read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
    within_one() { [ $(($1 - $2)) -le 1 ] && [ $(($2 - $1)) -le 1 ]; }
    is_centred() {
        local x y w h
        read -r x y w h < <(frame_of "$1")
        within_one "$x" $((screen_w > w ? (screen_w - w) / 2 : 0)) &&
            within_one "$y" $((screen_h > h ? (screen_h - h) / 2 : 0))
    }
    what="window $1 centred by its frame" wait_until is_centred "$1"
}

# Waits until window $1 is gone or unmapped.
window_gone() {
    is_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
    what="window $1 to close" wait_until is_gone "$1"
}

# Waits until file $1 exists with something in it.
file_written() {
    what="the file $1" wait_until test -s "$1"
}
