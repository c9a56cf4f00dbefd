#!/usr/bin/env bash
# Installs what is missing, builds Ombril and runs it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" -DQUORVEL_TESTS=OFF
exec "$root/build/src/app/ombril" "$@"
