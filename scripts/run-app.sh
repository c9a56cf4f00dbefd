#!/usr/bin/env bash
# Installs what is missing, builds Ombril and runs it.
# The app has its own build folder, build-app/, with every option it relies on stated here: the
# tests' folder, build/, keeps its own settings, so the two scripts run in either order.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build-app" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DQUORVEL_TESTS=OFF -DQUORVEL_CORE_ONLY=OFF \
  -DQUORVEL_FUZZ=OFF -DQUORVEL_BENCH=OFF -DQUORVEL_TOOLS=OFF -DQUORVEL_WERROR=OFF
exec "$root/build-app/src/app/ombril" "$@"
