#!/usr/bin/env bash
# Checks that the folders under src/ are layers: a file includes headers of its own folder or of
# a lower layer only, never of a higher layer or of a sibling section. Prints every offending
# include as file:line and exits 1 when there is one.
#
#   core < store < export < ui < sections (setup admin reservations roomsearch reports today) < app
#
# One dependency between sections is allowed and kept explicit here: any section may open the
# reservation editor.
set -euo pipefail
src=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/src}

SECTIONS=" setup admin reservations roomsearch reports today "
SECTION_BRIDGES=" reservations/ReservationEditFrm.h "

rank() {
    case "$1" in
    core) echo 0 ;;
    store) echo 1 ;;
    export) echo 2 ;;
    ui) echo 3 ;;
    app) echo 5 ;;
    *) if [[ $SECTIONS == *" $1 "* ]]; then echo 4; else echo -1; fi ;;
    esac
}

bad=0
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    header=$(sed -E 's/^[^"]*"([^"]+)".*/\1/' <<<"${rest#*:}")
    [[ $header == */* ]] || continue
    from=${file#"$src"/}
    from=${from%%/*}
    to=${header%%/*}
    [[ $from == "$to" ]] && continue
    rf=$(rank "$from")
    rt=$(rank "$to")
    if ((rt < 0)); then
        continue # not one of the program's folders (a generated or third-party header)
    fi
    if ((rt < rf)); then
        continue
    fi
    if ((rt == 4 && rf == 4)) && [[ $SECTION_BRIDGES == *" $header "* ]]; then
        continue
    fi
    if ((rt == rf)); then
        echo "${file}:${line}: the section $from includes the section $to: $header" >&2
    else
        echo "${file}:${line}: $from (a lower layer) includes $to: $header" >&2
    fi
    bad=1
done < <(grep -rn --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$src")

if ((bad)); then
    echo "Folders are layers: core < store < export < ui < sections < app; include only downward." >&2
    exit 1
fi
echo "Includes point downward only."
