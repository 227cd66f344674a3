#!/usr/bin/env bash
# Makes the documents' pictures of the real window, as pik shows it after Calculate
# on its initial texts, under a private Xvfb server:
#   plain  docs/screenshot.png        Qt's default theme, the C locale
#   dark   docs/screenshot-dark.png   GNOME's dark theme: GTK's platform theme
#                                     with GTK_THEME=Adwaita:dark
#   comma  docs/screenshot-comma.png  the Russian locale (ru_RU.UTF-8), whose
#                                     decimal separator is a comma
#
# usage: scripts/screenshot.sh [BUILD_DIR] [plain|dark|comma ...]
#        (default build; with no variant named, all three)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$root/build}")
pik=$build/ui/pik
[ -x "$pik" ] || { echo "missing $pik: build first" >&2; exit 2; }
shift $(($# > 0 ? 1 : 0))
variants=("$@")
[ ${#variants[@]} -gt 0 ] || variants=(plain dark comma)

if [ -z "${PIK_SCREENSHOT_UNDER_XVFB:-}" ]; then
    PIK_SCREENSHOT_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "${variants[@]}"
fi

# Runs pik with the given environment and saves its window to docs/$1.
shoot() {
    local file=$1
    shift
    env -u QT_QPA_PLATFORMTHEME -u GTK_THEME LC_ALL=C.UTF-8 "$@" "$pik" &
    local pid=$! window=""
    for _ in $(seq 100); do
        window=$(xwininfo -root -tree | awk '/"PIK V2.0 Demo"/ { print $1; exit }')
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { kill $pid; echo "the window did not appear" >&2; exit 1; }
    sleep 0.5  # the first paint follows the mapping
    # No window manager runs: the keyboard goes where the focus is put.
    xdotool windowfocus --sync "$window"
    xdotool key Return
    sleep 0.3
    mkdir -p "$root/docs"
    import -window "$window" "$root/docs/$file"
    kill $pid
    wait $pid 2>/dev/null || true
    echo "wrote $root/docs/$file"
}

for variant in "${variants[@]}"; do
    case $variant in
        plain) shoot screenshot.png ;;
        dark) shoot screenshot-dark.png QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark ;;
        comma) shoot screenshot-comma.png LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8 ;;
        *) echo "unknown variant '$variant' (plain, dark or comma)" >&2; exit 2 ;;
    esac
done
