#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) on every source file of the layers without the
# window: calc, command, locale, platform, study and cli. Fails on any finding.
#
# Usage: scripts/tidy.sh [build-dir]   (default: build; its compile_commands.json
# is used, and the build is configured first when it is missing)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"

if [ ! -f "$build/compile_commands.json" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
# Generated headers (the manual's, the moc files) must exist for the parse.
cmake --build "$build"

cd "$root"
# The layers' files this build compiles (another system's files, such as
# platform_windows.cpp, are not in its compile commands).
mapfile -t files < <(git ls-files 'calc/*.cpp' 'command/*.cpp' 'locale/*.cpp' 'platform/*.cpp' \
                         'study/*.cpp' 'cli/*.cpp' |
    python3 -c 'import json, os, sys
compiled = {os.path.realpath(entry["file"]) for entry in json.load(open(sys.argv[1]))}
for line in sys.stdin:
    path = os.path.realpath(line.strip())
    if path in compiled:
        print(path)' "$build/compile_commands.json")
[ ${#files[@]} -gt 0 ] || { echo "tidy: no source file found" >&2; exit 1; }
echo "tidy: ${#files[@]} files"
# clang has no quadmath.h of its own: GCC's include folder, searched after
# clang's, supplies it (the only header taken from there).
gcc_include=$(gcc -print-file-name=include)
run-clang-tidy-14 -quiet -p "$build" -j "$(nproc)" -extra-arg="-idirafter$gcc_include" "${files[@]}"
