#!/usr/bin/env bash
# Builds the Debian package and checks it as a Debian user meets it: both
# manual pages, in English and in Russian, render without a warning, the
# AppStream metadata and the desktop entry validate, and lintian finds no
# error and no warning. Fails when any
# check fails; runs every check first.
#
# Usage: scripts/check-package.sh [BUILD_DIR]
# A BUILD_DIR that is already configured is reused as it is; otherwise it is
# configured as a Release build without tests and benchmarks
# (default: build-package).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-package}")"

"$root/scripts/install-deps.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_TESTING=OFF -DPIK_BUILD_BENCH=OFF
fi
cmake --build "$build"

out="$build/deb"
rm -rf "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >/dev/null
debs=("$out"/pik_*.deb)
deb="${debs[0]}"
tree="$out/tree"
dpkg-deb -x "$deb" "$tree"
echo "package: $deb"

failed=()
# check <name> <command...>: the check passes when the command succeeds and
# writes nothing on stderr (where man, groff and the validators warn).
check() {
    local name="$1" errors
    shift
    errors="$(mktemp)"
    if "$@" >"$errors.out" 2>"$errors" && [ ! -s "$errors" ]; then
        echo "ok    $name"
    else
        echo "FAIL  $name"
        cat "$errors.out" "$errors"
        failed+=("$name")
    fi
    rm -f "$errors" "$errors.out"
}

# The English pages and their Russian translations (which po4a leaves out when
# a catalogue lags: scripts/update-man-po.sh says what to translate).
for page in pik pik-calc; do
    for folder in man1 ru/man1; do
        file="$tree/usr/share/man/$folder/$page.1.gz"
        name="man $folder/$page.1"
        if [ -f "$file" ]; then
            # The rendered page goes nowhere; its warnings are the finding.
            check "$name" bash -c 'MANWIDTH=80 man --warnings -E UTF-8 -l "$1" >/dev/null' _ "$file"
        else
            echo "FAIL  $name: not in the package"
            failed+=("$name")
        fi
    done
done
check "appstreamcli validate" \
    appstreamcli validate --no-net "$tree/usr/share/metainfo/org.example.pik.metainfo.xml"
# desktop-file-validate exits 0 after warnings: any output is a finding.
check "desktop-file-validate" \
    bash -c 'report="$(desktop-file-validate "$1" 2>&1)"; [ -z "$report" ] || { echo "$report" >&2; exit 1; }' \
    _ "$tree/usr/share/applications/org.example.pik.desktop"
# lintian warns on stderr when it runs as root; its findings come on stdout.
check "lintian" bash -c 'report="$(lintian --fail-on error,warning "$1" 2>/dev/null)"; status=$?;
    [ -z "$report" ] && exit "$status"; echo "$report" >&2; exit 1' _ "$deb"

if [ ${#failed[@]} -gt 0 ]; then
    echo "package checks failed: ${failed[*]}"
    exit 1
fi
echo "package checks passed"
