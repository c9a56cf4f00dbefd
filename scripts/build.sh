#!/usr/bin/env bash
# Configures and builds one build folder: scripts/build.sh <folder> [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$1
shift
jobs=$(nproc)
cmake -S "$root" -B "$folder" -G Ninja "$@" >/dev/null
cmake --build "$folder" --parallel "$jobs"
