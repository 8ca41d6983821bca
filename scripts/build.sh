#!/usr/bin/env bash
# Configures and builds the project into build/ (or $OSTRAKON_BUILD_DIR); extra arguments go to
# "cmake --build" (for instance --target ostrakon).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${OSTRAKON_BUILD_DIR:-$root/build}
build_type=${OSTRAKON_BUILD_TYPE:-Debug}

"$root/scripts/install-deps.sh"

launcher=()
if command -v ccache >/dev/null 2>&1; then
    export CCACHE_BASEDIR="$root"
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" "$@"
