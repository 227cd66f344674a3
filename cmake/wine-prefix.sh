#!/bin/sh
# The Wine prefix the Windows build's tests run in, inside the build folder.
#   wine-prefix.sh start PREFIX   makes it afresh (CTest fixture setup)
#   wine-prefix.sh end PREFIX     stops its wineserver (CTest fixture cleanup)
# Mono and Gecko are not installed into it (WINEDLLOVERRIDES): no test needs .NET or
# HTML, and Wine would otherwise ask for them and wait.
set -eu
action=$1
export WINEPREFIX="$2" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
case $action in
start)
    # A server left by an earlier run may still be writing into the prefix as it
    # stops: wait for it, and try the removal once more after it has settled.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    rm -rf "$WINEPREFIX" 2>/dev/null || { sleep 1; rm -rf "$WINEPREFIX"; }
    wineboot -i >/dev/null 2>&1
    wineserver -w
    ;;
end)
    wineserver -k 2>/dev/null || true
    ;;
*)
    echo "usage: $0 start|end PREFIX" >&2
    exit 64
    ;;
esac
