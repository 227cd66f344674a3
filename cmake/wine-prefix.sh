#!/bin/sh
# The Wine prefixes the Windows build's tests run in, inside the build folder.
#   wine-prefix.sh start PREFIX   makes PREFIX afresh, removes its locales' ones (CTest fixture setup)
#   wine-prefix.sh end PREFIX     stops the wineservers of PREFIX and of its locales' (fixture cleanup)
#   wine-prefix.sh ensure PREFIX  makes PREFIX if it is not there yet (the launcher, for one locale)
# Wine keeps the user's regional settings, the decimal separator among them, in
# the prefix, and rewrites them whenever a process starts in another locale than
# the one before: runs in different locales side by side would read each
# other's. So the launcher runs each locale in its own prefix, PREFIX-<locale>.
# Mono and Gecko are not installed into them (WINEDLLOVERRIDES): no test needs
# .NET or HTML, and Wine would otherwise ask for them and wait.
set -eu
action=$1
base=$2
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

make_prefix() {
    export WINEPREFIX="$1"
    # A server left by an earlier run may still be writing into the prefix as it
    # stops: wait for it, and try the removal once more after it has settled.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$WINEPREFIX" 2>/dev/null || { sleep 1; rm -rf "$WINEPREFIX"; }
    wineboot -i >/dev/null 2>&1
    wineserver -w
}

stop_all() {
    for prefix in "$base" "$base"-*; do
        [ -d "$prefix" ] || continue
        WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    done
}

case $action in
start)
    stop_all
    for prefix in "$base"-*; do
        [ -d "$prefix" ] || continue
        WINEPREFIX="$prefix" wineserver -w 2>/dev/null || true
        rm -rf "$prefix"
    done
    make_prefix "$base"
    ;;
end)
    stop_all
    ;;
ensure)
    # Made once, whatever the number of runs asking at the same time.
    exec 9>"$base.lock"
    flock 9
    [ -f "$base/system.reg" ] || make_prefix "$base"
    ;;
*)
    echo "usage: $0 start|end|ensure PREFIX" >&2
    exit 64
    ;;
esac
