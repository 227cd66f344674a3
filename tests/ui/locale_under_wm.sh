#!/usr/bin/env bash
# The real program started under a Russian locale and under C, under a real
# window manager (Openbox, on the Xvfb server this is started in). Russian:
# Qt's own Russian translations are loaded and the edit boxes' context menu,
# Qt's text, is drawn in Russian. C: no Qt translation at all. The main window
# has the same size under both.
#
# usage: locale_under_wm.sh PIK OPENBOX  (under xvfb-run)
set -uo pipefail
pik=$1 openbox=$2
source "$(dirname "$0")/under_wm.sh"
config=$(mktemp -d)
export XDG_CONFIG_HOME=$config
unset QT_QPA_PLATFORM LANG LANGUAGE

wm="" app=""
trap 'kill $app $wm 2>/dev/null; rm -rf "$config"' EXIT
start_openbox "$openbox"
locale -a | grep -qix 'ru_RU.utf8' || fail "no ru_RU.UTF-8 locale: run scripts/install-deps.sh"

# The program's viewable popup window (the menu; it bypasses the window
# manager), if one is open.
popup_menu() {
    local id info
    for id in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
        info=$(xwininfo -id "$id" 2>/dev/null)
        [[ $info == *"Map State: IsViewable"* && $info == *"Override Redirect State: yes"* ]] || continue
        xprop -id "$id" WM_CLASS 2>/dev/null | grep -q '"pik"' && { echo "$id"; return 0; }
    done
    return 1
}

# Starts the program under locale $1 and sets: client ("w h" of the main
# window's client area), translations (the Qt translation files it has
# mapped) and menu ("w h" of the context menu of the box eR).
run_under() {
    LC_ALL=$1 "$pik" &
    app=$!
    local main w h scale menu_id
    main=$(framed_window "PIK V2.0 Demo")
    centred_on_screen "$main"
    read -r w h < <(xwininfo -id "$main" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
    client="$w $h"
    translations=$(awk '$6 ~ /\/translations\/.*\.qm$/ { print $6 }' "/proc/$app/maps" | sort -u | xargs -r -n1 basename | tr '\n' ' ')
    # eR's middle: the box stands at 24, 32 and is 65 x 21 in the window's
    # 617 units.
    xdotool windowactivate --sync "$main"
    xdotool mousemove --window "$main" $((w * 56 / 617)) $((w * 42 / 617)) click 3
    what="the context menu of eR" wait_until popup_menu >/dev/null
    menu_id=$(popup_menu)
    menu=$(xwininfo -id "$menu_id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
    xdotool key Escape
    kill "$app"
    wait "$app" 2>/dev/null
    app=""
}

run_under C
c_client=$client c_translations=$translations c_menu=$menu
run_under ru_RU.UTF-8
echo "C: client $c_client, menu $c_menu, translations: ${c_translations:-none}"
echo "ru_RU: client $client, menu $menu, translations: ${translations:-none}"
[ -z "$c_translations" ] || fail "Qt translations loaded under C: $c_translations"
[[ " $translations" == *" qtbase_ru.qm "* ]] || fail "qtbase_ru.qm not loaded under ru_RU"
[ "$client" = "$c_client" ] || fail "the main window's size depends on the locale"
read -r c_menu_w _ <<<"$c_menu"
read -r menu_w _ <<<"$menu"
# Each Russian entry is longer than its English one ("Выделить всё" for
# "Select All"), so the same menu drawn in Russian is wider.
[ "$menu_w" -gt "$c_menu_w" ] || fail "the context menu is not drawn in Russian"
