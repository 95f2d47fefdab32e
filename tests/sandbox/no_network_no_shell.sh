#!/bin/sh
# Runs every end-to-end script (tests/e2e/, which between them drive every screen) on the
# headless app under strace, and fails on any socket call or any program the app starts:
# the app talks to no network and runs no shell. The headless backend opens no link (it
# prints "url URL"), so a run may start no program at all, even one that presses a link;
# the desktop's link opener is pinned by its own tests (only http, https and mailto,
# with no shell). A run starts from NAME.prefs beside its script when there is one.
#   no_network_no_shell.sh PELLIWINK CONTENT E2E_DIR
set -eu
program=$1
content=$2
cases=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/pw-sandbox-XXXXXX")
trap 'rm -rf "$work"' EXIT
# Under the sanitizers, leak checking stops the threads with ptrace, which a traced
# program cannot do; the end-to-end cases check leaks on their own runs.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ASAN_OPTIONS
fail=0
runs=0
links=0
for script in "$cases"/*.script; do
    scene_file="${script%.script}.scene"
    set --
    [ -f "$scene_file" ] && set -- --scene "$(head -n 1 "$scene_file")"
    name=$(basename "$script" .script)
    prepared="${script%.script}.prefs"
    [ -f "$prepared" ] && cp "$prepared" "$work/$name.prefs"
    strace -f -qq --seccomp-bpf -e trace=%network,execve,execveat,vfork -o "$work/$name.trace" \
        "$program" --headless --seed 1 --content "$content" --prefs "$work/$name.prefs" "$@" \
        --script "$script" >"$work/$name.out" 2>&1 || true
    runs=$((runs + 1))
    # Links the script asked to open (the tour presses the about panel's): the headless
    # backend only reports them, so even these start nothing; each must be one the safe
    # opener would take.
    links=$((links + $(grep -c '^url ' "$work/$name.out" || true)))
    if grep '^url ' "$work/$name.out" | grep -Eivq '^url (https?://|mailto:)'; then
        echo "$name: asked to open a link that is not http, https or mailto:" >&2
        grep '^url ' "$work/$name.out" >&2
        fail=1
    fi
    # The one exec is strace starting the program itself.
    execs=$(grep -c 'execve' "$work/$name.trace" || true)
    if [ "$execs" -ne 1 ] || grep -Ev 'execve|exited with|killed by|resumed>|\+\+\+|---' \
        "$work/$name.trace" | grep -q .; then
        echo "$name: the app made a network call or started a program:" >&2
        grep -Ev 'exited with|\+\+\+' "$work/$name.trace" | sed -n '2,20p' >&2
        fail=1
    fi
done
[ "$runs" -gt 0 ] || { echo "no scripts in $cases" >&2; exit 1; }
[ "$links" -gt 0 ] || { echo "no run asked to open a link: the opener went unchecked" >&2; exit 1; }
[ "$fail" -eq 0 ] && echo "no network, no shell: $runs runs, $links links asked for, none opened"
exit "$fail"
