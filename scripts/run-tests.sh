#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#  1. the app and all tests (labels unit, widgets, x11);
#  2. with clang, the core and its unit tests under AddressSanitizer + UndefinedBehaviorSanitizer;
#  3. the fuzz targets of that same build, sharing one fixed time budget.
# First of all, every C++ file must be formatted as .clang-format says, and no text a user sees
# may bypass the translation tables.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
fuzz_budget=${QUORVEL_FUZZ_SECONDS:-180}
started=$(date +%s)
# Stated on every configure, so that whatever an earlier configure of these folders left in their
# CMake caches, every test is built.
strict=(-DQUORVEL_TESTS=ON -DQUORVEL_BENCH=OFF -DQUORVEL_TOOLS=OFF -DQUORVEL_WERROR=ON)

"$root/scripts/install-deps.sh"

echo "== format"
"$root/scripts/check-format.sh"

echo "== texts outside the translation tables"
python3 "$root/scripts/check-user-texts.py"

echo "== build and test"
# No debug information here: it costs a good part of a cold build and the tests do not need it.
"$root/scripts/build.sh" "$root/build" "${strict[@]}" -DQUORVEL_CORE_ONLY=OFF -DQUORVEL_FUZZ=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
# An empty run is a failure: a test build that lost its tests must not pass.
ctest --test-dir "$root/build" --output-on-failure --parallel "$jobs" --timeout 300 --no-tests=error

# One clang build serves both: the core and its unit tests under the sanitizers, and the fuzz
# targets, which need clang and the same instrumentation.
echo "== core under ASan + UBSan, and the fuzz targets"
CC=clang CXX=clang++ "$root/scripts/build.sh" "$root/build-sanitize-clang" "${strict[@]}" -DQUORVEL_CORE_ONLY=ON -DQUORVEL_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
  -DCMAKE_CXX_FLAGS="-O1 -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-sanitize-clang" --output-on-failure --parallel "$jobs" -L unit --no-tests=error

echo "== fuzz targets (${fuzz_budget}s shared)"
"$root/fuzz/run-all.sh" "$root/build-sanitize-clang/fuzz" "$fuzz_budget"

echo "== all green in $(( $(date +%s) - started ))s"
