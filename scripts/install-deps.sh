#!/usr/bin/env bash
# Installs the Debian packages the program, its tests and its tools need. Does nothing when
# they are all present already.
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libgl-dev libsodium-dev libsqlite3-dev
    qt6-charts-dev libqt6opengl6-dev postgresql postgresql-client
    libspreadsheet-parseexcel-perl python3-xlrd tidy sqlite3 poppler-utils
    file dpkg-dev lintian desktop-file-utils xvfb xdotool
)

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
