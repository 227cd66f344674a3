#!/usr/bin/env bash
# Every manual page the build made, English and Russian, exists and renders
# without a warning from man or groff. po4a writes no Russian page when its
# catalogue lags the English page (and exits 0), so a missing Russian page
# means the catalogue needs updating and translating.
#   man_pages_test.sh PACKAGING_BUILD_DIR PAGE...
set -uo pipefail
dir=$1
shift
faults=0 checked=0
for page in "$@"; do
    for lang in en ru; do
        if [ "$lang" = en ]; then file="$dir/$page.1.gz"; else file="$dir/ru/$page.1.gz"; fi
        checked=$((checked + 1))
        if [ ! -f "$file" ]; then
            echo "FAIL: no $lang page $file"
            if [ "$lang" = ru ]; then
                echo "  packaging/man-ru/$page.po lacks translations of the current $page(1)."
                echo "  Run: scripts/update-man-po.sh BUILD_DIR, translate the entries it counts"
                echo "  as untranslated or fuzzy in packaging/man-ru/$page.po, and rebuild."
            fi
            faults=$((faults + 1))
            continue
        fi
        warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)
        if [ -n "$warnings" ]; then
            echo "FAIL: $file renders with warnings:"
            echo "$warnings"
            faults=$((faults + 1))
        fi
    done
done
echo "$((checked - faults)) passed, $faults failed"
[ "$faults" -eq 0 ]
