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
engine() {  # NAME FIGURE GOAL: the median of five, as the console report prints it
    awk -v name="$1_median" -v figure="$2" -v goal="$3" -v bench="$1" '
        $1 == name {
            unit = $3; if (unit == "us") unit = "µs";
            printf "| %s | %s | %s %s | `pelliwink_bench --benchmark_filter=%s` |\n",
                   figure, goal, $2, unit, bench
        }' "$csv"
}
engine BM_IdleFrame "idle frame, 1,000 behaviours and 100 waiting routines" "< 10 µs"
engine BM_SceneLoad "building and loading a 1,000-object scene" "< 1 ms"
engine BM_AnimationFrame "frame with 500 running tweens and 100 moving elements" "< 50 µs"
engine BM_Mix16Sources10ms "mixing 16 sources for 10 ms of 48 kHz stereo" "< 100 µs"
engine BM_MixSlowerVoice10ms "mixing one voice at the slower pace (time-stretched) for 10 ms of 48 kHz stereo" "< 1 ms"
engine BM_LoadClip3s/48000 "loading a 3 s clip at 48 kHz" "< 300 µs"
engine BM_LoadClip3s/22050 "loading a 3 s clip at 22.05 kHz (resampled)" "-"
engine BM_BuildGeneratedScene "building a generated 301-object scene" "< 5 ms"
engine BM_BuildPictionaryScene "building the picture dictionary's scene" "< 1 ms"
engine BM_UiFrameWithAPress/20 "UI frame with a press on a 20-row list" "-"
engine BM_UiFrameWithAPress/60 "UI frame with a press on a 60-row list" "< 150 µs"
engine BM_UiDrawList/60 "draw list of a 60-row list" "< 100 µs"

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
