#!/usr/bin/env bash
# Installs the Debian packages that are missing: those of scripts/packages-clock.txt
# (building and running the clock), and with --tests those of scripts/packages.txt
# too (tests, CI, benchmarks, checked builds). Runs apt-get as root, or through sudo
# for an ordinary user. One line a stage; apt's output goes to a log whose path is
# shown when a stage fails.
#   scripts/install-deps.sh [--tests]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=stages.sh
. "$here/stages.sh"
lists=("$here/packages-clock.txt")
case "${1:-}" in
    --tests) lists+=("$here/packages.txt") ;;
    "") ;;
    *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac
mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "${lists[@]}" | grep -v '^$' | sort -u)

missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
log=$(StageLog install)
echo "Missing: ${missing[*]}" >>"$log"
Stage "$log" "Updating the package lists…" "${as_root[@]}" apt-get update
# What apt would install with them, in the log; its count is said next.
Stage "$log" "Finding what the ${#missing[@]} missing packages need…" \
    apt-get install --simulate --no-install-recommends "${missing[@]}"
count=$(grep -c '^Inst ' "$log" || true)
Stage "$log" "Installing $count packages…" "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
rm -f "$log"
