#!/usr/bin/env bash
# Prints the table of docs/benchmarks.md with today's figures: the engine's benchmarks
# (medians of five), the desktop figures on SDL's dummy video driver and, when xvfb-run
# is there, the start-up figures under Xvfb with the OpenGL renderer. `make bench` runs
# it on the release build; CONTENT=1 also times the content pack built from scratch.
set -euo pipefail
cd "$(dirname "$0")/.."
release=build-release
csv=$(mktemp)
trap 'rm -f "$csv"' EXIT

echo "| Figure | Goal | Today | Command |"
echo "|---|---|---|---|"

"$release/pelliwink_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_color=false 2>/dev/null >"$csv"
# The anchors, measured in the same run: what only the machine decides.
median() {  # NAME: the median of five in µs
    awk -v name="$1_median" '$1 == name {
        v = $2; if ($3 == "ms") v *= 1000; if ($3 == "ns") v /= 1000; print v }' "$csv"
}
loop=$(median BM_AnchorVirtualLoop)
copy=$(median BM_AnchorMemcpyFrame)
engine() {  # NAME FIGURE GOAL [ANCHOR LABEL]: the median of five, and its ratio to the anchor
    awk -v name="$1_median" -v figure="$2" -v goal="$3" -v bench="$1" -v anchor="${4:-}" \
        -v label="${5:-}" '
        $1 == name {
            unit = $3; if (unit == "us") unit = "µs";
            v = $2; if ($3 == "ms") v *= 1000; if ($3 == "ns") v /= 1000;
            ratio = anchor > 0 ? sprintf(" (%.1f x %s)", v / anchor, label) : "";
            printf "| %s | %s | %s %s%s | `pelliwink_bench --benchmark_filter=%s` |\n",
                   figure, goal, $2, unit, ratio, bench
        }' "$csv"
}
echo "| anchor: 1,000 virtual calls in a loop | - | $loop µs | \`pelliwink_bench --benchmark_filter=BM_AnchorVirtualLoop\` |"
echo "| anchor: memcpy of a 1280 x 720 frame of 32-bit pixels | - | $copy µs | \`pelliwink_bench --benchmark_filter=BM_AnchorMemcpyFrame\` |"
L="$loop" M="$copy"
engine BM_IdleFrame "idle frame, 1,000 behaviours and 100 waiting routines" "< 10 µs" "$L" "the loop"
engine BM_SceneLoad "building and loading a 1,000-object scene" "< 1 ms" "$L" "the loop"
engine BM_AnimationFrame "frame with 500 running tweens and 100 moving elements" "< 50 µs" "$L" "the loop"
engine BM_Mix16Sources10ms "mixing 16 sources for 10 ms of 48 kHz stereo" "< 100 µs" "$M" "the memcpy"
engine BM_LoadClip3s/48000 "loading a 3 s clip at 48 kHz" "< 300 µs" "$M" "the memcpy"
engine BM_LoadClip3s/22050 "loading a 3 s clip at 22.05 kHz (resampled)" "-" "$M" "the memcpy"
engine BM_BuildGeneratedScene "building a generated 301-object scene" "< 5 ms" "$L" "the loop"
engine BM_BuildPictionaryScene "building the picture dictionary's scene" "< 1 ms" "$L" "the loop"
engine BM_UiFrameWithAPress/20 "UI frame with a press on a 20-row list" "-" "$L" "the loop"
engine BM_UiFrameWithAPress/60 "UI frame with a press on a 60-row list" "< 150 µs" "$L" "the loop"
engine BM_UiFrameWithAPress/600 "UI frame with a press on a 600-row list" "~10 x the 60 rows" "$L" "the loop"
engine BM_UiDrawList/60 "draw list of a 60-row list" "< 100 µs" "$L" "the loop"
engine BM_UiDrawList/600 "draw list of a 600-row list" "~10 x the 60 rows" "$L" "the loop"
engine BM_BlendFrame "a translucent colour blended over a 1280 x 720 frame" "-" "$M" "the memcpy"

figures=(--app "$release/pelliwink" --bare "$release/pelliwink_bare_window")
"$release/pelliwink_desktop_figures" "${figures[@]}" 2>/dev/null
# Memory is the installed pack's (clips compressed), as users run it; the command
# fails when a walk reaches the goal.
pack=build/content-opus
[ -d "$pack" ] || pack=build/content
"$release/pelliwink_desktop_figures" --only memory --content "$pack" 2>/dev/null ||
    echo "(the memory goal is not met)" >&2
if command -v xvfb-run >/dev/null; then
    SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1280x800x24" \
        "$release/pelliwink_desktop_figures" "${figures[@]}" --only startup \
        --label "Xvfb, OpenGL" 2>/dev/null
fi

tool=build/tools/content/pw-content
if [ -x "$tool" ]; then
    seconds() {
        local TIMEFORMAT=%R
        { time "$@" >/dev/null 2>&1; } 2>&1
    }
    noop=$(seconds "$tool" build --content content --pack build/content \
        --cache build/tools/content/cache)
    echo "| content pack build with nothing changed | - | $noop s | \`make\` (pw-content build) |"
    if [ "${CONTENT:-0}" = 1 ]; then
        scratch=$(mktemp -d)
        fresh=$(seconds "$tool" build --content content --pack "$scratch/pack" \
            --cache "$scratch/cache" --jobs 2)
        rm -rf "$scratch"
        echo "| content pack from scratch on 2 cores | - | $fresh s | \`make bench CONTENT=1\` |"
    fi
fi
