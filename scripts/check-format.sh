#!/usr/bin/env bash
# Fails, naming each place, when a C++ file under src/, tests/, bench/, fuzz/ or tools/ is not
# formatted as .clang-format says. Fix with: clang-format -i <file>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# Files not yet added to git count too: they are the ones most likely to be off.
mapfile -t files < <(find src tests bench fuzz tools -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
[ ${#files[@]} -gt 0 ] || exit 0
clang-format --dry-run -Werror "${files[@]}"
