#!/bin/sh
# An hour of simulated play: the whole-app tour (tests/e2e/tour.script) run headless
# again and again in one process, for at least an hour of frame time. Memory must stay
# flat: the peak resident size of the long run may exceed that of one pass by less than
# 1 MB. Outside the default test run (about a minute on the optimised build):
#   bench/tour_memory.sh [PELLIWINK [CONTENT]]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$here/build/pelliwink}
content=${2:-$here/build/content}
tour=$here/tests/e2e/tour.script
work=$(mktemp -d "${TMPDIR:-/tmp}/pw-tour-memory-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Frame time of one pass: its waits, its frames, and a frame for each input command.
pass=$(awk '$1 == "wait" { t += $2 } $1 == "frames" { t += $2 / 60 }
            $1 ~ /^(click|tap|key|drag)$/ { t += 1 / 60 } END { printf "%d", t }' "$tour")
passes=$(( (3600 + pass - 1) / pass ))
: >"$work/long.script"
i=0
while [ "$i" -lt "$passes" ]; do
    cat "$tour" >>"$work/long.script"
    i=$((i + 1))
done

peak() {  # peak resident size in KB of one headless run of script $1
    rm -f "$work/prefs"
    /usr/bin/time -f '%M' -o "$work/rss" "$program" --headless --seed 1 --content "$content" \
        --prefs "$work/prefs" --script "$1" >/dev/null 2>&1 || true
    tail -n 1 "$work/rss"
}
one=$(peak "$tour")
start=$(date +%s)
long=$(peak "$work/long.script")
seconds=$(( $(date +%s) - start ))
growth=$((long - one))
echo "tour: $pass s of play a pass; $passes passes ($((pass * passes)) s) in ${seconds} s"
echo "peak resident size: one pass ${one} KB, $passes passes ${long} KB, growth ${growth} KB"
[ "$growth" -lt 1024 ] || { echo "memory grew by 1 MB or more" >&2; exit 1; }
