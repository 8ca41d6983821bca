#!/usr/bin/env bash
# Makes the Debian package from a built tree and checks it: the file name, every file it holds
# (and nothing else), its Depends line, the menu entry, and lintian (no errors; the warnings are
# printed). The package is left in OUT_DIR when one is given, else it is removed.
#
#   bash scripts/check-package.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
if [ -n "${2:-}" ]; then
    mkdir -p "$2"
    out=$(cd "$2" && pwd)
else
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
fi
fail() { echo "check-package: $*" >&2; exit 1; }

# The executables are there already; cpack only installs them into its staging folder.
rm -f "$out"/ostrakon_*.deb
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log" >&2
    fail "cpack failed"
fi
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$out/ostrakon_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb (made: $(ls "$out"))"
echo "package: $deb"

expected=(
    /usr/bin/ostrakon
    /usr/bin/ostrakon-initdb
    /usr/share/applications/ostrakon.desktop
    /usr/share/icons/hicolor/scalable/apps/ostrakon.svg
    /usr/share/man/man1/ostrakon.1.gz
    /usr/share/man/man1/ostrakon-initdb.1.gz
    /usr/share/doc/ostrakon/copyright
    /usr/share/doc/ostrakon/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/ostrakon.png")
done
held=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./|/|; /[^/]$/p' | sort)
missing=$(comm -13 <(echo "$held") <(printf '%s\n' "${expected[@]}" | sort))
extra=$(comm -23 <(echo "$held") <(printf '%s\n' "${expected[@]}" | sort))
[ -z "$missing" ] || fail "files missing from the package: $missing"
[ -z "$extra" ] || fail "files the package should not hold: $extra"
echo "files: ${#expected[@]} as expected"

# Computed by dpkg-shlibdeps from the executables, plus the two database drivers named by hand.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for p in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6 libqt6network6 libqt6charts6 \
    libsodium23 libsqlite3-0 libqt6sql6-sqlite libqt6sql6-psql; do
    tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qxF "$p" || fail "Depends lacks $p"
done
grep -qE '\(>= ' <<<"$depends" || fail "Depends carries no versions: not computed by dpkg-shlibdeps?"

unpacked="$out/unpacked"
rm -rf "$unpacked" && mkdir -p "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
desktop-file-validate "$unpacked/usr/share/applications/ostrakon.desktop"
grep -qx 'GenericName=Hotel Front Desk' "$unpacked/usr/share/applications/ostrakon.desktop" ||
    fail "the menu entry lacks its generic name"
rm -rf "$unpacked"

if command -v lintian >/dev/null 2>&1; then
    # lintian refuses to run as root unless told it may.
    lintian --allow-root --fail-on error --suppress-tags-from-file /dev/null "$deb" || fail "lintian reports errors"
    echo "lintian: no errors"
else
    echo "lintian: not installed; skipped"
fi
