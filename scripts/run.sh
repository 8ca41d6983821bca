#!/usr/bin/env bash
# Installs what is missing, builds the program and its set-up tool, makes a demo hotel database
# in the data folder the first time, and starts the program (log in as Admin, empty password).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${OSTRAKON_BUILD_DIR:-$root/build}

"$root/scripts/build.sh" --target ostrakon ostrakon-initdb

# Prints the value of a key in a section of an INI file; names compare without regard to case.
ini_value() {
    local file=$1 section=$2 key=$3
    [ -f "$file" ] || return 0
    awk -v section="$section" -v key="$key" '
        BEGIN { section = tolower(section); key = tolower(key) }
        { sub(/\r$/, "") }
        /^[ \t]*\[/ { line = $0; gsub(/^[ \t]*\[[ \t]*|[ \t]*\][ \t]*$/, "", line); inside = (tolower(line) == section); next }
        inside && index($0, "=") > 0 {
            name = substr($0, 1, index($0, "=") - 1); gsub(/^[ \t]+|[ \t]+$/, "", name)
            if (tolower(name) == key) { value = substr($0, index($0, "=") + 1); gsub(/^[ \t]+|[ \t]+$/, "", value); print value; exit }
        }' "$file"
}

# The data folder: DBFolder of Install.ini beside the executable, else the XDG data folder.
folder=$(ini_value "$build/Install.ini" Install DBFolder)
if [ -z "$folder" ]; then
    folder="${XDG_DATA_HOME:-$HOME/.local/share}/Varnholt/Tolmere/"
fi
dbname=$(ini_value "${folder%/}/Config.ini" Config DBName)
dbname=${dbname:-ZDB.db}

if [ ! -e "${folder%/}/$dbname" ]; then
    echo "Creating a demo hotel database in $folder"
    "$build/tools/ostrakon-initdb" --demo "$folder"
fi

exec "$build/ostrakon"
