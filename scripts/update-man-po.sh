#!/usr/bin/env bash
# Brings the Russian manual pages' catalogues (packaging/man-ru/*.po) up to
# date with the English pages that help2man makes from --help: new texts come
# in untranslated, changed ones are marked fuzzy with the old translation, so
# that a translator fills in exactly those. The build makes a Russian page only
# from a catalogue with every entry translated.
#
# Usage: scripts/update-man-po.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build}")"
cmake --build "$build" --target pik_package_files
for po in "$root"/packaging/man-ru/*.po; do
    page="$build/packaging/$(basename "$po" .po).1"
    if [ ! -f "$page" ]; then
        echo "update-man-po: $page is not built (is the window built in $build?)" >&2
        exit 1
    fi
    po4a-updatepo --format man --master "$page" --po "$po" --master-charset UTF-8 \
        --porefs never --msgmerge-opt="--no-wrap --backup=none"
done
# What is left to translate: untranslated and fuzzy entries, per catalogue.
for po in "$root"/packaging/man-ru/*.po; do
    printf '%s: ' "${po#"$root"/}"
    msgfmt --statistics -o /dev/null "$po" 2>&1
done
