#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test offscreen, the tests that touch the
# database also on a private PostgreSQL server. CTest's summary comes last.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${OSTRAKON_BUILD_DIR:-$root/build}

"$root/scripts/build.sh"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$build/xdg-runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
source "$root/scripts/private-postgres.sh"
start_private_postgres "$build"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
