#!/usr/bin/env bash
# Fails when a C++ file tracked by git differs from what .clang-format asks for.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
