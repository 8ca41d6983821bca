#!/usr/bin/env bash
# Installs what is missing, builds the program and its set-up tool, makes a demo hotel database
# the first time, and starts the program (log in as Admin, empty password).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${OSTRAKON_BUILD_DIR:-$root/build}

"$root/scripts/build.sh" --target ostrakon ostrakon-initdb

# The set-up tool finds the data folder and the database by the program's own rules (Install.ini
# beside the program, else the shared data folder; DBName of Config.ini) and leaves a database
# that exists alone.
"$build/tools/ostrakon-initdb" --demo --if-missing

exec "$build/ostrakon"
