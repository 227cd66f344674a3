#!/usr/bin/env bash
# Installs what is missing, builds PIK in build/ and starts the window. Without
# a display it says so and runs pik-calc on the initial values instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PIK_BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
# Everything that cmake --install and cpack need, so that the README's next
# step works; the tests and benchmarks are left to scripts/test.sh.
cmake --build "$build" --target pik_installable

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$build/ui/pik"
fi
echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): not starting the window."
echo "To see it without a screen: xvfb-run -a $build/ui/pik"
echo "pik-calc on the initial values:"
exec "$build/cli/pik-calc"
