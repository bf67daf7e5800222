#!/usr/bin/env bash
# Checks the includes of src/ against the folders' layer order, top first:
#   app, tools > platform > window, config, shell > face > alarms > settings
#   > timezones > common
# A file includes its own folder and the layers below its own, never one above
# nor a neighbour of its layer. The Linux and X11 implementations (platform/linux/,
# platform/x11/, <X11/...>, <xcb/...>) are named only inside platform/ and by the
# two programs' wiring, which picks them. Prints every offending line; fails if any.
set -euo pipefail
cd "$(dirname "$0")/../src"

layers=("app tools" "platform" "window config shell" "face" "alarms" "settings" "timezones"
        "common")
wiring=("app/platform_services.cpp" "tools/quorv_reg.cpp")

declare -A rank
for i in "${!layers[@]}"; do
    for folder in ${layers[i]}; do
        rank[$folder]=$i
    done
done

failed=0
report() {
    echo "src/$1:$2: $3" >&2
    failed=1
}

while IFS=: read -r file line text; do
    file=${file#./}
    own=${file%%/*}
    if [ -z "${rank[$own]+set}" ]; then
        report "$file" "$line" "the folder $own has no place in the layer order"
        continue
    fi
    case $text in
        *'#include "platform/linux/'* | *'#include "platform/x11/'* | *'#include <X11/'* | *'#include <xcb/'*)
            if [ "$own" != platform ] && [[ ! " ${wiring[*]} " == *" $file "* ]]; then
                report "$file" "$line" "an implementation header outside platform/ and the wiring: $text"
            fi
            ;;
    esac
    [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]+\"([a-z_]+)/ ]] || continue
    target=${BASH_REMATCH[1]}
    [ "$target" = "$own" ] && continue
    if [ -z "${rank[$target]+set}" ]; then
        report "$file" "$line" "includes $target/, which has no place in the layer order"
    elif [ "${rank[$target]}" -le "${rank[$own]}" ]; then
        report "$file" "$line" "$own/ may not include $target/ (not below it): $text"
    fi
done < <(grep -rn --include='*.h' --include='*.cpp' --include='*.in' -E '^[[:space:]]*#[[:space:]]*include' .)

exit "$failed"
