#!/usr/bin/env bash
# Writes generated/startup_order.txt: the functions of the program that run from its start to
# the start-up screen's first frame and on to quit, which the linker lays out side by side
# so that starting touches few of the program's pages. Run it (on a release build, as
# `make bench` makes) after changing what runs at start-up: functions missing from the list
# still work, they only sit elsewhere. Needs valgrind.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
app=${1:-$root/build-release/pelliwink}
content=${2:-$root/build/content}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/pw-startup-order-$$-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
printf 'scene\nquit\n' >"$scratch/first-frame.txt"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$scratch/audio.raw" \
    valgrind -q --tool=callgrind --demangle=no --dump-instr=no \
    --callgrind-out-file="$scratch/calls.out" \
    "$app" --content "$content" --prefs "$scratch/prefs" --script "$scratch/first-frame.txt" \
    >"$scratch/run.log" 2>&1 || { cat "$scratch/run.log" >&2; exit 1; }
# Callgrind names each object (ob=) and function (fn=) once in full, "(id) name", and
# by "(id)" after that; keep the functions whose object is the program.
awk -v app="$(readlink -f "$app")" '
    /^ob=/ { id = $1; sub(/^ob=/, "", id); if (NF > 1) ob[id] = $2; current = ob[id]; next }
    /^cob=/ { id = $1; sub(/^cob=/, "", id); if (NF > 1) ob[id] = $2; next }
    /^c?fn=/ {
        id = $1; sub(/^c?fn=/, "", id)
        if (NF > 1) { name = $0; sub(/^[^ ]* /, "", name); fn[id] = name }
        if ($0 ~ /^fn=/ && current == app) print fn[id]
    }' "$scratch/calls.out" |
    sed -e "s/'[0-9]*\$//" | grep -E '^_Z|^[A-Za-z_][A-Za-z0-9_.]*$' | sort -u \
    >"$root/generated/startup_order.txt"
echo "startup-order: $(wc -l <"$root/generated/startup_order.txt") functions in generated/startup_order.txt"
