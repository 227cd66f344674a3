#!/usr/bin/env bash
# Makes docs/screenshot.png: the real window, as pik shows it at start-up,
# under a private Xvfb server.
#
# usage: scripts/screenshot.sh [BUILD_DIR]   (default build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
pik=$(realpath "${1:-$root/build}")/ui/pik
[ -x "$pik" ] || { echo "missing $pik: build first" >&2; exit 2; }

if [ -z "${PIK_SCREENSHOT_UNDER_XVFB:-}" ]; then
    PIK_SCREENSHOT_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

"$pik" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
window=""
for _ in $(seq 100); do
    window=$(xwininfo -root -tree | awk '/"PIK V2.0 Demo"/ { print $1; exit }')
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
sleep 0.5  # the first paint follows the mapping
mkdir -p "$root/docs"
import -window "$window" "$root/docs/screenshot.png"
echo "wrote $root/docs/screenshot.png"
