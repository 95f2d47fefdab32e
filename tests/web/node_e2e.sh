#!/usr/bin/env bash
# The end-to-end cases of tests/e2e through the browser build's program under node,
# compared with the same expected files as the native program's:
#   tests/web/node_e2e.sh BUILD_WEB CONTENT [JOBS]
# Prints a line per failed case and ends with "web-e2e: N passed, N failed"; exits 1 when
# any failed.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
e2e="$here/../e2e"
program=$(realpath "${1:?usage: node_e2e.sh BUILD_WEB CONTENT [JOBS]}")/node/pelliwink.js
content=$(realpath "${2:?usage: node_e2e.sh BUILD_WEB CONTENT [JOBS]}")
jobs=${3:-2}
work="$(dirname "$program")/e2e"
mkdir -p "$work"
[[ -f "$program" ]] || { echo "web-e2e: no $program (make web first)" >&2; exit 2; }
run_case() {
    local case=$1
    if cmake -DLAUNCHER="node;--no-experimental-fetch" -DPELLIWINK="$program" -DCONTENT="$content" \
        -DCASE="$e2e/$case" -DWORK="$work" -P "$e2e/run_case.cmake" >"$work/$case.log" 2>&1; then
        echo "pass $case"
    else
        echo "FAIL $case (log: $work/$case.log)"
    fi
}
export -f run_case
export program content e2e work
results=$(cd "$e2e" && ls *.expected | sed 's/\.expected$//' | xargs -P "$jobs" -I{} bash -c 'run_case {}')
grep '^FAIL' <<<"$results"
passed=$(grep -c '^pass' <<<"$results")
failed=$(grep -c '^FAIL' <<<"$results")
echo "web-e2e: $passed passed, $failed failed"
[[ $failed -eq 0 && $passed -gt 0 ]]
