#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are missing, then the
# content build's Python and voice models (python-deps.sh). Given a list file instead
# (make web's scripts/packages-web.txt), it installs that list's packages alone.
# Quick when everything is present: it asks dpkg first and runs apt-get only for the rest.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list=${1:-$here/packages.txt}
mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$list" | grep -v '^$')
missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "install-deps: installing ${missing[*]}"
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
[[ $# -gt 0 ]] || "$here/python-deps.sh"
