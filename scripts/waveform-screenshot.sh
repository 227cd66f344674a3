#!/usr/bin/env bash
# Makes docs/waveform.png: the real program under a private Xvfb server after
# a press of Calculate on its initial texts, with the waveform window, opened
# by F2, beside the main window.
#
# usage: scripts/waveform-screenshot.sh [BUILD_DIR [PICTURE]]
#        (default build and docs/waveform.png)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
pik=$(realpath "${1:-$root/build}")/ui/pik
picture=$(realpath -m "${2:-$root/docs/waveform.png}")
[ -x "$pik" ] || { echo "missing $pik: build first" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "missing xdotool: run scripts/install-deps.sh" >&2; exit 2; }

if [ -z "${PIK_SCREENSHOT_UNDER_XVFB:-}" ]; then
    PIK_SCREENSHOT_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1800x800x24" "$0" "$@"
fi

# The id of the mapped top-level window titled exactly $1, waiting up to 10 s.
window_titled() {
    for _ in $(seq 100); do
        local id
        id=$(xwininfo -root -tree | awk -v title="\"$1\":" 'index($0, title) { print $1; exit }')
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "the window \"$1\" did not appear" >&2
    return 1
}

# The windows' remembered places stay out of the picture, and the user's own
# settings out of reach.
config=$(mktemp -d)
XDG_CONFIG_HOME=$config "$pik" &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -rf "$config"' EXIT
main=$(window_titled "PIK V2.0 Demo")
sleep 0.5  # the first paint follows the mapping
# No window manager runs: the keyboard goes where the focus is put.
xdotool windowfocus --sync "$main"
xdotool key Return F2
waveform=$(window_titled "Форма импульса тока")
gap=16
xdotool windowmove --sync "$main" $gap $gap
main_width=$(xwininfo -id "$main" | awk '/Width:/ { print $2 }')
xdotool windowmove --sync "$waveform" $((2 * gap + main_width)) $gap
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$waveform")"
mkdir -p "$(dirname "$picture")"
import -window root -crop "$((X + WIDTH + gap))x$((Y + HEIGHT + gap))+0+0" +repage "$picture"
echo "wrote $picture"
